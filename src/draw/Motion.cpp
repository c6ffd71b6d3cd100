/*
 * Shares loaded motion containers through a reference-counted pool addressed by path. The
 * constructor acquires an entry and keeps raw pointers into it, which the destructor gives up by
 * releasing that entry.
 */
#include "draw/Motion.h"

#include "draw/ContainerPool.inl"
#include "draw/DrawFileCache.h"

namespace {
using tdPool = teContainerPool<MTNRoot, OpenMotionContainer>;
}

clMotion::clMotion(const char* path) {
    if (const auto* e = tdPool::acquire(path)) {
        m_data = e->data.get();
        m_root = e->root.get();
    }
}

clMotion::~clMotion() {
    if (!m_data) return;
    // The entry is found again by its data pointer, not its path; a motion that acquired nothing
    // has returned already.
    tdPool::release(tdPool::findData(m_data));
    m_data = nullptr;
    m_root = nullptr;
}

void clMotion::initPool(unsigned count) {
    tdPool::reserve(count);
    nsDrawFileCache::InstallMotionConverter();
}

int clMotion::load(const char* path) { return tdPool::loadFile(path); }

int clMotion::load(const char* path, char* buffer, unsigned size) { return tdPool::loadBuffer(path, buffer, size); }

void clMotion::free(const char* path) { tdPool::release(tdPool::find(path)); }

void clMotion::dumpFile(const char* path) { tdPool::dump(path); }

int clMotion::getRefCount(const char* path) { return tdPool::refCount(path); }

int clMotion::getPoolCount() { return static_cast<int>(tdPool::entries().size()); }
