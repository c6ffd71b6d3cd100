#include "draw/Motion.h"

#include <memory>

#include "draw/ContainerPool.inl"
#include "draw/DrawFileCache.h"

namespace {
using tdPool = teContainerPool<MTNRoot, OpenMotionContainer>;
}

clMotion::clMotion(const char* path) {
    if (!path) return;
    stMotion* e = tdPool::find(path);
    if (e) {
        ++e->refCount;
    } else {
        std::unique_ptr<char[]> data;
        unsigned size = 0;
        if (!tdPool::readCache(path, &data, &size) && !tdPool::read(path, &data, &size)) return;
        e = tdPool::add(path, std::move(data), size);
    }
    m_data = e->data.get();
    m_root = e->root.get();
}

clMotion::~clMotion() {
    if (!m_data) return;
    tdPool::release(tdPool::findData(m_data));
    m_data = nullptr;
    m_root = nullptr;
}

void clMotion::initPool(unsigned count) {
    tdPool::reserve(count);
    nsDrawFileCache::InstallMotionConverter();
}

int clMotion::load(const char* path) {
    if (!path || tdPool::find(path)) return 0;
    std::unique_ptr<char[]> data;
    unsigned size = 0;
    if (!tdPool::read(path, &data, &size)) return 0;
    tdPool::add(path, std::move(data), size);
    return 1;
}

int clMotion::load(const char* path, char* buffer, unsigned size) {
    if (!path || !buffer || tdPool::find(path)) return 0;
    tdPool::add(path, std::unique_ptr<char[]>(buffer), size);
    return 1;
}

void clMotion::free(const char* path) { tdPool::release(tdPool::find(path)); }

void clMotion::dumpFile(const char* path) { tdPool::dump(path); }

int clMotion::getRefCount(const char* path) {
    const stMotion* e = tdPool::find(path);
    return e ? e->refCount : 0;
}

int clMotion::getPoolCount() { return static_cast<int>(tdPool::entries().size()); }
