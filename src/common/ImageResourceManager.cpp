/*
 * Keeps one counted record per row of the image table and ties it to a slot of the shared texture
 * table. The first load() of an id looks for a slot with the same base name, then for the file's
 * bytes in the file cache, and last leaves the reading to the texture table. Later loads only
 * count, and free() gives the slot back when the count is used up. Ids from PHOTO_FIRST_ID up
 * bypass the slots: their handles and buffers come from the pixcam manager.
 */
#include "common/ImageResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/FileCacheManager.h"
#include "common/ImageTextures.h"
#include "common/PixcamImageResourceManager.h"

struct clImageResourceManager::stPimpl {
    // Not copied: the table must outlive this object, and a path changed in it counts from the
    // next load.
    const stFileData* fileData;
    // The index is the image id; entry 0 exists but no valid id reaches it.
    std::vector<clFileCtrl> fileCtrlList;
    std::unique_ptr<clPixcamImageResourceManager> pixcamManager;
};

namespace {

void ReleaseSlot(int slot) {
    if (clImageTextures* t = clImageTextures::get()) t->release(slot);
}

}  // namespace

clImageResourceManager* clImageResourceManager::create(const stFileData* table, int count) {
    if (clImageResourceManager* m = getInstance()) return m;
    return new clImageResourceManager(table, count);
}

clImageResourceManager::clImageResourceManager(const stFileData* table, int count) : m_p(new stPimpl) {
    m_p->fileData = table;
    m_p->pixcamManager.reset(new clPixcamImageResourceManager);
    m_p->fileCtrlList.assign(count > 0 ? count : 0, clFileCtrl());
    // Ids 2326 to 2340 start as loaded, so isLive() holds for them without a load(); free() turns
    // them away.
    for (int id = PHOTO_FIRST_ID; id < count && id < PHOTO_FIRST_ID + 15; ++id) {
        m_p->fileCtrlList[id].state = 2;
        m_p->fileCtrlList[id].refCount = 99;
    }
}

// The first pass drops one reference of each id from 2325 down; the second clears what is still
// held, whatever its count. With three holders the first pass leaves 2 and the second releases the
// slot. The slot is released once per id, since load() took only one texture reference for all
// holders.
clImageResourceManager::~clImageResourceManager() {
    std::vector<clFileCtrl>& list = m_p->fileCtrlList;
    const int below = std::min<int>(PHOTO_FIRST_ID, static_cast<int>(list.size()));
    for (int id = below - 1; id >= 1; --id) {
        clFileCtrl& c = list[id];
        if (c.refCount > 0 && --c.refCount == 0 && c.state == 2) {
            ReleaseSlot(c.textureIndex);
            c = clFileCtrl();
        }
    }
    for (int id = 0; id < static_cast<int>(list.size()); ++id) {
        clFileCtrl& c = list[id];
        if (c.refCount > 0 && c.state == 2) {
            if (id < PHOTO_FIRST_ID) ReleaseSlot(c.textureIndex);
            c = clFileCtrl();
        }
    }
    m_p->pixcamManager.reset();
}

bool clImageResourceManager::chkValidedFileID(int id) const {
    return id > 0 && id < static_cast<int>(m_p->fileCtrlList.size());
}

int clImageResourceManager::getFileCount() const { return static_cast<int>(m_p->fileCtrlList.size()); }

const clImageResourceManager::stFileData* clImageResourceManager::getFileData(int id) const {
    return chkValidedFileID(id) ? &m_p->fileData[id] : nullptr;
}

bool clImageResourceManager::load(int id, bool) {
    if (!chkValidedFileID(id)) return false;
    clFileCtrl& c = m_p->fileCtrlList[id];
    if (c.refCount >= 1) {
        ++c.refCount;
        return true;
    }
    // Set before a texture is sought: an id without one still counts as loaded, and textureIndex
    // stays -1.
    c.state = 2;
    c.refCount = 1;
    c.textureIndex = -1;
    clImageTextures* textures = clImageTextures::get();
    if (!textures) return true;
    const char* path = m_p->fileData[id].fileName ? m_p->fileData[id].fileName : "";
    // The base name is the sharing key, so a/x.png and b/x.png both ask for x.png.
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const int shared = textures->share(base);
    if (shared >= 0) {
        c.textureIndex = shared;
        return true;
    }
    char* data = nullptr;
    unsigned size = 0;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!(cache && cache->isLoad(path) && cache->getData(path, &data, &size) && data)) {
        // Null data tells the texture table to read the file at the path itself.
        data = nullptr;
        size = 0;
        clFileCacheManager::noteMiss(path);
    }
    const int slot = textures->load(path, base, data, size);
    if (slot < 0) return true;  // loaded, but without a texture
    c.textureIndex = slot;
    return true;
}

// With oneReference a count of 3 becomes 2 and the picture stays; without it the slot is released
// at once, whoever else still holds the id.
void clImageResourceManager::free(int id, bool oneReference) {
    if (!chkValidedFileID(id) || id >= PHOTO_FIRST_ID) return;
    clFileCtrl& c = m_p->fileCtrlList[id];
    if (c.refCount <= 0) return;
    if (oneReference && --c.refCount > 0) return;
    if (c.state != 2) return;
    ReleaseSlot(c.textureIndex);
    c = clFileCtrl();
}

void clImageResourceManager::freeAll(bool oneReference) {
    const int top = std::min<int>(PHOTO_FIRST_ID, getFileCount()) - 1;
    for (int id = top; id >= 1; --id) free(id, oneReference);
}

bool clImageResourceManager::isLive(int id) const {
    return chkValidedFileID(id) && m_p->fileCtrlList[id].state == 2;
}

bool clImageResourceManager::isAlpha(int id) const { return chkValidedFileID(id) && m_p->fileData[id].alpha; }

const float* clImageResourceManager::getSize(int id) const {
    return chkValidedFileID(id) ? m_p->fileData[id].size : nullptr;
}

const float* clImageResourceManager::getNormalizeSize(int id) const {
    return chkValidedFileID(id) ? m_p->fileData[id].normalizeSize : nullptr;
}

const float* clImageResourceManager::getRealSize(int id) const {
    return chkValidedFileID(id) ? m_p->fileData[id].realSize : nullptr;
}

int clImageResourceManager::getPalleteMember(int id) const {
    return chkValidedFileID(id) ? m_p->fileData[id].palleteMember : -1;
}

const char* clImageResourceManager::getFileName(int id) const {
    return chkValidedFileID(id) ? m_p->fileData[id].fileName : nullptr;
}

int clImageResourceManager::getTextureHandle(int id) const {
    if (!isLive(id)) return -1;
    if (id >= PHOTO_FIRST_ID) return m_p->pixcamManager->GetTextureHandle(id);
    const int slot = m_p->fileCtrlList[id].textureIndex;
    const clImageTextures* textures = clImageTextures::get();
    const unsigned tex = textures ? textures->texture(slot) : 0;
    // 0 is no GL texture name, so it becomes the -1 that callers get for an id that is not loaded.
    return tex < 1 ? -1 : static_cast<int>(tex);
}

bool clImageResourceManager::setPngImageData(int id, const unsigned char*) { return chkValidedFileID(id); }

bool clImageResourceManager::setPixcamBuffer(int id, const unsigned char* data, int length) {
    return m_p->pixcamManager->SetBuffer(id, data, length);
}

bool clImageResourceManager::getPixcamBuffer(int id, unsigned char* out, int length) const {
    return m_p->pixcamManager->GetBuffer(id, out, length);
}

bool clImageResourceManager::clearPixcam(int id) { return m_p->pixcamManager->Clear(id); }

bool clImageResourceManager::clearPixcamAll() { return m_p->pixcamManager->ClearAll(); }

void clImageResourceManager::dumpFile(const char* path) const {
    std::FILE* f = path ? std::fopen(path, "w") : nullptr;
    if (!f) return;
    for (int id = 1; id < getFileCount(); ++id)
        if (m_p->fileCtrlList[id].state == 2) std::fprintf(f, "%s\n", m_p->fileData[id].fileName);
    std::fclose(f);
}
