/*
 * All handles and static operations work on one pool, which parses files with OpenModelContainer.
 * A handle only borrows its entry's buffer and root, and the destructor finds the entry again by
 * the data pointer, so that pointer must stay unchanged while the handle lives.
 */
#include "draw/Model.h"

#include "draw/ContainerPool.inl"
#include "draw/DrawFileCache.h"

namespace {
using tdPool = teContainerPool<MDLRoot, OpenModelContainer>;
}

clModel::clModel(const char* path) {
    if (const auto* e = tdPool::acquire(path)) {
        m_data = e->data.get();
        m_root = e->root.get();
    }
}

clModel::~clModel() {
    // An empty handle took no reference, so it has none to give back.
    if (!m_data) return;
    tdPool::release(tdPool::findData(m_data));
    m_data = nullptr;
    m_root = nullptr;
}

void clModel::initPool(unsigned count) {
    tdPool::reserve(count);
    nsDrawFileCache::InstallModelConverter();
}

int clModel::load(const char* path) { return tdPool::loadFile(path); }

int clModel::load(const char* path, char* buffer, unsigned size) { return tdPool::loadBuffer(path, buffer, size); }

void clModel::free(const char* path) { tdPool::release(tdPool::find(path)); }

void clModel::dumpFile(const char* path) { tdPool::dump(path); }

int clModel::getRefCount(const char* path) { return tdPool::refCount(path); }

int clModel::getPoolCount() { return static_cast<int>(tdPool::entries().size()); }
