/*
 * Keeps 15 RGB images both as pixel copies in memory and as GL textures, and falls back to a
 * placeholder when a caller has no usable data. The calls that take an image id turn it into a
 * slot through SlotOf, which resolves the own-photo id first. After construction pixels change
 * through SetBuffer, which Clear and ClearAll also use: it copies them into the slot's buffer,
 * then uploads that buffer between a push and a pop of the render state. The own-entry callback is
 * shared by all instances.
 */
#include "common/PixcamImageResourceManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/GL.h"
#include "graphics/RenderState.h"

// The header's extern declarations give these constants external linkage. One photo is 120 * 3 *
// 160 = 57600 bytes.
const int PIXCAM_SIZE_W = 120;
const int PIXCAM_SIZE_H = 160;
const int PIXCAM_BUFFER_SIZE = PIXCAM_SIZE_W * 3 * PIXCAM_SIZE_H;

namespace {

clPixcamImageResourceManager::tdOwnEntrySource s_ownEntry = nullptr;

const char kNoDataFile[] = "data/other/pixcam_nodata.bin";

// The own photo is the slot of this cabinet's race entry; without a game
// object (start-up) that is entry 0.
int Resolve(int id) {
    if (id != clPixcamImageResourceManager::FIRST_ID) return id;
    return clPixcamImageResourceManager::FIRST_ID + 1 + (s_ownEntry ? s_ownEntry() : 0);
}

// With the own entry at 3, id 2326 resolves to 2330 and so to slot 4; id 2340 is slot 14. The -1
// covers an id out of range as well as an own entry too large for the table.
int SlotOf(int id) {
    const int slot = Resolve(id) - clPixcamImageResourceManager::FIRST_ID;
    return slot >= 0 && slot < clPixcamImageResourceManager::SLOT_COUNT ? slot : -1;
}

// Binds `texture` on unit 0 through the render state, inside a push.
void BindForUpload(unsigned texture) {
    clRenderState* rs = clRenderState::getInstance();
    stTextureState ts = rs->GetTextureState();
    // This push is left open: the caller must call Pop once its upload is done.
    rs->Push();
    ts[0].enable = true;
    ts[0].bind_type = GL_TEXTURE_2D;
    ts[0].bind_id = static_cast<int>(texture);
    rs->SetTextureState(ts);
    rs->Setup();
    rs->SetActiveTexture(GL_TEXTURE0);
    // The cache skips a bind it believes done; code that bound behind its
    // back would otherwise receive the photo.
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

void clPixcamImageResourceManager::SetOwnEntrySource(tdOwnEntrySource source) { s_ownEntry = source; }

struct clPixcamImageResourceManager::stPimpl {
    GLuint textureName[SLOT_COUNT] = {};
    std::vector<unsigned char> buffer[SLOT_COUNT];
    std::vector<unsigned char> nodataBuffer;
};

clPixcamImageResourceManager::clPixcamImageResourceManager() : m_p(new stPimpl) {
    clRenderState* rs = clRenderState::getInstance();
    stTextureState ts = rs->GetTextureState();
    rs->Push();
    ts[0].enable = true;
    ts[0].bind_type = GL_TEXTURE_2D;
    rs->SetTextureState(ts);
    rs->Setup();
    rs->SetActiveTexture(GL_TEXTURE0);
    const std::vector<unsigned char> zero(PIXCAM_BUFFER_SIZE, 0);
    glGenTextures(SLOT_COUNT, m_p->textureName);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        glBindTexture(GL_TEXTURE_2D, m_p->textureName[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, PIXCAM_SIZE_W, PIXCAM_SIZE_H, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     zero.data());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        // Only level 0 is supplied, and GL's default minifying filter needs mipmaps; without this
        // setting the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_p->buffer[i] = zero;
    }
    // The render state's cache still names what it bound; put that back in GL.
    glBindTexture(GL_TEXTURE_2D, 0);
    rs->Pop();

    // Brought to full size before the file is read, because SetBuffer copies 57600 bytes from it;
    // with no file the placeholder stays black.
    m_p->nodataBuffer.assign(PIXCAM_BUFFER_SIZE, 0);
    if (std::FILE* f = std::fopen(kNoDataFile, "rb")) {
        // A short file leaves the rest of the placeholder black.
        const size_t got = std::fread(m_p->nodataBuffer.data(), 1, PIXCAM_BUFFER_SIZE, f);
        if (got == 0) m_p->nodataBuffer.assign(PIXCAM_BUFFER_SIZE, 0);
        std::fclose(f);
    }
    for (int id = FIRST_ID; id < FIRST_ID + SLOT_COUNT - 1; ++id)
        SetBuffer(id, m_p->nodataBuffer.data(), PIXCAM_BUFFER_SIZE);
}

clPixcamImageResourceManager::~clPixcamImageResourceManager() {
    glDeleteTextures(SLOT_COUNT, m_p->textureName);
    for (GLuint& t : m_p->textureName) t = 0;
}

bool clPixcamImageResourceManager::SetBuffer(int id, const unsigned char* data, int length) {
    const int slot = SlotOf(id);
    if (slot < 0) return false;
    if (!data || length < PIXCAM_BUFFER_SIZE) {
        // The placeholder buffer passes both tests, so this nested call goes one level deep. The
        // caller still gets false, although the slot has been updated.
        SetBuffer(FIRST_ID + slot, m_p->nodataBuffer.data(), PIXCAM_BUFFER_SIZE);
        return false;
    }
    std::vector<unsigned char>& buf = m_p->buffer[slot];
    // Passing the slot's own buffer just uploads it again; memcpy must not be given the same
    // memory twice.
    if (data != buf.data()) std::memcpy(buf.data(), data, PIXCAM_BUFFER_SIZE);
    BindForUpload(m_p->textureName[slot]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, PIXCAM_SIZE_W, PIXCAM_SIZE_H, GL_RGB, GL_UNSIGNED_BYTE,
                    buf.data());
    clRenderState::getInstance()->Pop();
    return true;
}

bool clPixcamImageResourceManager::GetBuffer(int id, unsigned char* out, int length) const {
    const int slot = SlotOf(id);
    if (slot < 0 || !out) return false;
    // Copies at most one photo. A zero or negative length copies nothing and still returns true.
    const int n = length < PIXCAM_BUFFER_SIZE ? length : PIXCAM_BUFFER_SIZE;
    if (n > 0) std::memcpy(out, m_p->buffer[slot].data(), n);
    return true;
}

// For id 2326 the handle follows the own entry, so one kept from before that entry changed names
// the earlier slot's texture.
int clPixcamImageResourceManager::GetTextureHandle(int id) const {
    const int slot = SlotOf(id);
    return slot < 0 ? -1 : static_cast<int>(m_p->textureName[slot]);
}

bool clPixcamImageResourceManager::Clear(int id) {
    return SetBuffer(id, m_p->nodataBuffer.data(), PIXCAM_BUFFER_SIZE);
}

bool clPixcamImageResourceManager::ClearAll() {
    bool result = false;
    for (int id = FIRST_ID; id < FIRST_ID + SLOT_COUNT; ++id) result = Clear(id);
    return result;
}
