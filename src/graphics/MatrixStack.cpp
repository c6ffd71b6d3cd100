/*
 * Keeps each transform stack as a list of entries and composes it only when the product is needed.
 * Loads, multiplies, pushes and pops edit the list; GetMatrix and SetRenderMatrix bring the cached
 * product up to date. Two flags drive this: stale means the cache lags behind the entries, changed
 * means GL lags behind the stack, so reading a matrix does not cancel its upload. View and model
 * also share one combined matrix with a stale flag of its own.
 */
#include "graphics/MatrixStack.h"

#include <cstdio>
#include <cstring>

#include "graphics/GL.h"
#include "graphics/RenderState.h"

namespace {

// A multiply entry is one factor, a push entry holds the whole product at the time of the push,
// and a base entry stands for identity, its m being unused. Push and base both end the
// composition, so nothing below them is needed for it.
enum emEntryKind { ENTRY_MULTIPLY = 1, ENTRY_PUSH = 2, ENTRY_BASE = 3 };

void ReportBounds(const char* what, int type) {
#ifndef NDEBUG
    std::fprintf(stderr, "clMatrixStack: stack %d: %s\n", type, what);
#else
    (void)what;
    (void)type;
#endif
}

clMatrix44f FromFloats(const float* f) {
    clMatrix44f m;
    std::memcpy(nsGLMath::MatrixData(m), f, 16 * sizeof(float));
    return m;
}

clMatrix44f Transposed(const clMatrix44f& m) {
    clMatrix44f t;
    const float* s = nsGLMath::MatrixData(m);
    float* d = nsGLMath::MatrixData(t);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) d[c * 4 + r] = s[r * 4 + c];
    return t;
}

struct stEntry {
    int kind;
    clMatrix44f m;
};

struct stStack {
    stEntry entries[clMatrixStack::STACK_ENTRIES];
    int count = 0;
    int overflow = 0;  // pushes that found the stack full
    clMatrix44f cache;
    bool changed = false;
    bool stale = false;

    // Index of the nearest base or push entry from the top, or -1.
    int Anchor() const {
        for (int i = count - 1; i >= 0; --i)
            if (entries[i].kind != ENTRY_MULTIPLY) return i;
        return -1;
    }
    // Folds from the top entry down, putting each matrix on the left, so the newest multiply
    // reaches a vertex first. After a push of P and multiplies A and B it forms B, then A x B,
    // then P x A x B. Without a push or base entry the anchor is -1 and the fold runs down to
    // entry 0.
    void Update() {
        if (!stale) return;
        const int a = Anchor();
        clMatrix44f r;
        for (int i = count - 1; i > a; --i) r = nsGLMath::ColumnProduct(entries[i].m, r);
        if (a >= 0 && entries[a].kind == ENTRY_PUSH) r = nsGLMath::ColumnProduct(entries[a].m, r);
        cache = r;
        stale = false;
    }
};

}  // namespace

struct clMatrixStack::stPimpl {
    stStack stacks[STACK_COUNT];
    int type = MATRIX_VIEW;
    clMatrix44f modelView;
    bool modelViewStale = false;

    stStack* Get(int type) { return type >= 0 && type < STACK_COUNT ? &stacks[type] : nullptr; }
    // View and model are the two factors of modelView. Their own stale flags are cleared when
    // either is read alone, so this separate flag remembers that the product is still out of date.
    void Touch(int type) {
        if (type == MATRIX_VIEW || type == MATRIX_MODEL) modelViewStale = true;
    }
    // Drops the multiply entries of the top level and leaves a base entry on top.
    bool ResetLevel(stStack& s, int type) {
        // An existing base entry is reused, so repeated loads at one level do not grow the stack.
        // Above a push entry or on an empty stack a new base is added, and the push stays in place
        // for its Pop.
        const int a = s.Anchor();
        if (a >= 0 && s.entries[a].kind == ENTRY_BASE) {
            s.count = a + 1;
            return true;
        }
        s.count = a + 1;
        if (s.count >= STACK_ENTRIES) {
            ReportBounds("base entry dropped, stack full", type);
            return false;
        }
        s.entries[s.count++].kind = ENTRY_BASE;
        return true;
    }
    // A null m loads identity, for which the base entry alone is enough. The cache is set
    // directly, so no Update is due afterwards.
    void Load(int type, const clMatrix44f* m) {
        stStack* s = Get(type);
        if (!s) return;
        ResetLevel(*s, type);
        s->cache = clMatrix44f();
        if (m) {
            if (s->count < STACK_ENTRIES) {
                s->entries[s->count++] = stEntry{ENTRY_MULTIPLY, *m};
                s->cache = *m;
            } else {
                ReportBounds("multiply entry dropped, stack full", type);
            }
        }
        s->stale = false;
        s->changed = true;
        Touch(type);
    }
    void Mult(int type, const clMatrix44f& m) {
        stStack* s = Get(type);
        if (!s) return;
        if (s->count >= STACK_ENTRIES) {
            ReportBounds("multiply entry dropped, stack full", type);
            return;
        }
        // Has to be read before the new entry raises count. Directly above a base the product is m
        // itself, so the cache can be filled at once.
        const bool onBase = s->count > 0 && s->entries[s->count - 1].kind == ENTRY_BASE;
        s->entries[s->count++] = stEntry{ENTRY_MULTIPLY, m};
        if (onBase) {
            s->cache = m;
            s->stale = false;
        } else {
            s->stale = true;
        }
        s->changed = true;
        Touch(type);
    }
    void Push(int type) {
        stStack* s = Get(type);
        if (!s) return;
        // A push without room is only counted, and the next Pop uses up that count instead of
        // removing an older push. At 64 entries one more push sets overflow to 1; the first Pop
        // brings it back to 0 and the second restores a matrix.
        if (s->count >= STACK_ENTRIES) {
            ++s->overflow;
            ReportBounds("push not stored, stack full", type);
            return;
        }
        // The cache must be current here, because the entry stores the composed matrix that Pop
        // restores and later Updates start from. The visible matrix stays the same, so nothing is
        // marked changed.
        s->Update();
        s->entries[s->count++] = stEntry{ENTRY_PUSH, s->cache};
    }
    void Pop(int type) {
        stStack* s = Get(type);
        if (!s) return;
        Touch(type);
        if (s->overflow > 0) {
            --s->overflow;
            ReportBounds("pop of a push that was not stored", type);
            return;
        }
        // Multiply and base entries above the nearest push go away with it, so a Load inside the
        // level is undone too. If no push is stored, the stack stays as it is.
        for (int i = s->count - 1; i >= 0; --i) {
            if (s->entries[i].kind != ENTRY_PUSH) continue;
            s->cache = s->entries[i].m;
            s->stale = false;
            s->count = i;
            s->changed = true;
            return;
        }
    }
    const clMatrix44f& ModelView() {
        stStack& v = stacks[MATRIX_VIEW];
        stStack& m = stacks[MATRIX_MODEL];
        // Taken before the two Updates, which clear the stale flags it reads.
        const bool stale = v.stale || m.stale || modelViewStale;
        v.Update();
        m.Update();
        if (stale) {
            modelView = nsGLMath::ColumnProduct(v.cache, m.cache);
            modelViewStale = false;
        }
        return modelView;
    }
};

clMatrixStack::clMatrixStack() : m_p(new stPimpl) {}
clMatrixStack::~clMatrixStack() = default;

void clMatrixStack::SetType(int type) { m_p->type = type; }
int clMatrixStack::GetType() const { return m_p->type; }

void clMatrixStack::LoadIdentity(int type) { m_p->Load(type, nullptr); }
void clMatrixStack::LoadMatrix(int type, const clMatrix44f& m) { m_p->Load(type, &m); }
void clMatrixStack::LoadMatrix(int type, const float* m) {
    const clMatrix44f t = FromFloats(m);
    m_p->Load(type, &t);
}
void clMatrixStack::MultMatrix(int type, const clMatrix44f& m) { m_p->Mult(type, m); }
void clMatrixStack::MultMatrix(int type, const float* m) { m_p->Mult(type, FromFloats(m)); }
void clMatrixStack::MultTransposeMatrix(int type, const clMatrix44f& m) { m_p->Mult(type, Transposed(m)); }
void clMatrixStack::MultTransposeMatrix(int type, const float* m) {
    m_p->Mult(type, Transposed(FromFloats(m)));
}
void clMatrixStack::PushMatrix(int type) { m_p->Push(type); }
void clMatrixStack::PopMatrix(int type) { m_p->Pop(type); }

void clMatrixStack::LoadIdentity() { LoadIdentity(m_p->type); }
void clMatrixStack::LoadMatrix(const clMatrix44f& m) { LoadMatrix(m_p->type, m); }
void clMatrixStack::LoadMatrix(const float* m) { LoadMatrix(m_p->type, m); }
void clMatrixStack::MultMatrix(const clMatrix44f& m) { MultMatrix(m_p->type, m); }
void clMatrixStack::MultMatrix(const float* m) { MultMatrix(m_p->type, m); }
void clMatrixStack::MultTransposeMatrix(const clMatrix44f& m) { MultTransposeMatrix(m_p->type, m); }
void clMatrixStack::MultTransposeMatrix(const float* m) { MultTransposeMatrix(m_p->type, m); }
void clMatrixStack::PushMatrix() { PushMatrix(m_p->type); }
void clMatrixStack::PopMatrix() { PopMatrix(m_p->type); }

void clMatrixStack::PushAll() {
    for (int t = 0; t < STACK_COUNT; ++t) m_p->Push(t);
}
void clMatrixStack::PopAll() {
    for (int t = 0; t < STACK_COUNT; ++t) m_p->Pop(t);
}

const clMatrix44f* clMatrixStack::GetMatrix(int type) const {
    if (type == MATRIX_MODELVIEW) return &m_p->ModelView();
    stStack* s = m_p->Get(type);
    if (!s) return nullptr;
    s->Update();
    return &s->cache;
}

void clMatrixStack::GetMatrix(float* out, int type) const {
    const clMatrix44f* m = GetMatrix(type);
    if (m) std::memcpy(out, nsGLMath::MatrixData(*m), 16 * sizeof(float));
}

// Draw calls see a new transform only after this. The GL matrix mode is left on whatever was
// loaded last.
void clMatrixStack::SetRenderMatrix() {
    stPimpl& p = *m_p;
    stStack& proj = p.stacks[MATRIX_PROJECTION];
    if (proj.changed) {
        proj.Update();
        proj.changed = false;
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(nsGLMath::MatrixData(proj.cache));
    }
    stStack& view = p.stacks[MATRIX_VIEW];
    stStack& model = p.stacks[MATRIX_MODEL];
    // GL has a single modelview matrix, so a change to either factor sends the product again. The
    // changed flags are tested too, because a GetMatrix of the modelview clears modelViewStale
    // without uploading anything.
    if (view.changed || model.changed || p.modelViewStale) {
        view.Update();
        model.Update();
        view.changed = model.changed = false;
        p.modelView = nsGLMath::ColumnProduct(view.cache, model.cache);
        p.modelViewStale = false;
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(nsGLMath::MatrixData(p.modelView));
    }
    for (int unit = 0; unit < 4; ++unit) {
        stStack& s = p.stacks[MATRIX_TEXTURE0 + unit];
        if (!s.changed) continue;
        s.Update();
        s.changed = false;
        // Going through clRenderState keeps its record of the active unit right; otherwise it
        // could skip a switch it needs.
        if (clRenderState* rs = clRenderState::getInstance())
            rs->SetActiveTexture(GL_TEXTURE0 + unit);
        else
            glActiveTexture(GL_TEXTURE0 + unit);
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(nsGLMath::MatrixData(s.cache));
    }
}

void clMatrixStack::ClearMatrix() {
    for (stStack& s : m_p->stacks) {
        // An empty stack needs no new mark: the Pop that emptied it has already set one.
        if (s.count > 0) s.changed = true;
        s.stale = false;
        s.count = 0;
        s.overflow = 0;
        s.cache = clMatrix44f();
    }
    m_p->modelView = clMatrix44f();
    m_p->modelViewStale = false;
}
