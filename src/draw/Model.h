// clModel: a handle on a model file held once in the process-wide model pool
// and shared by reference count. The static operations let the file cache
// and the preloader put files into the pool ahead of time and take them out.
#pragma once

#include "draw/ContainerPool.h"
#include "draw/ModelFormat.h"

using stModel = teContainerEntry<MDLRoot>;

class clModel {
public:
    explicit clModel(const char* path);  // a null path gives an empty handle
    ~clModel();
    clModel(const clModel&) = delete;
    clModel& operator=(const clModel&) = delete;

    // Null for an empty handle or a damaged file.
    const MDLRoot* getRoot() const { return m_root; }
    const char* getData() const { return m_data; }

    static void initPool(unsigned count);
    // Adds an entry with one reference that no handle owns; 1 when added.
    static int load(const char* path);
    // The same from a whole file in buffer (size bytes); on 1 the pool owns
    // buffer and frees it as an array, on 0 the caller keeps it.
    static int load(const char* path, char* buffer, unsigned size);
    static void free(const char* path);
    static void dumpFile(const char* path);
    // References held on the entry of path; 0 when it is not pooled.
    static int getRefCount(const char* path);
    static int getPoolCount();

private:
    const char* m_data = nullptr;
    const MDLRoot* m_root = nullptr;
};
