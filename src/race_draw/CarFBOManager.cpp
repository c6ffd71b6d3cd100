/*
 * Creates the body and wheel buffers up front and lends them by index range: entries 0 to 10 are
 * bodies, 11 to 18 wheels. Both kinds share Lend and Return and differ in the range passed. A
 * wheel must be lent before CreateCompressedWheelFBO will copy it, and the copy goes through main
 * memory into a texture the pool keeps. Texture binds pass through clRenderState's push and pop,
 * so its cached state stays in step with GL.
 */
#include "race_draw/CarFBOManager.h"

#include <vector>

#include "common/Log.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/RenderState.h"

namespace {

constexpr int WHEEL_SIZE = 256;

stFrameBufferObjectParam Param(int size, unsigned format) {
    stFrameBufferObjectParam p{};
    p.width = size;
    p.height = size;
    p.pixel_format = format;
    p.internal_format = format;
    p.wrap_s = GL_CLAMP;
    p.wrap_t = GL_CLAMP;
    p.min_filter = GL_LINEAR_MIPMAP_LINEAR;
    p.mag_filter = GL_LINEAR;
    p.pixel_type = GL_UNSIGNED_BYTE;
    p.depth = false;
    p.double_buffer = false;
    p.mipmap = true;
    p.extra_color_count = 0;
    p.stencil = false;
    p.multisample = false;
    return p;
}

// Built during static initialisation, before main, so Param must make no GL calls.
const stFrameBufferObjectParam BODY_FBO_PARAM = Param(1024, GL_RGB);
const stFrameBufferObjectParam WHEEL_FBO_PARAM = Param(WHEEL_SIZE, GL_RGBA);

// Binds texture on unit 0 through a pushed state (unit state such as the
// environment mode goes through the state's cache too); the caller pops.
void BindUnit0(clRenderState& rs, unsigned texture, int env = -1, float bias = 0.0f) {
    rs.Push();
    stTextureState t = rs.GetTextureState();
    t[0].enable = true;
    t[0].bind_type = GL_TEXTURE_2D;
    t[0].bind_id = static_cast<int>(texture);
    if (env >= 0) {
        t[0].tex_env = env;
        t[0].filter_bias = bias;
    }
    rs.SetTextureState(t);
    rs.Setup();
    // Comes after Setup so that the caller's glTex calls act on unit 0, whichever unit was active
    // before.
    rs.SetActiveTexture(GL_TEXTURE0);
}

unsigned CreateCompressedTexture() {
    clRenderState& rs = *clRenderState::getInstance();
    GLuint name = 0;
    glGenTextures(1, &name);
    BindUnit0(rs, name, GL_DECAL, -2.0f);
    const std::vector<unsigned char> zero(WHEEL_SIZE * WHEEL_SIZE * 3, 0);
    // Allocates level 0 alone; the smaller levels come from glGenerateMipmapEXT when a picture is
    // copied in. A row is 256 * 3 = 768 bytes, a multiple of 4, so GL's default unpack alignment
    // expects no padding.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, WHEEL_SIZE, WHEEL_SIZE, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2.0f);
    // Level 7 is 2 x 2, so the 1 x 1 level is left out of sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 7);  // log2(256) - 1
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, 10.0f);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, -10.0f);
    rs.Pop();
    return name;
}

}  // namespace

struct clCarFBOManager::stPimpl {
    struct stEntry {
        bool inUse = false;
        std::unique_ptr<clFrameBufferObject> buffer;
        // Stays 0 in body entries, which the destructor relies on to skip them.
        unsigned compressed = 0;
    };
    stEntry entries[BODY_COUNT + WHEEL_COUNT];

    clFrameBufferObject* Lend(int first, int count) {
        for (int i = first; i < first + count; ++i) {
            if (!entries[i].inUse) {
                entries[i].inUse = true;
                return entries[i].buffer.get();
            }
        }
        return nullptr;
    }
    // The range keeps a wheel buffer handed to the body release, or the reverse, from matching.
    // Return a buffer once: if it has been lent anew, a second return would free it under its new
    // holder.
    void Return(int first, int count, clFrameBufferObject* fbo) {
        if (!fbo) return;
        for (int i = first; i < first + count; ++i)
            if (entries[i].buffer.get() == fbo) entries[i].inUse = false;
    }
};

clCarFBOManager::clCarFBOManager() : m_pimpl(new stPimpl) {
    for (int i = 0; i < BODY_COUNT; ++i)
        m_pimpl->entries[i].buffer.reset(new clFrameBufferObject(BODY_FBO_PARAM));
    for (int i = BODY_COUNT; i < BODY_COUNT + WHEEL_COUNT; ++i) {
        m_pimpl->entries[i].buffer.reset(new clFrameBufferObject(WHEEL_FBO_PARAM));
        m_pimpl->entries[i].compressed = CreateCompressedTexture();
    }
    int compressed = 0;
    for (const stPimpl::stEntry& e : m_pimpl->entries) compressed += e.compressed != 0;
    nsLog::Info("car", "buffers: %d body, %d wheel, %d compressed", static_cast<int>(BODY_COUNT),
                static_cast<int>(WHEEL_COUNT), compressed);
}

clCarFBOManager::~clCarFBOManager() {
    for (stPimpl::stEntry& e : m_pimpl->entries) {
        if (!e.buffer) continue;
        // The GL context must still be current here, and buffer pointers still lent out dangle
        // afterwards.
        e.buffer.reset();
        if (e.compressed != 0) glDeleteTextures(1, &e.compressed);
        e.compressed = 0;
    }
}

clFrameBufferObject* clCarFBOManager::CreateBodyFBO() { return m_pimpl->Lend(0, BODY_COUNT); }
clFrameBufferObject* clCarFBOManager::CreateWheelFBO() { return m_pimpl->Lend(BODY_COUNT, WHEEL_COUNT); }
void clCarFBOManager::ReleaseBodyFBO(clFrameBufferObject* fbo) { m_pimpl->Return(0, BODY_COUNT, fbo); }
void clCarFBOManager::ReleaseWheelFBO(clFrameBufferObject* fbo) {
    m_pimpl->Return(BODY_COUNT, WHEEL_COUNT, fbo);
}
unsigned clCarFBOManager::CreateCompressedBodyFBO(clFrameBufferObject*) { return 0; }

unsigned clCarFBOManager::CreateCompressedWheelFBO(clFrameBufferObject* fbo) {
    if (!fbo) return 0;
    stPimpl::stEntry* entry = nullptr;
    for (int i = BODY_COUNT; i < BODY_COUNT + WHEEL_COUNT; ++i)
        if (m_pimpl->entries[i].inUse && m_pimpl->entries[i].buffer.get() == fbo)
            entry = &m_pimpl->entries[i];
    if (!entry) return 0;
    // The alpha is not copied: the compressed wheel is opaque.
    std::vector<unsigned char> pixels(WHEEL_SIZE * WHEEL_SIZE * 3);
    // Bound so that glReadPixels reads this buffer. Pack alignment 1 keeps rows tight, matching
    // the vector's 3 bytes a pixel, 196608 in all.
    fbo->bind(false);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WHEEL_SIZE, WHEEL_SIZE, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    fbo->unbind();
    clRenderState& rs = *clRenderState::getInstance();
    BindUnit0(rs, entry->compressed);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WHEEL_SIZE, WHEEL_SIZE, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmapEXT(GL_TEXTURE_2D);
    rs.Pop();
    // The pool keeps ownership: the caller must not delete the texture, and the next copy from
    // this buffer overwrites its picture.
    return entry->compressed;
}
