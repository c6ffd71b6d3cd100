/*
 * Collects sprites into a fixed pool of records and draws them as batches of quads. begin empties
 * the old list, entry copies a sprite's values into a record, and end closes the list and sorts it
 * if asked. draw and drawDepth share drawInner, which walks the list and gathers neighbours with
 * equal pictures, colours, blend mode and depth flags into a clDrawBuffer; that sends only the
 * state that differs from the shared clSpriteEnvironmentManager. Drawing leaves the list in place,
 * so one list can serve several passes.
 */
#include "common/SpriteManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/ImageTable.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/SpriteEnvironmentManager.h"
#include "common/SpriteStereo.h"
#include "common/UseProgram.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"

using nsSpriteManager::clSpriteEnvironmentManager;

namespace {

clSpriteManager* s_default = nullptr;
// Read by ResolveBlend when an entry is made, so a change affects later entries, in every manager,
// and not records already in a list.
bool sm_neg = false;

const float kOne[2] = {1.0f, 1.0f};

const float* NormalizeOf(int image) {
    const clImageResourceManager* m = clImageResourceManager::getInstance();
    const float* n = m ? m->getNormalizeSize(image) : nullptr;
    return n ? n : kOne;
}

int ResolveBlend(int mode, int image) {
    const clImageResourceManager* m = clImageResourceManager::getInstance();
    const bool alpha = m && m->isAlpha(image);
    // -1 lets the picture choose: 0 with alpha, 2 without. Under setNegate those become 4 and 6,
    // an explicit 0 or 1 becomes 4 or 5, and other modes pass unchanged.
    if (!sm_neg) return mode == -1 ? (alpha ? 0 : 2) : mode;
    if (mode == -1) return alpha ? 4 : 6;
    if (mode == 0) return 4;
    if (mode == 1) return 5;
    return mode;
}

// One GL buffer of a batch, allocated once at its full size.
struct clVBO {
    GLuint id = 0;
    int uvOffset = 0, maskUvOffset = 0, vertexCount = 0;
    bool hasMaskUv = false;
    clVBO(int bytes, bool mask) : hasMaskUv(mask) {
        glGenBuffers(1, &id);
        glBindBuffer(GL_ARRAY_BUFFER, id);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // Needs the GL context to be current. A copied object would delete the same id twice, so these
    // stay inside their clDrawBuffer.
    ~clVBO() { glDeleteBuffers(1, &id); }
};

// Loads the picture on first use; the handle, or -1 when it has none.
int HandleOf(int image) {
    clImageResourceManager* m = clImageResourceManager::getInstance();
    if (!m) return -1;
    if (!m->isLive(image)) m->load(image, false);
    return m->getTextureHandle(image);
}

}  // namespace

// The stereoscopic display's values for one draw of a list.
struct stStereoDraw {
    bool on = false;  // the display exists, 3D is on and in effect
    // Chooses in clDrawBuffer::add between a depth offset, given in the depth pass only, and a
    // shift across the screen.
    bool nfv = false;
    float ratio2D = 0.0f;
    float layer[5] = {};
    float parallax = 0.0f;
};

// The depth ratio a record's layer gives: its own depth on the free-depth layer.
float LayerRatio(const stStereoDraw& st, const clSpriteManager::stDrawEntry& s) {
    // Sprites on the screen layer stay at zero, without even ratio2D; a layer outside 0 to 4
    // counts as ratio 0 but still gets ratio2D.
    if (s.layer == nsSpriteLayer::LAYER_SCREEN) return 0.0f;
    if (s.layer == 3) return s.stereoDepth + st.ratio2D;
    const int l = static_cast<int>(s.layer);
    return (l >= 0 && l < 5 ? st.layer[l] : 0.0f) + st.ratio2D;
}

// A shift whose fraction lies near a half pixel is moved off it, so that
// both eyes' copies of a sprite sample the same texels.
float SnapHalfPixel(float v) {
    // Truncation towards zero leaves the fraction with the sign of v, hence the mirrored cases:
    // 3.49 becomes 3.47, 3.51 becomes 3.53 and -2.5 becomes -2.53.
    const float whole = std::trunc(v);
    float f = v - whole;
    if (f >= 0.47f && f < 0.5f)
        f = 0.47f;
    else if (f >= 0.5f && f <= 0.53f)
        f = 0.53f;
    else if (f >= -0.53f && f <= -0.5f)
        f = -0.53f;
    else if (f > -0.5f && f <= -0.47f)
        f = -0.47f;
    return whole + f;
}

// One batch under construction: up to eight quads of one key.
class clDrawBuffer {
public:
    enum { CAPACITY = clSpriteManager::BATCH_QUADS };
    float positions[CAPACITY * 4][3];
    float uvs[CAPACITY * 4][2];
    float maskUvs[CAPACITY * 4][2];
    int capacity = CAPACITY;
    // A copy of the batch's first record, whose key fields speak for the whole batch; add may
    // force its depth flags on.
    clSpriteManager::stDrawEntry state;
    int count = 0;
    // A vertex takes 12 bytes of position and 8 of texture coordinates; the mask buffer adds 8
    // more for the second pair.
    clVBO vbo{CAPACITY * 4 * 20, false};
    clVBO maskVbo{CAPACITY * 4 * 28, true};
    float translate[2] = {0, 0};
    bool depthPass = false;

    // Points to a local of drawInner, which sets it anew before each walk; it must not be used
    // outside that call.
    const stStereoDraw* stereo = nullptr;

    // The caller must have set state and left room, since nothing here checks count against
    // capacity.
    void add(const clSpriteManager::stDrawEntry& s) {
        float dx = 0.0f, dy = 0.0f, dz = 0.0f;
        if (stereo && stereo->on) {
            const float factor = stereo->parallax * LayerRatio(*stereo, s);
            if (stereo->nfv) {
                if (depthPass) {
                    // The lens type takes the sprites' depth, never their additive glow.
                    state.depthTest = state.depthWrite = true;
                    if (s.blendMode == 1) return;
                    // Factor 0 gives -10 and factor 1 gives -55; the result is held between -100
                    // and 0.
                    dz = std::min(0.0f, std::max(-100.0f, -45.0f * factor - 10.0f));
                }
            } else {
                dx = SnapHalfPixel(translate[0] * factor);
                dy = translate[1] * factor;
            }
        }
        const int k = count * 4;
        for (int i = 0; i < 4; ++i) {
            std::memcpy(positions[k + i], s.corner[i], sizeof positions[0]);
            positions[k + i][0] += dx;
            positions[k + i][1] += dy;
            positions[k + i][2] += dz;
            uvs[k + i][0] = s.uv[i][0];
            // v is flipped for GL, so 0.25 is stored as 0.75.
            uvs[k + i][1] = 1.0f - s.uv[i][1];
            maskUvs[k + i][0] = s.maskUv[i][0];
            maskUvs[k + i][1] = 1.0f - s.maskUv[i][1];
        }
        ++count;
    }
    bool sameKey(const clSpriteManager::stDrawEntry& s) const {
        // Colours are compared byte by byte: 0.0 and -0.0 count as different, which costs an extra
        // batch but does not change the picture. Values that vary by vertex, such as corners and
        // both sets of texture coordinates, are left out of the key.
        return s.image == state.image && s.maskImage == state.maskImage &&
               std::memcmp(s.modulateColor, state.modulateColor, sizeof s.modulateColor) == 0 &&
               std::memcmp(s.offsetColor, state.offsetColor, sizeof s.offsetColor) == 0 &&
               s.depthTest == state.depthTest && s.depthWrite == state.depthWrite &&
               s.blendMode == state.blendMode;
    }
    void draw();
};

void clDrawBuffer::draw() {
    if (count == 0) return;
    clSpriteEnvironmentManager* env = clSpriteEnvironmentManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    const int n = count;
    // Cleared before the early returns, so a dropped batch does not linger in the buffer.
    count = 0;
    if (state.depthTest != env->currentDepthTest || state.depthWrite != env->currentDepthWrite) {
        stWriteState ws = rs->GetWriteState();
        if (state.depthTest != env->currentDepthTest) ws.b.is_depth_test = state.depthTest;
        if (state.depthWrite != env->currentDepthWrite) ws.b.is_depth_mask = state.depthWrite;
        rs->SetWriteState(ws);
        env->currentDepthTest = state.depthTest;
        env->currentDepthWrite = state.depthWrite;
    }
    env->setBlendMode(state.blendMode);

    stTextureState ts = rs->GetTextureState();
    if (state.image != env->currentImage) {
        const int handle = HandleOf(state.image);
        // A picture without a texture drops the batch; the next one rebinds.
        if (handle < 1) {
            env->currentImage = -1;
            return;
        }
        ts[0].enable = true;
        ts[0].bind_type = GL_TEXTURE_2D;
        ts[0].bind_id = handle;
        env->currentImage = state.image;
    }
    if (state.maskImage != env->currentMaskImage) {
        if (state.maskImage <= 0) {
            env->currentMaskImage = -1;
        } else {
            const int handle = HandleOf(state.maskImage);
            if (handle < 1) {
                env->currentMaskImage = -1;
                return;
            }
            ts[1].enable = true;
            ts[1].bind_type = GL_TEXTURE_2D;
            ts[1].bind_id = handle;
            env->currentMaskImage = state.maskImage;
        }
    }
    // Compared before the copies below overwrite the cached colours.
    const bool sendModulate =
        std::memcmp(state.modulateColor, env->modulateColor, sizeof env->modulateColor) != 0;
    const bool sendOffset = std::memcmp(state.offsetColor, env->offsetColor, sizeof env->offsetColor) != 0;
    std::memcpy(env->modulateColor, state.modulateColor, sizeof env->modulateColor);
    std::memcpy(env->offsetColor, state.offsetColor, sizeof env->offsetColor);
    const bool masked = env->currentMaskImage >= 0;
    if (env->useShader) {
        const int want = masked ? 1 : 0;
        // Each program keeps its own uniforms, so after a switch the colours are sent even when
        // they equal the cached ones.
        const bool fresh = env->currentShader != want;
        env->shader[want]->bind();
        env->currentShader = want;
        if (fresh || sendModulate)
            env->shader[want]->setUniform4f(1, state.modulateColor[0], state.modulateColor[1],
                                            state.modulateColor[2], state.modulateColor[3]);
        if (fresh || sendOffset)
            env->shader[want]->setUniform4f(2, state.offsetColor[0], state.offsetColor[1],
                                            state.offsetColor[2], state.offsetColor[3]);
    } else if (GetGLUseProgram() == 0) {
        // Fixed function: the texel times the modulate colour.
        ts[0].tex_env = GL_MODULATE;
        // The offset colour has no part in this path. When a caller's own program is current,
        // neither branch runs and the batch sends no colours.
        stColorState cs = rs->GetColorState();
        std::memcpy(cs.color, state.modulateColor, sizeof cs.color);
        rs->SetColorState(cs);
    }
    rs->SetTextureState(ts);
    rs->Setup();

    const bool withMask = state.maskImage > 0;
    clVBO& buf = withMask ? maskVbo : vbo;
    glBindBuffer(GL_ARRAY_BUFFER, buf.id);
    // Positions of all quads come first, then texture coordinates, then those of the mask. With n
    // = 2 the parts start at bytes 0, 96 and 160; the offsets depend on n, so the pointers are set
    // anew for each batch.
    glBufferSubData(GL_ARRAY_BUFFER, 0, n * 48, positions);
    glBufferSubData(GL_ARRAY_BUFFER, n * 48, n * 32, uvs);
    buf.uvOffset = n * 48;
    buf.vertexCount = n * 4;
    if (withMask) {
        glBufferSubData(GL_ARRAY_BUFFER, n * 80, n * 32, maskUvs);
        buf.maskUvOffset = n * 80;
    }
    // With a buffer bound the pointer arguments are byte offsets into it, so nullptr means its
    // start.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glClientActiveTexture(GL_TEXTURE0);
    glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(static_cast<intptr_t>(n * 48)));
    if (withMask) {
        glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(static_cast<intptr_t>(n * 80)));
    }
    glDrawArrays(GL_QUADS, 0, n * 4);
    if (withMask) {
        // A later batch without a mask must not read unit 1's array, and drawInner's own clean-up
        // expects unit 0 to be the active one.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
    }
    if (env->useShader && masked) {
        stTextureState after = rs->GetTextureState();
        after[1].enable = false;
        rs->SetTextureState(after);
    }
}

struct clSpriteManager::stPimpl {
    // The pool as two index-linked lists; node `count` and `count + 1` are
    // the sentinels of the free and draw lists.
    int count = 0;
    std::vector<stDrawEntry> records;
    // Both lists are circular through their sentinels, so linking needs no test for an end.
    // Between operations each record is on exactly one list.
    std::vector<int> prev, next;
    std::vector<int> order, scratch;  // sort space, sized once
    int freeHead = 0, drawHead = 0;
    long refused = 0;  // entries turned away by a full pool
    std::vector<std::unique_ptr<clDrawBuffer>> buffers;
    int current = 0;

    void unlink(int n) {
        next[prev[n]] = next[n];
        prev[next[n]] = prev[n];
    }
    void insertAfter(int at, int n) {
        prev[n] = at;
        next[n] = next[at];
        prev[next[at]] = n;
        next[at] = n;
    }
    void pushBack(int head, int n) { insertAfter(prev[head], n); }
    bool empty(int head) const { return next[head] == head; }
    void drawToFree() {
        while (!empty(drawHead)) {
            const int n = next[drawHead];
            unlink(n);
            pushBack(freeHead, n);
        }
    }
    // Stable sort of the draw list, largest key first.
    template <class Key>
    void stableSort(Key key) {
        // Bottom-up merge sort in the arrays sized by the constructor, so sorting needs no new
        // memory; the runs double from 1 until one covers the list.
        int m = 0;
        for (int n = next[drawHead]; n != drawHead; n = next[n]) order[m++] = n;
        for (int width = 1; width < m; width *= 2) {
            for (int lo = 0; lo < m; lo += 2 * width) {
                const int mid = std::min(lo + width, m), hi = std::min(lo + 2 * width, m);
                int a = lo, b = mid, o = lo;
                // Takes from the right run only when its key is strictly larger, which keeps equal
                // keys in their earlier order: 1, 5a, 5b becomes 5a, 5b, 1.
                while (a < mid && b < hi)
                    scratch[o++] = key(order[b]) > key(order[a]) ? order[b++] : order[a++];
                while (a < mid) scratch[o++] = order[a++];
                while (b < hi) scratch[o++] = order[b++];
            }
            // The merged pass becomes the input of the next, and order holds the result when the
            // loop ends.
            order.swap(scratch);
        }
        next[drawHead] = prev[drawHead] = drawHead;
        for (int i = 0; i < m; ++i) pushBack(drawHead, order[i]);
    }
};

clSpriteManager::clSpriteManager(int count) : m_p(new stPimpl) {
    stPimpl& p = *m_p;
    p.count = count > 0 ? count : 0;
    p.records.resize(p.count);
    p.prev.assign(p.count + 2, 0);
    p.next.assign(p.count + 2, 0);
    p.order.resize(p.count);
    p.scratch.resize(p.count);
    p.freeHead = p.count;
    p.drawHead = p.count + 1;
    p.next[p.freeHead] = p.prev[p.freeHead] = p.freeHead;
    p.next[p.drawHead] = p.prev[p.drawHead] = p.drawHead;
    for (int i = 0; i < p.count; ++i) p.pushBack(p.freeHead, i);
    // Each buffer makes GL objects, so a GL context must be current when a manager is constructed.
    for (int i = 0; i < DRAW_BUFFER_COUNT; ++i) p.buffers.emplace_back(new clDrawBuffer);
    clSpriteEnvironmentManager::addRef();
}

clSpriteManager::~clSpriteManager() {
    clSpriteEnvironmentManager::release();
    // Avoids a dangling default. A clSpriteFont that already stored this pointer is not told, so
    // it must not draw after this.
    if (s_default == this) s_default = nullptr;
}

bool clSpriteManager::begin() {
    if (collecting) return false;
    collecting = true;
    // The previous list lives until here, unless freeDrawEntry ends it sooner.
    m_p->drawToFree();
    return true;
}

namespace {

void CopyEntry(clSpriteManager::stDrawEntry& d, clSpriteRootEntry& e) {
    // Brings the corners up to date after a setter has cleared applied. This changes e, which is
    // why entries are passed as non-const.
    if (!e.applied) e.applyUser();
    e.applied = true;
    d.image = e.image;
    d.maskImage = e.maskImage;
    d.blendMode = ResolveBlend(e.blendMode, e.image);
    const float* n = NormalizeOf(e.image);
    for (int i = 0; i < 4; ++i) {
        d.uv[i][0] = e.uv[i][0] * n[0];
        d.uv[i][1] = e.uv[i][1] * n[1];
    }
    // Without a mask the recycled record keeps its old maskUv; clDrawBuffer::draw uploads those
    // only for a mask id above 0.
    if (e.maskImage > 0) {
        const float* mn = NormalizeOf(e.maskImage);
        for (int i = 0; i < 4; ++i) {
            d.maskUv[i][0] = e.maskUv[i][0] * mn[0];
            d.maskUv[i][1] = e.maskUv[i][1] * mn[1];
        }
    }
    std::memcpy(d.modulateColor, e.modulateColor, sizeof d.modulateColor);
    std::memcpy(d.offsetColor, e.offsetColor, sizeof d.offsetColor);
    d.depthTest = e.depthTest;
    d.depthWrite = e.depthWrite;
    std::memcpy(d.corner, e.corner, sizeof d.corner);
    d.depth = e.depth;
    d.stereoDepth = e.stereoDepth;
    d.layer = e.layer;
}

// Ids outside the picture rows have no size: the entry is not taken.
bool ValidImage(int image) { return image >= 1 && image < IMAGE_FILE_COUNT; }

}  // namespace

bool clSpriteManager::entry(clSpriteRootEntry& e) {
    stPimpl& p = *m_p;
    // An id out of range is turned away without counting in refused, unlike a full pool.
    if (!collecting || !ValidImage(e.image)) return false;
    if (p.empty(p.freeHead)) {
        ++p.refused;
        return false;
    }
    const int n = p.prev[p.freeHead];
    CopyEntry(p.records[n], e);
    p.unlink(n);
    p.pushBack(p.drawHead, n);
    return true;
}

bool clSpriteManager::entryAfter(clSpriteRootEntry& e) {
    stPimpl& p = *m_p;
    if (!ValidImage(e.image)) return false;
    if (p.empty(p.freeHead)) {
        ++p.refused;
        return false;
    }
    const int n = p.prev[p.freeHead];
    CopyEntry(p.records[n], e);
    p.unlink(n);
    // Goes to the front of the list and so is drawn first; of two such calls the later one leads.
    // There is no test of collecting, so it also works on a list that end has already sorted.
    p.insertAfter(p.drawHead, n);
    return true;
}

long clSpriteManager::getRefusedCount() const { return m_p->refused; }

bool clSpriteManager::end() {
    if (!collecting) return false;
    // Cleared first because both sorts refuse to run while collecting.
    collecting = false;
    if (sortEntries) sortStereo ? sortStereoVisual() : sort();
    return true;
}

bool clSpriteManager::sort() {
    if (collecting) return false;
    // Descending depth puts the record with the smallest depth last, over the others when depth
    // testing is off.
    m_p->stableSort([this](int n) { return m_p->records[n].depth; });
    return true;
}

namespace {
stStereoDraw StereoDraw(bool needSetting) {
    stStereoDraw d;
    const clSpriteStereo* st = clSpriteStereo::get();
    if (!st || !st->Use3D() || (needSetting && !st->UseSetting())) return d;
    d.on = true;
    d.nfv = st->IsNFV();
    d.ratio2D = st->Get2DRatio();
    for (int l = 0; l < 5; ++l) d.layer[l] = st->Get2DLayerRatio(l);
    d.parallax = st->GetParallaxRatio();
    return d;
}
}  // namespace

bool clSpriteManager::sortStereoVisual() {
    if (collecting) return false;
    const stStereoDraw st = StereoDraw(true);
    // The minor key is sorted first; the stable sort by depth that follows keeps its order among
    // equal depths. On the free-depth layer, records with depth and stereoDepth (1, 0.2), (1,
    // 0.5), (2, 0) end as (2, 0), (1, 0.5), (1, 0.2).
    m_p->stableSort([this, &st](int n) {
        const stDrawEntry& r = m_p->records[n];
        if (!st.on) return r.stereoDepth;
        if (r.layer == 3) return r.stereoDepth + st.ratio2D;
        const int l = static_cast<int>(r.layer);
        return (l >= 0 && l < 5 ? st.layer[l] : 0.0f) + st.ratio2D;
    });
    m_p->stableSort([this](int n) { return m_p->records[n].depth; });
    return true;
}

void clSpriteManager::freeDrawEntry() { m_p->drawToFree(); }

bool clSpriteManager::loadScene(nsImage::emSceneID scene) {
    clImageResourceManager* m = clImageResourceManager::getInstance();
    if (!m) return true;
    for (int id = m->getFileCount() - 1; id >= 0; --id) {
        const clImageResourceManager::stFileData* row = m->getFileData(id);
        if (row && row->sceneId == scene) m->load(id, false);
    }
    return true;
}

bool clSpriteManager::freeScene(nsImage::emSceneID scene) {
    clImageResourceManager* m = clImageResourceManager::getInstance();
    if (!m) return true;
    for (int id = m->getFileCount() - 1; id >= 0; --id) {
        const clImageResourceManager::stFileData* row = m->getFileData(id);
        if (row && row->sceneId == scene) m->free(id, true);
    }
    return true;
}

float clSpriteManager::getLayer3DRatio(em2DLayerId layer) {
    const clSpriteStereo* st = clSpriteStereo::get();
    if (!st || !st->Use3D() || !st->UseSetting()) return 0.0f;
    return st->Get2DLayerRatio(static_cast<int>(layer));
}

bool clSpriteManager::setNegate(bool on) {
    const bool old = sm_neg;
    sm_neg = on;
    // The old value lets a caller put the flag back after its own entries.
    return old;
}

int clSpriteManager::getDrawCount() const {
    int c = 0;
    for (int n = m_p->next[m_p->drawHead]; n != m_p->drawHead; n = m_p->next[n]) ++c;
    return c;
}

const clSpriteManager::stDrawEntry* clSpriteManager::getDrawEntry(int i) const {
    // Walks from the head, so a loop over i takes quadratic time. The pointer leads into the pool,
    // and its record may be overwritten once begin or freeDrawEntry has released it.
    for (int n = m_p->next[m_p->drawHead]; n != m_p->drawHead; n = m_p->next[n])
        if (i-- == 0) return &m_p->records[n];
    return nullptr;
}

clSpriteManager* clSpriteManager::getDefault() { return s_default; }
void clSpriteManager::setDefault(clSpriteManager* manager) { s_default = manager; }

namespace {
clSpriteManager::tdDrawWatcher s_drawWatcher = nullptr;
}

void clSpriteManager::setDrawWatcher(tdDrawWatcher watcher) { s_drawWatcher = watcher; }

void clSpriteManager::draw(int vw, int vh, int w, int h) { drawInner(vw, vh, w, h, false); }
void clSpriteManager::drawDepth(int vw, int vh, int w, int h) { drawInner(vw, vh, w, h, true); }

void clSpriteManager::drawInner(int viewWidth, int viewHeight, int width, int height, bool depthPass) {
    stPimpl& p = *m_p;
    clSpriteEnvironmentManager* env = clSpriteEnvironmentManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (p.empty(p.drawHead) || !env || !rs || !ms) return;
    // Runs before any state is changed, and not for an empty list.
    if (s_drawWatcher && !depthPass) s_drawWatcher(*this);
    env->reset();
    // Without a view size the list fills the layout, whose pixels may be fewer.
    const bool layoutView = viewWidth < 1 || viewHeight < 1;
    if (layoutView) {
        viewWidth = SCREEN_W;
        viewHeight = SCREEN_H;
    }
    // Settled before the stereo rate is applied: with a 1280 by 720 view and rates of 0.5 and 1
    // the viewport becomes 640 wide while the list still spans 1280.
    if (width < 1 || height < 1) {
        width = viewWidth;
        height = viewHeight;
    }
    float translate[2] = {0.0f, 0.0f};
    const stStereoDraw stereo = StereoDraw(true);
    if (const clSpriteStereo* st = clSpriteStereo::get()) {
        if (st->Use3D()) {
            // A view pass fills its own target; the list keeps its layout coordinates.
            float rate[2] = {1.0f, 0.0f};
            if (st->GetActiveViewSizeRate(rate)) {
                viewWidth = static_cast<int>(static_cast<float>(viewWidth) * rate[0]);
                viewHeight = static_cast<int>(static_cast<float>(viewHeight) * rate[1]);
            }
            if (st->UseSetting()) {
                float tx = 0.0f, ty = 0.0f;
                st->GetActive2DTranslate(&tx, &ty);
                // A translate of 0.1 on a list 1280 wide gives 64 layout units; add multiplies
                // this by each record's own factor.
                translate[0] = tx * 0.5f * static_cast<float>(width);
                translate[1] = ty * 0.5f * static_cast<float>(height);
            }
        }
    }
    if (setViewport) {
        if (layoutView)
            LayoutViewport(0, 0, viewWidth, viewHeight);
        else
            glViewport(0, 0, viewWidth, viewHeight);
    }

    ms->PushAll();
    clMatrix44f ortho;
    CreateOrthoMatrix(&ortho, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -0.1f,
                      100.0f);
    ms->LoadMatrix(MATRIX_PROJECTION, ortho);
    ms->LoadIdentity(MATRIX_VIEW);
    ms->LoadIdentity(MATRIX_MODEL);
    ms->SetRenderMatrix();

    stRenderState s = rs->GetRenderState();
    rs->Push();
    s.texture[0].enable = true;
    s.write.b.is_cull = 0;
    s.write.b.is_alpha_test = 1;
    s.write.shade_model = GL_FLAT;
    s.color.b.is_color_blend = 1;
    s.light.b.is_lighting = 0;
    if (depthPass) {
        // Writes depth alone: the colour masks are off, and GL_ALWAYS accepts each fragment whose
        // alpha is above 0.1. The batches then set the depth test and mask from their own state.
        s.write.alpha_func = GL_GREATER;
        s.write.alpha_clamp = 0.1f;
        s.write.depth_func = GL_ALWAYS;
        s.write.b.is_color_mask_r = s.write.b.is_color_mask_g = s.write.b.is_color_mask_b =
            s.write.b.is_color_mask_a = 0;
        s.write.b.is_depth_mask = 1;
    } else {
        s.write.alpha_func = GL_NOTEQUAL;
        s.write.alpha_clamp = 0.0f;
    }
    rs->SetRenderState(s);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    // glDrawArrays reads whichever arrays are enabled, so leftovers from a caller are switched
    // off.
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    for (auto& b : p.buffers) {
        b->translate[0] = translate[0];
        b->translate[1] = translate[1];
        b->depthPass = depthPass;
        b->stereo = &stereo;
    }
    auto flush = [&p]() {
        // draw ignores an empty buffer. Moving on afterwards means the next batch fills another
        // buffer object, when there is more than one, rather than one the GPU may still be
        // reading.
        p.buffers[p.current]->draw();
        p.current = (p.current + 1) % DRAW_BUFFER_COUNT;
    };
    // Only neighbours are merged, which keeps the sorted order: pictures A, A, B, A make three
    // batches.
    for (int n = p.next[p.drawHead]; n != p.drawHead; n = p.next[n]) {
        const stDrawEntry& rec = p.records[n];
        clDrawBuffer* b = p.buffers[p.current].get();
        if (b->count > 0 && (b->count == b->capacity || !b->sameKey(rec))) {
            // A batch that filled up after a flush is drawn when the next record comes.
            flush();
            b = p.buffers[p.current].get();
            b->state = rec;
            b->add(rec);
            continue;
        }
        if (b->count == 0) b->state = rec;
        b->add(rec);
        if (b->count == b->capacity) flush();
    }
    flush();

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    rs->Pop();
    ms->PopAll();
    if (env->useShader && env->currentShader >= 0) {
        // A program left current would make the next reset turn useShader off, as if a caller had
        // bound its own.
        env->shader[env->currentShader]->unbind();
        env->currentShader = -1;
    }
}
