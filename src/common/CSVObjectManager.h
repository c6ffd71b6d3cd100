// clCSVObjectManager: the table cache. Each table file is read and parsed once
// per run, keyed by its path text exactly as the reader gave it ("a.csv" and
// "./a.csv" are two entries). A missing file is cached as an empty table whose
// isOpen() is false, so the disk is not asked again. The cache owns the tables;
// readers keep the pointers and never delete them.
#pragma once

#include <memory>

#include "common/Singleton.h"

class clCSVObject;

class clCSVObjectManager : public teSingleton<clCSVObjectManager> {
public:
    // Makes `count` free entries ready; the cache grows past them.
    explicit clCSVObjectManager(unsigned count);
    ~clCSVObjectManager();

    // The cached table for path, loaded on first use. Never null.
    clCSVObject* LoadObject(const char* path) const;
    bool IsLoad(const char* path) const;
    // Deletes the cached table; false when path is not cached.
    bool Free(const char* path);
    void FreeAll();

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
