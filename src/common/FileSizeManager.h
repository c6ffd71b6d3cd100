// clFileSizeManager: the sizes of the game's model, texture and animation files,
// scanned once at start so that the file cache can size its buffers without a
// system call per file. Only the exact path is answered from the table; any
// other path (or an empty file) is asked of the file system. The table is
// never updated: a file resized later still reads its size at start.
#pragma once

#include <memory>

#include "common/Singleton.h"

class clFileSizeManager : public teSingleton<clFileSizeManager> {
public:
    clFileSizeManager();
    ~clFileSizeManager();

    // Size in bytes; 0 for a missing (or empty) file or a null path.
    int getSize(const char* path) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
