// clImageResourceManager: turns image ids (rows of the image table) into GL
// textures. It counts the holders of every id, loads the picture into the
// shared texture table on the first load and releases it with the last, and
// answers the table's columns by id. The photo ids 2326-2340 are served by
// the photo textures it owns; they are loaded for its whole life.
#pragma once

#include <memory>

#include "common/Singleton.h"

namespace nsImage {
enum emSceneID : int { SCENE_ID_MAX = 68 };
}

class clImageResourceManager : public teSingleton<clImageResourceManager> {
public:
    struct stFileData {
        const char* fileName;  // "" for rows without a file
        int reserved;
        int palleteMember;
        bool alpha;
        float size[2];
        float normalizeSize[2];
        float realSize[2];
        nsImage::emSceneID sceneId;
    };
    struct clFileCtrl {
        int textureIndex = -1;
        int refCount = 0;
        int state = 0;  // 0 not loaded, 2 loaded
    };
    enum { PHOTO_FIRST_ID = 2326 };

    static clImageResourceManager* create(const stFileData* table, int count);
    clImageResourceManager(const stFileData* table, int count);  // count at least 2341
    ~clImageResourceManager();

    bool load(int id, bool);
    void free(int id, bool oneReference);
    void freeAll(bool oneReference);
    bool isLive(int id) const;
    bool isAlpha(int id) const;
    const float* getSize(int id) const;
    const float* getNormalizeSize(int id) const;
    const float* getRealSize(int id) const;
    int getPalleteMember(int id) const;
    bool chkValidedFileID(int id) const;
    const char* getFileName(int id) const;
    int getTextureHandle(int id) const;
    bool setPngImageData(int id, const unsigned char*);
    int getFileCount() const;
    const stFileData* getFileData(int id) const;  // null for an invalid id

    bool setPixcamBuffer(int id, const unsigned char* data, int length);
    bool getPixcamBuffer(int id, unsigned char* out, int length) const;
    bool clearPixcam(int id);
    bool clearPixcamAll();

    void disp() {}
    void update() {}
    void dumpFile(const char* path) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
