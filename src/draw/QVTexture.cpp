/*
 * Loads DDS pictures into GL textures and shares them through one reference-counted table of
 * slots. An acquire looks for the file name among the used slots; on a miss it takes a free slot
 * and loads the picture from the file cache, from memory or from disk. These loads meet in
 * loadTextureData, which fills the slot and uploads the picture. The release that brings refCount
 * to 0 deletes the GL texture. The image manager works on the same slots through an adapter.
 * qvCreateTextureControler must run first, and loading, final releases and teardown need a current
 * GL context.
 */
#include "draw/QVTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/FileCacheManager.h"
#include "common/ImageTextures.h"
#include "draw/DrawFileCache.h"
#include "draw/DrawHost.h"
#include "draw/KITexDDS.h"
#include "graphics/GL.h"
#include "graphics/RenderState.h"

clQVTEXCTRL* qv_control_texture = nullptr;

namespace {

// Says only that the index may be used on the table, not that the slot is in use; callers still
// test refCount.
bool ValidSlot(int slot) { return qv_control_texture && slot >= 0 && slot < clQVTEXCTRL::SLOT_COUNT; }

// Cuts the text to NAME_SIZE - 1 characters plus the terminator, and stores an empty string for
// null.
void CopyName(char* dst, const char* src) {
    std::snprintf(dst, clQVTEXCTRL::NAME_SIZE, "%s", src ? src : "");
}

// Forgets the GL name without deleting it, so a live texture must be deleted before this call or
// it leaks.
void ClearSlot(clQVTEXCTRL& s) {
    s.name[0] = '\0';
    s.path[0] = '\0';
    s.glTexture = 0;
    s.refCount = 0;
    s.pixels = nullptr;
    s.width = s.height = 0;
    s.alphaCutout = 0;
    s.cubeMap = 0;
    s.placeholder = 0;
}

// A long texture load keeps coins, sound and the link served.
void KeepSystemsServed() {
    if (clDrawKeepAlive* app = clDrawKeepAlive::get()) app->SyncSystems();
}

// Binds the new texture on unit 0 through the render state (when there is
// one), with the unit's environment mode and LOD bias; returns with the
// state pushed, to be popped after the upload.
void BindForUpload(int target, unsigned texture, bool decal, float lodBias) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) {
        KeepSystemsServed();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, decal ? GL_DECAL : GL_MODULATE);
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, lodBias);
        return;
    }
    // The state is fetched before Push and edited as a local, so the new binding is set only on
    // the pushed level and Pop brings back the caller's.
    stTextureState ts = rs->GetTextureState();
    KeepSystemsServed();
    rs->Push();
    ts[0].enable = true;
    ts[0].bind_type = target;
    ts[0].bind_id = static_cast<int>(texture);
    ts[0].tex_env = decal ? GL_DECAL : GL_MODULATE;
    ts[0].filter_bias = lodBias;
    rs->SetTextureState(ts);
    rs->Setup();
    // The glTexImage and glTexParameter calls that follow act on the active unit, so unit 0 has to
    // be current when this returns.
    rs->SetActiveTexture(GL_TEXTURE0);
}

// Pops only when a render state exists, which mirrors BindForUpload: its path without one pushes
// nothing. The render state must therefore not appear or vanish between the two calls.
void EndUpload() {
    if (clRenderState* rs = clRenderState::getInstance()) rs->Pop();
}

// The extension string is searched once and the answer kept for the life of the process, so the
// first call must come with a GL context current.
bool HasAnisotropy() {
    static const bool s_has = [] {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return ext && std::strstr(ext, "GL_EXT_texture_filter_anisotropic") != nullptr;
    }();
    return s_has;
}

// Expects a format already checked against FORMAT_COUNT, since it indexes ColorDataList directly.
void UploadLevels(const clKITEXDDS& dds) {
    const clKITEXDDS::stColorData& f = clKITEXDDS::ColorDataList[dds.format];
    const int faces = dds.cubeMap ? 6 : 1;
    const unsigned faceBytes = dds.faceBytes();
    const char* pixels = dds.data + clKITEXDDS::HEADER_SIZE;
    // Each face holds its whole mip chain; faces follow one another.
    unsigned p = 0;
    for (int level = 0; level < dds.levelCount(); ++level) {
        // A side never drops below 1: an 8x2 picture has a level 2 of 2x1, as 2 >> 2 would give 0.
        const int w = std::max(dds.width >> level, 1), h = std::max(dds.height >> level, 1);
        const unsigned bytes = dds.levelBytes(level);
        for (int face = 0; face < faces; ++face) {
            const GLenum target = dds.cubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
            // p is the level's offset within one face, and the same offset holds in each face.
            // With faceBytes 1000 and p 800, face 2 is read at 2800.
            const char* src = pixels + p + static_cast<size_t>(face) * faceBytes;
            if (f.compressed)
                glCompressedTexImage2D(target, level, f.internalFormat, w, h, 0, bytes, src);
            else
                glTexImage2D(target, level, f.internalFormat, w, h, 0, f.externalFormat, f.type, src);
        }
        // Compressed levels start on 4-byte boundaries, so 10 bytes would advance p by 12 while 16
        // stay 16. Uncompressed levels are packed without gaps.
        p += f.compressed ? (bytes + 3u) & ~3u : bytes;
    }
}

}  // namespace

// Reads the file into the shared buffer sm_Pool, so each load from disk overwrites the bytes of
// the one before. When reading fails, getPic_ is not called and loadTextureData is still run, to
// fill the slot with the placeholder.
int clQVTEXCTRL::loadTexture(const char* filePath, const char* key, int slot, bool flag, bool decal,
                             int wrap) {
    char name[NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", filePath ? filePath : "");
    clKITEXDDS dds;
    // Anything that cannot be read whole into the read buffer gets the placeholder.
    if (FILE* f = std::fopen(name, "rb")) {
        if (std::fseek(f, 0, SEEK_END) == 0) {
            const long n = std::ftell(f);
            // The test n > 0 turns away an empty file as well as the -1 that ftell gives on
            // failure.
            if (n > 0 && static_cast<unsigned long>(n) <= clKITEXDDS::POOL_SIZE &&
                std::fseek(f, 0, SEEK_SET) == 0 &&
                std::fread(clKITEXDDS::sm_Pool, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n))
                dds.getPic_(clKITEXDDS::sm_Pool, static_cast<unsigned>(n));
        }
        std::fclose(f);
    }
    return loadTextureData(dds, filePath, key, slot, flag, decal, wrap);
}

// The picture is uploaded before this returns, so the buffer has to stay valid for the length of
// the call.
int clQVTEXCTRL::loadTextureFromMemory(const char* buffer, unsigned size, const char* filePath,
                                       const char* key, int slot, bool flag, bool decal, int wrap) {
    clKITEXDDS dds;
    dds.getPic_(buffer, size);
    return loadTextureData(dds, filePath, key, slot, flag, decal, wrap);
}

int clQVTEXCTRL::loadTextureData(const clKITEXDDS& dds, const char* filePath, const char* key, int slot, bool,
                                 bool decal, int wrap) {
    if (slot < 0 || slot >= SLOT_COUNT) return 1;
    clQVTEXCTRL& s = this[slot];
    const bool placeholder = dds.data == nullptr;
    // UploadLevels would index ColorDataList out of range with such a format, so the process ends
    // here, before the slot is changed.
    if (!placeholder && (dds.format < 0 || dds.format >= clKITEXDDS::FORMAT_COUNT)) std::exit(-1);

    s.width = placeholder ? 1 : dds.width;
    s.height = placeholder ? 1 : dds.height;
    s.pixels = placeholder ? nullptr : dds.data + clKITEXDDS::HEADER_SIZE;
    s.alphaCutout = placeholder ? 0 : dds.alphaCutout;
    s.cubeMap = placeholder ? 0 : dds.cubeMap;
    s.placeholder = placeholder ? 1 : 0;
    CopyName(s.name, key);
    CopyName(s.path, filePath);
    // The slot is expected to be free, with a count of 0, so that this makes exactly one
    // reference.
    ++s.refCount;
    // A file name containing _NEAREST asks for unfiltered texels. The test reads the slot's copy,
    // so the name must be stored first.
    const bool nearest = std::strstr(s.name, "_NEAREST") != nullptr;

    // Rows are packed without padding. With GL's default alignment of 4, a 9-byte row would be
    // read as 12 bytes and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    s.glTexture = tex;
    const int target = s.cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    const int levels = placeholder ? 1 : dds.mipCount;
    const bool mipmapped = levels > 1;
    // A bias of -2 makes mipmapped 2D textures sample two levels sharper than GL would choose;
    // cube maps and single-level textures get none.
    BindForUpload(target, tex, decal, mipmapped && !s.cubeMap ? -2.0f : 0.0f);

    if (placeholder) {
        // Under GL_MODULATE white leaves the incoming colour unchanged, so an object with a
        // missing texture still shows its own colour.
        const unsigned char white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    } else {
        UploadLevels(dds);
    }

    if (mipmapped) {
        if (HasAnisotropy()) glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2.0f);
        // The chain may stop before 1x1. Without this limit GL would treat such a texture as
        // incomplete; 5 levels give a maximum level of 4.
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameterf(target, GL_TEXTURE_MAX_LOD, 10.0f);
        glTexParameterf(target, GL_TEXTURE_MIN_LOD, -10.0f);
    } else {
        // GL's default minifying filter expects mipmaps, so a single-level texture must be given a
        // plain filter to be complete.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    }
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    // The caller's wrap mode applies to 2D textures only.
    const int w = s.cubeMap ? GL_REPEAT : wrap;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);

    // The pointer led into dds.data, which the slot does not own, so it is dropped once the upload
    // is done.
    s.pixels = nullptr;
    EndUpload();
    return 1;
}

// Walks the table from this, so it must be called on the first slot. An existing file is
// overwritten.
bool clQVTEXCTRL::dumpFile(const char* file) const {
    FILE* f = file ? std::fopen(file, "w") : nullptr;
    if (!f) return false;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (this[i].refCount > 0) std::fprintf(f, "%s\n", this[i].path);
    // Buffered text may reach the disk only on closing, so the result of fclose decides whether
    // the write succeeded.
    return std::fclose(f) == 0;
}

// Since a hit counts as a use, even a caller that only wanted to look must release the slot again.
int clQVTEXCTRL::findTexture(const char* key) {
    if (!qv_control_texture || !key) return -1;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        clQVTEXCTRL& s = qv_control_texture[i];
        // A free slot has an empty name, so the refCount test keeps an empty key from matching it.
        if (s.refCount > 0 && std::strcmp(s.name, key) == 0) {
            ++s.refCount;
            return i;
        }
    }
    return -1;
}

// Does not reserve the slot: until a load raises its refCount, a second call returns the same one.
// Without a table the result is SLOT_COUNT too, so callers need one check.
int clQVTEXCTRL::findFreeSlot() {
    if (!qv_control_texture) return SLOT_COUNT;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (qv_control_texture[i].refCount < 1) return i;
    return SLOT_COUNT;
}

// Returns a pointer into path, valid only as long as path is: "tex/car/body.dds" gives "body.dds",
// and "tex/" gives an empty key.
const char* clQVTEXCTRL::keyOf(const char* path) {
    if (!path) return "";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The directory plays no part in sharing: after "a/x.dds", a request for "b/x.dds" gets the first
// picture. A hit also keeps the wrap and decal of the first load, whatever is passed here.
int clQVTEXCTRL::acquireTexture(const char* path, int wrap, bool decal) {
    if (!qv_control_texture || !path) return -1;
    const char* key = keyOf(path);
    int slot = findTexture(key);
    if (slot >= 0) return slot;
    slot = findFreeSlot();
    if (slot >= SLOT_COUNT) return -1;
    char* bytes = nullptr;
    unsigned size = 0;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (cache && cache->isLoad(path) && cache->getData(path, &bytes, &size) && bytes)
        qv_control_texture->loadTextureFromMemory(bytes, size, path, key, slot, true, decal, wrap);
    else {
        clFileCacheManager::noteMiss(path);
        qv_control_texture->loadTexture(path, key, slot, true, decal, wrap);
    }
    return slot;
}

// On a hit the data is ignored and the slot keeps its picture; null data means the file is read
// from path.
int clQVTEXCTRL::acquireTextureFromMemory(const char* path, const char* data, unsigned size, int wrap) {
    if (!qv_control_texture || !path) return -1;
    const char* key = keyOf(path);
    int slot = findTexture(key);
    if (slot >= 0) return slot;
    slot = findFreeSlot();
    if (slot >= SLOT_COUNT) return -1;
    if (data)
        qv_control_texture->loadTextureFromMemory(data, size, path, key, slot, true, false, wrap);
    else
        qv_control_texture->loadTexture(path, key, slot, true, false, wrap);
    return slot;
}

// GL never hands out the name 0, so 0 marks a slot without a texture and becomes -1 here.
int clQVTEXCTRL::getTexture(int slot) {
    if (!ValidSlot(slot)) return -1;
    const clQVTEXCTRL& s = qv_control_texture[slot];
    return (s.refCount < 1 || s.glTexture == 0) ? -1 : static_cast<int>(s.glTexture);
}

int clQVTEXCTRL::isAlphaCutout(int slot) {
    if (!ValidSlot(slot)) return 0;
    const clQVTEXCTRL& s = qv_control_texture[slot];
    return (s.glTexture == 0 || s.refCount < 1) ? 0 : s.alphaCutout;
}

int clQVTEXCTRL::isCubeMap(int slot) {
    if (!ValidSlot(slot)) return 0;
    const clQVTEXCTRL& s = qv_control_texture[slot];
    return (s.glTexture == 0 || s.refCount < 1) ? 0 : s.cubeMap;
}

int clQVTEXCTRL::isLoaded(int slot) {
    if (!ValidSlot(slot)) return 0;
    const clQVTEXCTRL& s = qv_control_texture[slot];
    return (s.glTexture == 0 || s.refCount < 1 || s.placeholder) ? 0 : 1;
}

void clQVTEXCTRL::releaseTexture(int slot) {
    if (!ValidSlot(slot)) return;
    clQVTEXCTRL& s = qv_control_texture[slot];
    // A surplus release of a free slot stops here, so the count cannot go below 0.
    if (s.refCount < 1 || s.glTexture == 0) return;
    if (--s.refCount > 0) return;
    GLuint tex = s.glTexture;
    glDeleteTextures(1, &tex);
    ClearSlot(s);
}

namespace {

// The table as the image manager (one layer down) sees it.
class clQVImageTextures : public clImageTextures {
public:
    // The adapter uses the table without a null check, because it is installed only while the
    // table exists. A hit takes a reference.
    int share(const char* name) override {
        char base[clQVTEXCTRL::NAME_SIZE];
        // Names are stored cut to NAME_SIZE, so the search name is cut the same way; otherwise a
        // 300-character name would never match its own slot.
        std::snprintf(base, sizeof base, "%s", name ? name : "");
        for (int s = 0; s < clQVTEXCTRL::SLOT_COUNT; ++s) {
            clQVTEXCTRL& t = qv_control_texture[s];
            if (t.refCount > 0 && std::strcmp(t.name, base) == 0) {
                ++t.refCount;
                return s;
            }
        }
        return -1;
    }
    // Does not look for the name itself: loading one name twice fills two slots, so share has to
    // be tried first.
    int load(const char* path, const char* name, const char* data, unsigned size) override {
        char base[clQVTEXCTRL::NAME_SIZE];
        std::snprintf(base, sizeof base, "%s", name ? name : "");
        int slot = -1;
        for (int s = 0; s < clQVTEXCTRL::SLOT_COUNT && slot < 0; ++s)
            if (qv_control_texture[s].refCount <= 0) slot = s;
        if (slot < 0) return -1;
        if (data)
            qv_control_texture[0].loadTextureFromMemory(data, size, path, base, slot, false, false,
                                                        GL_CLAMP_TO_EDGE);
        else
            qv_control_texture[0].loadTexture(path, base, slot, false, false, GL_CLAMP_TO_EDGE);
        return slot;
    }
    // Size and flags stay behind in the freed slot, which does no harm as the next load sets them
    // all again.
    void release(int slot) override {
        if (slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) return;
        clQVTEXCTRL& t = qv_control_texture[slot];
        if (t.refCount <= 0 || t.glTexture == 0) return;
        if (--t.refCount > 0) return;
        glDeleteTextures(1, &t.glTexture);
        t.glTexture = 0;
        std::memset(t.name, 0, sizeof t.name);
        std::memset(t.path, 0, sizeof t.path);
        t.pixels = nullptr;
    }
    // Answers 0 for no texture, GL's unbound name, where getTexture answers -1.
    unsigned texture(int slot) const override {
        if (slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) return 0;
        const clQVTEXCTRL& t = qv_control_texture[slot];
        return t.refCount > 0 ? t.glTexture : 0;
    }
};

clQVImageTextures g_imageTextures;

}  // namespace

int qvCreateTextureControler() {
    if (qv_control_texture) return 0;
    qv_control_texture = new clQVTEXCTRL[clQVTEXCTRL::SLOT_COUNT];
    // The array comes from new with its fields unset, and a stray refCount would make a free slot
    // look used.
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) ClearSlot(qv_control_texture[i]);
    nsDrawFileCache::InstallTextureConverter();
    // Installed last, when the slots are ready to be searched.
    clImageTextures::set(&g_imageTextures);
    return 1;
}

// Deletes textures still referenced, whatever their counts. The image manager and the converter
// are detached first, so neither is left installed over a deleted table.
int qvDestoryTextureControler() {
    if (!qv_control_texture) return 0;
    clImageTextures::set(nullptr);
    nsDrawFileCache::RemoveTextureConverter();
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) {
        clQVTEXCTRL& s = qv_control_texture[i];
        if (s.refCount > 0 && s.glTexture) {
            GLuint tex = s.glTexture;
            glDeleteTextures(1, &tex);
        }
        s.pixels = nullptr;
    }
    delete[] qv_control_texture;
    qv_control_texture = nullptr;
    return 1;
}
