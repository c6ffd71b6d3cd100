/*
 * Keeps two sets of tyre-mark strips in fixed slots and draws each set as one long triangle strip.
 * A handle's AddData looks up the manager through the effect hub, checks that the strip is still
 * its own, and writes a vertex pair into the strip's ring. Update lowers the alpha of the nitro
 * strips, and Draw walks each ring from newest to oldest, sending only the visible stretch with a
 * small margin. Alpha carries the whole state of a mark: gaps, ends and faded parts are simply
 * vertices with alpha 0.
 */
#include "race_draw/BlackMarkManager.h"

#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/EffectManager.h"
#include "system/PerformanceMonitor.h"

const char* const TEXTURE_FILE = "data/model/effect/black_mark/sp_ef_tiya.dds";
const char* const NITRO_TEXTURE_FILE = TEXTURE_FILE;

namespace {

const int kStripCounter = 14;

// Looked up on each handle call, so handles quietly do nothing while there is no effect hub.
clBlackMarkManager* HubManager() {
    clEffectManager* hub = clEffectManager::getInstance();
    return hub ? hub->GetBlackMarkManager() : nullptr;
}

// The GL name of a loaded table slot; 0 for a slot that found no room or
// holds a missing file's placeholder, which is then not drawn.
int Bindable(int slot) {
    if (!clQVTEXCTRL::isLoaded(slot)) return 0;
    const int name = clQVTEXCTRL::getTexture(slot);
    return name > 0 ? name : 0;
}

}  // namespace

struct clBlackMarkManager::stPimpl {
    int texture = -1;
    int nitroTexture = -1;
    std::unique_ptr<clBlackMark> normal[SLOT_COUNT];
    std::unique_ptr<clBlackMark> nitro[SLOT_COUNT];

    // The order of the tests matters: h.strip is dereferenced only after it is known to equal the
    // pointer held in the slot, so a stale handle never reads freed memory.
    template <class H>
    static bool Live(const std::unique_ptr<clBlackMark>* slots, const H& h) {
        return h.slot >= 0 && h.slot < SLOT_COUNT && slots[h.slot] && slots[h.slot].get() == h.strip &&
               (h.serial == 0 || h.serial == h.strip->serial);
    }
    // Shared by both sets and raised before use, so the first strip gets 1 and 0 stays free to
    // mean that no serial is compared.
    unsigned serial = 0;

    // Takes the first free slot. With all 32 taken, or no room for a pair, the result is the empty
    // handle, which is never live.
    template <class H>
    H Create(std::unique_ptr<clBlackMark>* slots, int count) {
        if (count < 2) return H();
        for (int i = 0; i < SLOT_COUNT; ++i)
            if (!slots[i]) {
                slots[i].reset(new clBlackMark(count));
                slots[i]->serial = ++serial;
                return H(slots[i].get(), i, serial);
            }
        return H();
    }
};

// ---- one strip ----

clBlackMark::clBlackMark(int count) : vertexCount(count), vertices(static_cast<size_t>(count)) {}

void clBlackMark::AddData(float intensity, const clVector3f& position, const clMatrix44f& carMatrix,
                          emBlackMarkAttr) {
    // A tyre that stays off the road writes one closing pair and then nothing more, so the ring is
    // not used up by gaps.
    if (intensity <= 0.0f && broken) return;
    // Elements 0 and 2 are the x and z parts of the car matrix's first axis. With an identity
    // matrix the pair lies at x + 1 and x - 1.
    const float rx = carMatrix[0], rz = carMatrix[2];
    const float y = position.y + 0.3f;
    // The first pair after a gap is transparent, so the mark fades in. Intensities 0.5, 0.5, 0, 0
    // on a new strip write alphas 0, 0.5, 0 and then nothing.
    const float alpha = broken ? 0.0f : intensity;
    stVertexData a;
    a.x = position.x + rx;
    a.y = y;
    a.z = position.z + rz;
    a.u = 0.0f;
    // v is the same for both edges and each pair, so the texture varies only across the mark, with
    // u from 0 to 1.
    a.v = 0.77f;
    a.alpha = alpha;
    stVertexData b = a;
    b.x = position.x - rx;
    b.z = position.z - rz;
    b.u = 1.0f;
    vertices[writeIndex] = a;
    writeIndex = (writeIndex + 1) % vertexCount;
    vertices[writeIndex] = b;
    writeIndex = (writeIndex + 1) % vertexCount;
    if (intensity > 0.0f) {
        // The tail ends transparently where the ring is about to be overwritten.
        vertices[writeIndex].alpha = 0.0f;
        vertices[(writeIndex + 1) % vertexCount].alpha = 0.0f;
    }
    broken = intensity <= 0.0f;
}

void clBlackMark::Update(float fade) {
    // Normal strips pass 0 and leave here, keeping their alpha until they are overwritten.
    if (fade <= 0.0f) return;
    for (stVertexData& v : vertices) {
        v.alpha -= fade;
        if (v.alpha < 0.0f) v.alpha = 0.0f;
    }
}

// Sends vertices only, so it must run between the manager's glBegin and glEnd.
void clBlackMark::Draw() const {
    if (!drawFlag || vertexCount <= 0) return;
    const int n = vertexCount;
    const int newest = (writeIndex - 1 + n) % n;
    // Counts back from the newest vertex. With n = 8 and writeIndex = 2, newest is 1 and at(2) is
    // index 7; adding n before the second remainder keeps the index from going negative.
    auto at = [&](int j) -> const stVertexData& { return vertices[((newest - j) % n + n) % n]; };
    auto visible = [&](int j) { return at(j).alpha > 0.0f || at(j + 1).alpha > 0.0f; };
    int j0 = -1;
    for (int j = 0; j < n; j += 2)
        if (visible(j)) {
            j0 = j;
            break;
        }
    if (j0 < 0) return;
    // Keeps up to four transparent vertices ahead of the first visible pair, so the end can fade.
    // With n = 100 and vertices 10 to 19 visible, s is 6 and e becomes 23, so 6 to 22 are sent.
    const int s = j0 - 4 > 0 ? j0 - 4 : 0;
    int e = n;
    for (int j = n - 1; j >= s; j -= 2)
        if (visible(j)) {
            e = j + 4 < n ? j + 4 : n;
            break;
        }
    // Two joining vertices: no visible triangle links this strip to the last.
    glColor4f(1, 1, 1, 0);
    // Tracks the alpha last sent, so glColor4f is called only on a change; it starts at the 0 just
    // set.
    float last = 0.0f;
    glVertex3f(at(0).x, at(0).y, at(0).z);
    glVertex3f(at(s).x, at(s).y, at(s).z);
    for (int t = s; t < e; ++t) {
        const stVertexData& v = at(t);
        if (v.alpha != last) {
            glColor4f(1, 1, 1, v.alpha);
            last = v.alpha;
        }
        glTexCoord2f(v.u, v.v);
        glVertex3f(v.x, v.y, v.z);
    }
    // If the last vertex was visible, the final two are repeated with alpha 0, so the link to the
    // next strip starts out invisible.
    if (last != 0.0f) {
        glColor4f(1, 1, 1, 0);
        if (e - 2 >= 0) glVertex3f(at(e - 2).x, at(e - 2).y, at(e - 2).z);
        glVertex3f(at(e - 1).x, at(e - 1).y, at(e - 1).z);
    }
    if (clPerformanceMonitor* pm = clPerformanceMonitor::getInstance()) pm->addCount(kStripCounter);
}

// ---- handles ----

void clBlackMarkHandle::AddData(float intensity, const clVector3f& position, const clMatrix44f& carMatrix) const {
    // The strip pointer may be used only once IsLive has passed.
    const clBlackMarkManager* m = HubManager();
    if (m && m->IsLive(*this)) strip->AddData(intensity, position, carMatrix, BLACK_MARK_NORMAL);
}

void clBlackMarkHandle::SetDrawFlag(bool on) const {
    const clBlackMarkManager* m = HubManager();
    if (m && m->IsLive(*this)) strip->drawFlag = on;
}

void clNitroBlackMarkHandle::AddData(float intensity, const clVector3f& position,
                                     const clMatrix44f& carMatrix) const {
    const clBlackMarkManager* m = HubManager();
    if (m && m->IsLive(*this)) strip->AddData(intensity, position, carMatrix, BLACK_MARK_NITRO);
}

void clNitroBlackMarkHandle::SetDrawFlag(bool on) const {
    const clBlackMarkManager* m = HubManager();
    if (m && m->IsLive(*this)) strip->drawFlag = on;
}

// ---- manager ----

clBlackMarkManager::clBlackMarkManager() : m_pimpl(new stPimpl) {
    m_pimpl->texture = clQVTEXCTRL::acquireTexture(TEXTURE_FILE, GL_REPEAT);
    m_pimpl->nitroTexture = clQVTEXCTRL::acquireTexture(NITRO_TEXTURE_FILE, GL_REPEAT);
}

clBlackMarkManager::~clBlackMarkManager() {
    clQVTEXCTRL::releaseTexture(m_pimpl->texture);
    clQVTEXCTRL::releaseTexture(m_pimpl->nitroTexture);
}

clBlackMarkHandle clBlackMarkManager::CreateBlackMark(int count) {
    return m_pimpl->Create<clBlackMarkHandle>(m_pimpl->normal, count);
}

clNitroBlackMarkHandle clBlackMarkManager::CreateNitroBlackMark(int count) {
    return m_pimpl->Create<clNitroBlackMarkHandle>(m_pimpl->nitro, count);
}

// The handle itself is not cleared. Emptying the slot is enough to make it and its copies stale,
// so a second release does nothing.
void clBlackMarkManager::ReleaseBlackMark(clBlackMarkHandle* handle) {
    if (handle && IsLive(*handle)) m_pimpl->normal[handle->slot].reset();
}

void clBlackMarkManager::ReleaseNitroBlackMark(clNitroBlackMarkHandle* handle) {
    if (handle && IsLive(*handle)) m_pimpl->nitro[handle->slot].reset();
}

bool clBlackMarkManager::IsLive(const clBlackMarkHandle& h) const { return stPimpl::Live(m_pimpl->normal, h); }
bool clBlackMarkManager::IsLive(const clNitroBlackMarkHandle& h) const { return stPimpl::Live(m_pimpl->nitro, h); }

void clBlackMarkManager::Update() {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (m_pimpl->normal[i]) m_pimpl->normal[i]->Update(0.0f);
        // A nitro vertex at alpha 1 is gone after 34 updates: 33 leave about 0.01 and the next is
        // clamped to 0.
        if (m_pimpl->nitro[i]) m_pimpl->nitro[i]->Update(0.03f);
    }
}

void clBlackMarkManager::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    const int normalTex = Bindable(m_pimpl->texture), nitroTex = Bindable(m_pimpl->nitroTexture);
    if (normalTex == 0 && nitroTex == 0) return;
    // The strips change the current GL colour through glColor4f, so it is kept here and set again
    // at the end.
    const stColorState saved = rs->GetColorState();
    rs->Push();
    stTextureState ts = rs->GetTextureState();
    stWriteState w = rs->GetWriteState();
    stColorState c = saved;
    w.b.is_cull = 1;
    w.cull_face = GL_BACK;
    w.b.is_alpha_test = 1;
    // Drops fully transparent fragments, among them the triangles that link one strip to the next.
    w.alpha_func = GL_NOTEQUAL;
    w.alpha_clamp = 0.0f;
    w.b.is_depth_test = 1;
    w.depth_func = GL_LEQUAL;
    // Marks are hidden by what stands in front of them but write no depth, so overlapping marks do
    // not block each other.
    w.b.is_depth_mask = 0;
    w.shade_model = GL_SMOOTH;
    c.b.is_color_blend = 1;
    c.b.is_color_material = 0;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE;
    // The result is picture - mark * alpha: a picture value of 0.8 under a texture value of 0.5 at
    // alpha 0.6 becomes 0.5.
    c.blend_equation = GL_FUNC_REVERSE_SUBTRACT;
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetLighting(false);
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    // One pass for each texture, as state cannot be changed between glBegin and glEnd. A set
    // without a usable texture is skipped.
    for (int pass = 0; pass < 2; ++pass) {
        const int tex = pass == 0 ? normalTex : nitroTex;
        if (tex == 0) continue;
        ts[0].enable = true;
        ts[0].bind_type = GL_TEXTURE_2D;
        ts[0].bind_id = tex;
        ts[0].tex_env = GL_MODULATE;
        rs->SetTextureState(ts);
        rs->SetColorState(c);
        rs->Setup();
        const std::unique_ptr<clBlackMark>* slots = pass == 0 ? m_pimpl->normal : m_pimpl->nitro;
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < SLOT_COUNT; ++i)
            if (slots[i] && slots[i]->drawFlag) slots[i]->Draw();
        glEnd();
    }
    glColor4f(saved.color[0], saved.color[1], saved.color[2], saved.color[3]);
    rs->Pop();
    rs->Setup();
}

// This is the texture table's slot, not a GL name; Bindable turns one into the other.
int clBlackMarkManager::GetTextureSlot(bool nitro) const { return nitro ? m_pimpl->nitroTexture : m_pimpl->texture; }

// The manager keeps ownership, and the pointer is good only until that strip is released. An empty
// or out-of-range slot gives null.
const clBlackMark* clBlackMarkManager::GetStrip(bool nitro, int slot) const {
    if (slot < 0 || slot >= SLOT_COUNT) return nullptr;
    return (nitro ? m_pimpl->nitro : m_pimpl->normal)[slot].get();
}
