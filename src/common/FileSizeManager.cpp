/*
 * Scans a fixed list of directories once, in the constructor, and keeps path and size of what it
 * finds in a hash table of 256 chains. The entries live in one vector and the chains link them by
 * pointer, so the vector must not be resized once the first link is made. getSize hashes the given
 * text, walks one chain and turns to stat when that yields no non-zero size.
 */
#include "common/FileSizeManager.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/FileSystem.h"

namespace {

constexpr std::size_t PATH_SIZE = 256;

struct stSearchPath {
    const char* dir;
    const char* pattern;
};

// The pattern is searched in the whole path text, so "bin$" takes any path ending in those three
// letters, with or without a dot.
const stSearchPath SearchPath[] = {
    {"data/model/car/", "bin$"},
    {"data/model/car/", "dds$"},
    {"data/model/wheel/", "bin$"},
    {"data/model/wheel/", "dds$"},
    {"data/model/stage/", "bin$"},
    {"data/model/stage/", "dds$"},
    {"data/model/menu/", "bin$"},
    {"data/model/menu/", "dds$"},
    {"data/model/effect/destroy_object/", "bin$"},
    {"data/model/effect/destroy_object/", "dds$"},
    {"data/model/effect/break_object_after/", "bin$"},
    {"data/model/effect/break_object_after/", "dds$"},
    {"data/sprite/jp/resource/", "dds$"},
    {"data/anime/jp/resource/", "anm$"},
};

struct stEntry {
    uint32_t size;
    char path[PATH_SIZE];
    stEntry* next;
};

struct stBucket {
    stEntry* first = nullptr;
    stEntry* last = nullptr;
    int count = 0;
};

// Adds up the bytes and keeps the low eight bits: "ab" gives 97 + 98 = 195, and so does "ba".
// Different paths can share a bucket, which is why getSize still compares the full text.
unsigned l_getHashIndex(const char* path) {
    unsigned sum = 0;
    for (const char* p = path; *p; ++p) sum += static_cast<unsigned char>(*p);
    return sum & 0xffu;
}

int SizeFromFileSystem(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 ? static_cast<int>(st.st_size) : 0;
}

}  // namespace

struct clFileSizeManager::stPimpl {
    std::vector<stEntry> entries;
    stBucket buckets[256];
};

clFileSizeManager::clFileSizeManager() : m_pimpl(new stPimpl) {
    std::vector<std::vector<boost::filesystem::path>> lists;
    std::size_t total = 0;
    for (const stSearchPath& s : SearchPath) {
        lists.push_back(FileSystem::Find(s.dir, s.pattern, true));
        total += lists.back().size();
    }
    // Sized for the largest possible number before any pointer is taken; skipped files just leave
    // zeroed entries at the end.
    m_pimpl->entries.assign(total, stEntry{});
    std::size_t used = 0;
    for (const auto& list : lists) {
        for (const auto& p : list) {
            const std::string path = p.string();
            // A path that does not fit the field is left to the file system.
            if (path.size() >= PATH_SIZE) continue;
            struct stat st;
            if (::stat(path.c_str(), &st) != 0) continue;
            stEntry& e = m_pimpl->entries[used++];
            e.size = static_cast<uint32_t>(st.st_size);
            std::memcpy(e.path, path.c_str(), path.size() + 1);
            stBucket& b = m_pimpl->buckets[l_getHashIndex(e.path)];
            if (b.last) {
                b.last->next = &e;
            } else {
                b.first = &e;
            }
            b.last = &e;
            ++b.count;
        }
    }
}

clFileSizeManager::~clFileSizeManager() = default;

int clFileSizeManager::getSize(const char* path) const {
    if (!path) return 0;
    if (std::strlen(path) < PATH_SIZE) {
        for (const stEntry* e = m_pimpl->buckets[l_getHashIndex(path)].first; e; e = e->next) {
            if (std::strcmp(e->path, path) != 0) continue;
            // A stored zero leaves the loop for stat, so a file that was empty at the scan and has
            // grown since gets its present size.
            if (e->size != 0) return static_cast<int>(e->size);
            break;
        }
    }
    return SizeFromFileSystem(path);
}
