// Definitions of teContainerPool, included by the two files that instantiate it.
#pragma once

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/FileCacheManager.h"
#include "draw/ContainerPool.h"

template <class R, R (*Open)(const char*, unsigned)>
void teContainerPool<R, Open>::reserve(unsigned count) {
    if (count >= list().size()) list().reserve(count);
}

template <class R, R (*Open)(const char*, unsigned)>
teContainerEntry<R>* teContainerPool<R, Open>::find(const char* path) {
    if (!path) return nullptr;
    for (auto& e : list())
        if (e->name == path) return e.get();
    return nullptr;
}

template <class R, R (*Open)(const char*, unsigned)>
teContainerEntry<R>* teContainerPool<R, Open>::findData(const char* data) {
    for (auto& e : list())
        if (e->data.get() == data) return e.get();
    return nullptr;
}

template <class R, R (*Open)(const char*, unsigned)>
teContainerEntry<R>* teContainerPool<R, Open>::add(const char* path, std::unique_ptr<char[]> data,
                                                   unsigned size) {
    std::unique_ptr<tdEntry> e(new tdEntry);
    e->name = path;
    e->size = size;
    e->data = std::move(data);
    const R root = Open(e->data.get(), size);
    if (root) e->root.reset(new R(root));
    e->refCount = 1;
    list().push_back(std::move(e));
    return list().back().get();
}

template <class R, R (*Open)(const char*, unsigned)>
void teContainerPool<R, Open>::release(tdEntry* e) {
    if (!e || --e->refCount > 0) return;
    auto& l = list();
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->get() == e) {
            l.erase(it);  // keeps the order of the others
            return;
        }
}

template <class R, R (*Open)(const char*, unsigned)>
bool teContainerPool<R, Open>::read(const char* path, std::unique_ptr<char[]>* data, unsigned* size) {
    char name[256];
    std::snprintf(name, sizeof name, "%s", path);
    FILE* f = std::fopen(name, "rb");
    if (!f) return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long n = std::ftell(f);
        if (n >= 0 && n <= INT_MAX && std::fseek(f, 0, SEEK_SET) == 0) {
            std::unique_ptr<char[]> buf(new char[n > 0 ? n : 1]);
            if (std::fread(buf.get(), 1, static_cast<size_t>(n), f) == static_cast<size_t>(n)) {
                *data = std::move(buf);
                *size = static_cast<unsigned>(n);
                ok = true;
            }
        }
    }
    std::fclose(f);
    return ok;
}

template <class R, R (*Open)(const char*, unsigned)>
bool teContainerPool<R, Open>::readCache(const char* path, std::unique_ptr<char[]>* data, unsigned* size) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!cache || !cache->isLoad(path)) return false;
    char* bytes = nullptr;
    unsigned n = 0;
    if (!cache->getData(path, &bytes, &n) || !bytes) return false;
    // The cache keeps its own buffer untouched.
    data->reset(new char[n > 0 ? n : 1]);
    std::memcpy(data->get(), bytes, n);
    *size = n;
    return true;
}

template <class R, R (*Open)(const char*, unsigned)>
bool teContainerPool<R, Open>::dump(const char* file) {
    FILE* f = file ? std::fopen(file, "w") : nullptr;
    if (!f) return false;
    int i = 0;
    for (auto& e : list()) std::fprintf(f, "count %d : %s\n", i++, e->name.c_str());
    return std::fclose(f) == 0;
}

template <class R, R (*Open)(const char*, unsigned)>
teContainerEntry<R>* teContainerPool<R, Open>::acquire(const char* path) {
    if (!path) return nullptr;
    if (tdEntry* e = find(path)) {
        ++e->refCount;
        return e;
    }
    std::unique_ptr<char[]> data;
    unsigned size = 0;
    if (!readCache(path, &data, &size)) {
        if (!read(path, &data, &size)) return nullptr;
        clFileCacheManager::noteMiss(path);
    }
    return add(path, std::move(data), size);
}

template <class R, R (*Open)(const char*, unsigned)>
int teContainerPool<R, Open>::loadFile(const char* path) {
    if (!path || find(path)) return 0;
    std::unique_ptr<char[]> data;
    unsigned size = 0;
    if (!read(path, &data, &size)) return 0;
    add(path, std::move(data), size);
    return 1;
}

template <class R, R (*Open)(const char*, unsigned)>
int teContainerPool<R, Open>::loadBuffer(const char* path, char* buffer, unsigned size) {
    if (!path || !buffer || find(path)) return 0;
    add(path, std::unique_ptr<char[]>(buffer), size);
    return 1;
}

template <class R, R (*Open)(const char*, unsigned)>
int teContainerPool<R, Open>::refCount(const char* path) {
    const tdEntry* e = find(path);
    return e ? e->refCount : 0;
}
