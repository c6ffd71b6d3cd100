/*
 * Each ribbon is a ring of points written two at a time, one pair per cross-section, with the
 * cursor on the next point to overwrite. Owners feed it through handles, which find the manager by
 * way of the stage effect host and do nothing if it or the ribbon is gone. The manager's Update
 * ages the points and scrolls their texture; its Draw sets one render state and lets the ribbons
 * add their vertices to a shared strip. Drawing also writes faded opacities back into the points,
 * so it is not free of side effects.
 */
#include "stage_effect/VaporManager.h"

#include <cmath>

#include "common/Random.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "stage_effect/StageEffectHost.h"
#include "system/PerformanceMonitor.h"

namespace {

const int kRibbonCounter = 15;

clVaporManager* HostManager() {
    const clStageEffectHost* host = clStageEffectHost::get();
    return host ? host->GetHostVaporManager() : nullptr;
}

void Normalise2(float* x, float* z) {
    const float l = std::sqrt(*x * *x + *z * *z);
    if (l != 0.0f) {
        *x /= l;
        *z /= l;
    }
}

}  // namespace

struct clVaporManager::stPimpl {
    int texture = -1;
    std::unique_ptr<clVapor> vapors[SLOT_COUNT];
    // Raised before use, so the first ribbon gets 1 and 0 stays free for handles that compare the
    // pointer alone.
    unsigned serial = 0;
};

// ---- one ribbon ----

clVapor::clVapor(int n, const clCarDispInterface*, bool thin_, int entry)
    : count(n),
      thin(thin_),
      points(static_cast<size_t>(n)),
      halfWidth(thin_ ? 0.15f : 0.6f),
      fadeSteps(static_cast<size_t>(n), 0.0f) {
    // Only wide ribbons of entries 0 to 3 are magenta; the others are light grey.
    const bool magenta = !thin_ && entry >= 0 && entry <= 3;
    color[0] = magenta ? 1.0f : 0.8f;
    color[1] = magenta ? 0.0f : 0.8f;
    color[2] = magenta ? 1.0f : 0.8f;
}

// Offsets count back from the newest point and wrap either way. With count 10 and cursor 0 the
// newest is index 9 and offset 3 is index 6; offset 10 is the newest again.
clVapor::stVertexData& clVapor::At(int offset) {
    const int newest = cursor == 0 ? count - 1 : cursor - 1;
    return points[static_cast<size_t>(((newest - offset) % count + count) % count)];
}

const clVapor::stVertexData& clVapor::At(int offset) const { return const_cast<clVapor*>(this)->At(offset); }

// The cross-section is a segment centred on the matrix's translation and turned by angle in the
// plane of its first two axes. At angle 0 a wide ribbon reaches 0.6 along the x axis to each side,
// given unit axes.
void clVapor::AddData(float opacity, const clMatrix44f& m, float side, float angle, float fade) {
    added = true;
    const float c = std::cos(angle) * halfWidth, s = std::sin(angle) * halfWidth;
    float a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = m[12 + i] + c * m[i] + s * m[4 + i];
        b[i] = m[12 + i] - c * m[i] - s * m[4 + i];
    }
    auto write = [&](const float* p, float u) {
        stVertexData& v = points[static_cast<size_t>(cursor)];
        v.position[0] = p[0];
        v.position[1] = p[1];
        v.position[2] = p[2];
        v.u = u;
        v.v = 0.0f;
        v.alpha = opacity;
        v.alphaTarget = fade;
        v.live = true;
        v.age = 0;
        fadeSteps[static_cast<size_t>(cursor)] = fade;
        cursor = cursor + 1 >= count ? 0 : cursor + 1;
    };
    // Remembers the first point of the new pair, from which Update starts its wobble.
    lastIndex = cursor;
    write(a, 0.0f);
    write(b, 1.0f);
    // The two oldest points, next to be overwritten, never show.
    points[static_cast<size_t>(cursor)].alpha = 0.0f;
    points[static_cast<size_t>((cursor + 1) % count)].alpha = 0.0f;
    cullFlag = side > 0.0f;
}

bool clVapor::Update() {
    added = false;
    // The wobble moves points only in updates where the two random draws agree, and the shift
    // stays in the stored positions.
    const float amp = static_cast<float>(Rand::Get(0, 99)) * 0.02f;
    const int r1 = Rand::Get(0, 4);
    const int r2 = Rand::Get(0, 4);
    int walk = lastIndex;
    float phase = 0.0f;
    int k = 0;
    auto displace = [&](int index, float x) {
        stVertexData& q = points[static_cast<size_t>(index)];
        const int ref = index + 2 < cursor ? index + 2 : 0;
        const stVertexData& r = points[static_cast<size_t>(ref)];
        float dx = q.position[0] - r.position[0], dz = q.position[2] - r.position[2];
        const float dy = q.position[1] - r.position[1];
        const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (l != 0.0f) {
            dx /= l;
            dz /= l;
        }
        // A quarter turn of the horizontal direction gives the sideways push. Where the two points
        // lie straight above each other it is zero, which Normalise2 leaves alone.
        float nx = dz, nz = -dx;
        Normalise2(&nx, &nz);
        if (r1 == r2) {
            q.position[0] += nx * x;
            q.position[2] += nz * x;
        }
    };
    for (int i = 0; i < count; ++i) {
        stVertexData& p = points[static_cast<size_t>(i)];
        if (!p.live) continue;
        // The opacity given to AddData lasts until age 1, when the fade value replaces it. That
        // holds through age 15, then drops by 0.05 per update, so 0.5 is used up in about ten. It
        // may go below zero, which Draw counts as invisible.
        if (p.age >= 1 && p.age <= 3)
            p.alpha = p.alphaTarget;
        else if (p.age > 15)
            p.alpha -= 0.05f;
        // Grows in step with age, so v is a quarter of the age and the picture repeats every four
        // updates; this relies on the texture being acquired with GL_REPEAT.
        p.v += 0.25f;
        ++p.age;
        ++k;
        // Ageing is done by now and covers every live point; only the first 14 live points met
        // drive a wobble step.
        if (k >= 15) continue;
        // The wobble: a pair of points from the newest cross-section on.
        const float x = amp * std::sin(phase);
        if (!points[static_cast<size_t>(walk)].live) continue;
        displace(walk, x);
        walk = walk + 1 >= count ? 0 : walk + 1;
        if (!points[static_cast<size_t>(walk)].live) continue;
        displace(walk, x);
        phase += 0.1f;
        walk = walk + 1 >= count ? 0 : walk + 1;
    }
    return cullFlag;
}

void clVapor::Draw() {
    const int n = count;
    int head = -1;
    for (int k = 0; k < n; k += 2) {
        const stVertexData &a = At(k), &b = At(k + 1);
        if (!a.live || !b.live) return;
        if (a.alpha > 0.0f || b.alpha > 0.0f) {
            head = k;
            break;
        }
    }
    if (head < 0) return;
    // Starts up to two pairs nearer the newest end than the first visible one, so head 6 gives 2.
    // The offset stays even, which keeps the pairs whole.
    const int start = head - 4 > 0 ? head - 4 : 0;
    int last = n;
    for (int e = n - 1; e >= start; e -= 2) {
        const stVertexData &a = At(e), &b = At(e + 1);
        // The oldest point is looked at first, so a ribbon stays undrawn until its ring has filled
        // once: 40 points need 20 calls of AddData.
        if (!a.live || !b.live) return;
        if (a.alpha > 0.0f || b.alpha > 0.0f) {
            last = e + 4 < n ? e + 4 : n;
            break;
        }
    }
    // Two joining vertices: degenerate triangles between this ribbon and the last.
    glVertex3fv(At(0).position);
    glVertex3fv(At(start).position);
    const int newest = cursor == 0 ? count - 1 : cursor - 1;
    auto ring = [&](int offset) { return ((newest - offset) % n + n) % n; };
    // The running fade starts from ring index `start` itself, not from the
    // ring index of offset `start`.
    float running = fadeSteps[static_cast<size_t>(start)];
    // Below the normal opacity range, so that the first vertex sets the colour; later ones set it
    // only when the opacity changes.
    float lastAlpha = -1.0f;
    for (int t = start; t < last; ++t) {
        const int m = t - start + 1;
        stVertexData& p = At(t);
        float a;
        if (m >= 50 && m <= 100) {
            // The factor is 1/45. With equal fade values the running opacity therefore reaches
            // zero 45 points into this range, at m = 94, and the result is stored in the point.
            running -= fadeSteps[static_cast<size_t>(ring(t))] * 0.022222223f;
            p.alpha = running;
            a = running;
        } else {
            a = p.alpha;
        }
        if (a != lastAlpha) {
            glColor4f(color[0], color[1], color[2], a);
            lastAlpha = a;
        }
        glTexCoord2f(p.u, p.v);
        glVertex3fv(p.position);
    }
    if (clPerformanceMonitor* pm = clPerformanceMonitor::getInstance()) pm->addCount(kRibbonCounter);
}

// ---- handles ----

void clVaporHandle::SetDrawFlag(bool on) const {
    const clVaporManager* m = HostManager();
    if (m && m->IsLive(*this)) object->drawFlag = on;
}

void clVaporHandle::AddData(float opacity, const clMatrix44f& m, const clMatrix44f&, int, const clVector3f&,
                            float side, float angle, float fade) const {
    const clVaporManager* manager = HostManager();
    if (manager && manager->IsLive(*this)) object->AddData(opacity, m, side, angle, fade);
}

// ---- manager ----

clVaporManager::clVaporManager() : m_pimpl(new stPimpl) {
    m_pimpl->texture = clQVTEXCTRL::acquireTexture(TEXTURE_FILE, GL_REPEAT);
}

clVaporManager::~clVaporManager() {
    clQVTEXCTRL::releaseTexture(m_pimpl->texture);
    for (std::unique_ptr<clVapor>& v : m_pimpl->vapors) v.reset();
}

// Takes the lowest free slot; with all 16 in use the caller gets the empty handle, whose
// operations do nothing.
clVaporHandle clVaporManager::CreateVapor(int count, const clCarDispInterface* car, bool thin, int entry) {
    if (count < 2) return clVaporHandle();
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (!m_pimpl->vapors[i]) {
            m_pimpl->vapors[i].reset(new clVapor(count, car, thin, entry));
            m_pimpl->vapors[i]->serial = ++m_pimpl->serial;
            return clVaporHandle(m_pimpl->vapors[i].get(), i, m_pimpl->serial);
        }
    return clVaporHandle();
}

// The handle itself is not cleared, but IsLive rejects it from here on.
void clVaporManager::ReleaseVapor(clVaporHandle* h) {
    if (h && IsLive(*h)) m_pimpl->vapors[h->slot].reset();
}

// The order matters: the object is read for its serial only after the slot is known to hold that
// very pointer, since a released ribbon's pointer dangles. The serial then tells apart a new
// ribbon allocated at the old address.
bool clVaporManager::IsLive(const clVaporHandle& h) const {
    return h.object && h.slot >= 0 && h.slot < SLOT_COUNT && m_pimpl->vapors[h.slot].get() == h.object &&
           (h.serial == 0 || h.serial == h.object->serial);
}

void clVaporManager::Update() {
    // Each ribbon overwrites the flag, so the one in the highest occupied slot decides culling for
    // the whole strip.
    for (std::unique_ptr<clVapor>& v : m_pimpl->vapors)
        if (v) cullFlag = v->Update();
}

void clVaporManager::Draw() {
    if (!drawEnabled) return;
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    // Without its picture the ribbons are not drawn; they age on.
    if (!clQVTEXCTRL::isLoaded(m_pimpl->texture)) return;
    const int tex = clQVTEXCTRL::getTexture(m_pimpl->texture);
    if (tex <= 0) return;
    const stColorState saved = rs->GetColorState();
    stTextureState t = rs->GetTextureState();
    stWriteState w = rs->GetWriteState();
    stColorState c = saved;
    t[0].enable = true;
    t[0].bind_type = GL_TEXTURE_2D;
    t[0].bind_id = tex;
    t[0].tex_env = GL_MODULATE;
    w.b.is_cull = cullFlag ? 1 : 0;
    w.b.is_alpha_test = 1;
    w.b.is_depth_test = 1;
    // Ribbons are tested against depth but do not write it, so they do not cut each other off;
    // with additive blending their order makes no difference to the sum.
    w.b.is_depth_mask = 0;
    w.alpha_func = GL_NOTEQUAL;
    w.alpha_clamp = 0.0f;
    w.depth_func = GL_LEQUAL;
    w.shade_model = GL_SMOOTH;
    c.b.is_color_blend = 1;
    c.b.is_color_material = 0;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE;
    c.blend_equation = GL_FUNC_ADD;
    rs->Push();
    rs->SetTextureState(t);
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetLighting(false);
    rs->Setup();
    // Must come before glBegin, as GL allows no matrix changes inside a begin/end pair.
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    glBegin(GL_TRIANGLE_STRIP);
    for (std::unique_ptr<clVapor>& v : m_pimpl->vapors)
        if (v && v->drawFlag) v->Draw();
    glEnd();
    // The ribbons set the colour directly with glColor4f, so it is put back by hand before the
    // state is popped.
    glColor4f(saved.color[0], saved.color[1], saved.color[2], saved.color[3]);
    rs->Pop();
    rs->Setup();
}

int clVaporManager::GetTextureSlot() const { return m_pimpl->texture; }
clVapor* clVaporManager::GetVapor(int slot) const {
    return slot >= 0 && slot < SLOT_COUNT ? m_pimpl->vapors[slot].get() : nullptr;
}
