// teContainerPool: the process-wide pool behind clModel and clMotion. Each
// file is held once, keyed by the path its first user gave, and shared by
// reference count; the entry's buffer is checked once when it is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One pooled file (stModel, stMotion).
template <class R>
struct teContainerEntry {
    std::string name;              // the key, as the creating caller passed it
    std::unique_ptr<char[]> data;  // the whole file
    unsigned size = 0;
    std::unique_ptr<R> root;  // null when the header or a record is damaged
    int refCount = 0;
};

template <class R, R (*Open)(const char*, unsigned)>
class teContainerPool {
public:
    using tdEntry = teContainerEntry<R>;

    static void reserve(unsigned count);
    static tdEntry* find(const char* path);
    static tdEntry* findData(const char* data);
    // Appends an entry with one reference for a buffer the pool now owns.
    static tdEntry* add(const char* path, std::unique_ptr<char[]> data, unsigned size);
    // Drops one reference; at 0 the entry and its buffer go.
    static void release(tdEntry* e);
    // The whole file from disk through the first 255 characters of path.
    static bool read(const char* path, std::unique_ptr<char[]>* data, unsigned* size);
    // A copy of the file cache's bytes, when it holds the whole file.
    static bool readCache(const char* path, std::unique_ptr<char[]>* data, unsigned* size);
    static bool dump(const char* file);
    static const std::vector<std::unique_ptr<tdEntry>>& entries() { return list(); }

    // What the handles and their static operations do, the same for both kinds.
    // The entry of path with one more reference, read from the file cache or
    // the disk when it is not pooled yet; null when it cannot be read.
    static tdEntry* acquire(const char* path);
    // 1 when path was read and added with a reference no handle owns.
    static int loadFile(const char* path);
    // 1 when the pool took buffer (size bytes) for path; 0 leaves it to the caller.
    static int loadBuffer(const char* path, char* buffer, unsigned size);
    static int refCount(const char* path);

private:
    static std::vector<std::unique_ptr<tdEntry>>& list() {
        static std::vector<std::unique_ptr<tdEntry>> s_list;
        return s_list;
    }
};
