// clFileCacheManager: reads a scene's data files into memory on a background
// thread while the game goes on. Scenes enter paths under a group key, queue
// the group (loadWait) and let the loader read them in small pieces between
// frames; loaders ask isLoad/getData first and read the file themselves when it
// is not there. Locks keep an entry alive past a free until the last unlock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"

class clFileCacheManager : public teSingleton<clFileCacheManager> {
public:
    // File kinds, from the path (see entry()).
    enum emType {
        TYPE_MODEL = 1,
        TYPE_MOTION = 2,
        TYPE_TEXTURE = 4,
        TYPE_SPRITE = 8,
        TYPE_ANIME = 16,
        TYPE_OTHER = 32,
        TYPE_NONE = 255,
    };
    // Piece size of one loader wake-up: whole files, 128 KiB or 256 KiB.
    enum emSplitType {
        SPLIT_NONE = 0,
        SPLIT_128K = 1,
        SPLIT_256K = 2,
    };
    static const int SplitSize[3];
    static constexpr int ENTRY_MAX = 1024;

    // Starts the loader thread; loading stays off until startLoad.
    clFileCacheManager();
    // Stops and joins the loader and frees every buffer.
    ~clFileCacheManager();

    // 1 when already entered (its key unchanged), else 0. A path that is too
    // long, a file of unknown or zero size, or a full table is not entered.
    int entry(const char* path, int key);
    void loadWait(int key);  // key < 0: every key
    void cancelWait(int key);
    void startLoad(emSplitType split);
    void stop();
    bool isStartLoad() const;
    emSplitType getSplitLoad() const;

    int getEntryCount() const;
    int getLoadWaitCount() const;
    int getLoadCount() const;
    bool isEntry(const char* path) const;
    bool isLoad(const char* path) const;
    // The buffer stays owned by the cache.
    bool getData(const char* path, char** data, unsigned* size) const;

    bool lock(const char* path);
    bool unlock(const char* path);
    void unlockForce(int key);

    void free(const char* path);
    void freeKey(int key);
    void freeAll();
    void convert(int kinds, int key);
    void freeConvert(int kinds, int key);
    void dumpList() const;

    // How convert turns loaded models, motions and textures into resources and
    // freeConvert releases them. The model drawing installs these when its
    // pools and texture table are made; until then those kinds stay cached.
    // A model or motion load returns 1 when the pool took the buffer; a
    // texture acquire returns the texture slot, -1 when none was free.
    using tdLoadFile = int (*)(const char* path, char* buffer, unsigned size);
    using tdFreeFile = void (*)(const char* path);
    using tdAcquireTexture = int (*)(const char* path, const char* key, const char* data, unsigned size);
    using tdReleaseTexture = void (*)(int slot);
    static void setModelConverter(tdLoadFile load, tdFreeFile free);
    static void setMotionConverter(tdLoadFile load, tdFreeFile free);
    static void setTextureConverter(tdAcquireTexture acquire, tdReleaseTexture release);

    // Pieces the loader has read since creation (for diagnostics).
    int getReadPieceCount() const;
    // Loaders report each file they read from disk because it was not here:
    // the count of misses since the last reset, and the first distinct
    // missed paths (at most kMissedPathMax), so a scene's preload list can
    // be checked against what the scene read.
    static constexpr int kMissedPathMax = 1024;
    static void noteMiss(const char* path);
    int getMissCount() const;
    std::vector<std::string> getMissedPaths() const;
    void resetMissCount();

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
