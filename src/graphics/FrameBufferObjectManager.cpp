/*
 * Keeps the parameter table of the shared render targets and builds one target from each entry.
 * Size overrides go through the getter and setter of the table, which refuse once the manager
 * instance exists, because the targets are already built from it. Start-up therefore has to
 * override first and create the manager afterwards. From then on a target's id is its position in
 * both the table and the list.
 */
#include "graphics/FrameBufferObjectManager.h"

#include <cstdio>
#include <stdexcept>

#include "graphics/GL.h"

namespace {
// Sizes from the screen globals' built-in 640 x 480 until start-up overrides them.
constexpr int W = 640, H = 480;

// Uses one format as both pixel and internal format, and gives all entries clamped wrapping, byte
// pixels, no extra colours and no stencil.
stFrameBufferObjectParam Entry(int w, int h, GLenum format, GLenum minFilter, GLenum magFilter, bool depth,
                               bool doubleBuffer, bool mipmap = false, bool multisample = false) {
    return stFrameBufferObjectParam{w,         h,         format,           format, GL_CLAMP,     GL_CLAMP,
                                    minFilter, magFilter, GL_UNSIGNED_BYTE, depth,  doubleBuffer, mipmap,
                                    0,         false,     multisample};
}
const GLenum L = GL_LINEAR, N = GL_NEAREST;
}  // namespace

// The order must match emFrameBufferID, as the id is the index. The flags after the filters are
// depth, double buffer, mipmap and multisample; the entry with a mipmap minifying filter is also
// the one that asks for mipmaps.
stFrameBufferObjectParam FBOParam[FBO_MAX] = {
    Entry(W, H, GL_RGB, N, N, false, true),
    Entry(W, H, GL_RGB, L, L, true, true),
    Entry(W, H, GL_RGB, L, L, true, false, false, true),
    Entry(W, H, GL_RGB, L, L, false, false),
    Entry(680, 384, GL_RGBA, L, L, true, false),
    Entry(680, 384, GL_RGBA, L, L, true, false),
    Entry(680, 384, GL_RGBA, L, L, false, false),
    Entry(W / 2, H / 2, GL_RGBA, L, L, false, true),
    Entry(512, 256, GL_RGB, L, L, true, false),
    Entry(128, 64, GL_RGB, L, L, false, true),
    Entry(128, 64, GL_RGB, GL_LINEAR_MIPMAP_LINEAR, L, false, true, true),
    Entry(W, H, GL_RGBA, L, L, true, false),
    Entry(W, H, GL_RGBA, L, L, false, false),
    Entry(W / 2, H / 2, GL_RGBA, L, L, false, true),
    Entry(W, H, GL_RGBA, L, L, true, false, false, true),
    Entry(512, 512, GL_RGB, L, L, false, false),
    Entry(512, 512, GL_RGB, L, L, false, false),
};

bool SetFramBufferObjectParam(emFrameBufferID id, const stFrameBufferObjectParam& param) {
    // A change now would leave the table disagreeing with the targets already built from it.
    if (clFrameBufferObjectManager::getInstance()) return false;
    if (id < 0 || id >= FBO_MAX) return false;  // would write outside the table
    FBOParam[id] = param;
    return true;
}

// The pointer leads into the table itself, so writing through it changes the entry directly.
stFrameBufferObjectParam* GetFramBufferObjectParam(emFrameBufferID id) {
    if (clFrameBufferObjectManager::getInstance() || id < 0 || id >= FBO_MAX) return nullptr;
    return &FBOParam[id];
}

// Overrides size, stencil and multisampling of eight targets and returns how many were stored. The
// other entries keep their built-in values.
int ApplyFrameBufferObjectOverrides(int screenW, int screenH, int renderW, int renderH, bool renderStencil,
                                    int fsaa) {
    struct stRow {
        int id, w, h;
        bool stencil, multisample;
    };
    const stRow rows[8] = {
        {FBO_MAIN_SCREEN, screenW, screenH, false, false},
        {FBO_RACE_RENDER, renderW, renderH, renderStencil, false},
        {FBO_RACE_SMALL, 2, 2, false, false},
        {FBO_RACE_SUB, renderW, renderH, false, false},
        {FBO_MENU_MODEL, screenW, screenH, false, false},
        {FBO_MENU_BLUR, screenW, screenH, false, false},
        {FBO_MENU_BLUR_HALF, screenW / 2, screenH / 2, false, false},
        {FBO_MENU_MODEL_MS, screenW, screenH, false, fsaa > 0},
    };
    int applied = 0;
    for (const stRow& r : rows) {
        const emFrameBufferID id = static_cast<emFrameBufferID>(r.id);
        const stFrameBufferObjectParam* cur = GetFramBufferObjectParam(id);
        // A zero size skips its row alone: a screen width of 1 halves to 0 and drops only the
        // half-size blur target. Once the manager exists cur is null for each row, and the result
        // is 0.
        if (r.w == 0 || r.h == 0 || !cur) {
            std::printf("render target %d: size override %dx%d skipped\n", r.id, r.w, r.h);
            continue;
        }
        // Starts from the table entry, so formats, filters, depth and double buffering survive.
        // The two flags are replaced even where the table had set them: FBO_RACE_SMALL loses its
        // multisampling here.
        stFrameBufferObjectParam p = *cur;
        p.width = r.w;
        p.height = r.h;
        p.stencil = r.stencil;
        p.multisample = r.multisample;
        if (SetFramBufferObjectParam(id, p)) ++applied;
    }
    return applied;
}

clFrameBufferObjectManager::clFrameBufferObjectManager() {
    m_targets.reserve(FBO_MAX);
    for (int id = 0; id < FBO_MAX; ++id) {
        // Creates GL objects at once, so a context must be current. Pushing in id order is what
        // lets get use the id as an index.
        m_targets.push_back(new clFrameBufferObject(FBOParam[id]));
        m_targets.back()->setId(id);
    }
}

clFrameBufferObjectManager::~clFrameBufferObjectManager() {
    // The list owns its targets. Their GL names go with them, so views made from an id must not be
    // used after this.
    for (clFrameBufferObject* t : m_targets) delete t;
    m_targets.clear();
}

clFrameBufferObject* clFrameBufferObjectManager::get(emFrameBufferID id) const {
    // A negative id turns into a huge index and is refused as well.
    return m_targets.at(static_cast<size_t>(id));  // bounds-tested: throws std::out_of_range
}
