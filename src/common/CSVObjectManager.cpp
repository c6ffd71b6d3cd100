#include "common/CSVObjectManager.h"

#include <string>
#include <vector>

#include "common/CSVObject.h"

namespace {
struct stCSVData {
    std::string name;
    std::unique_ptr<clCSVObject> table;  // null: the entry is free
};

const char* NameOf(const char* path) { return path ? path : ""; }
}  // namespace

struct clCSVObjectManager::stPimpl {
    std::vector<stCSVData> entries;

    stCSVData* find(const char* path) {
        for (stCSVData& e : entries) {
            if (e.table && e.name == NameOf(path)) return &e;
        }
        return nullptr;
    }
};

clCSVObjectManager::clCSVObjectManager(unsigned count) : m_pimpl(new stPimpl) {
    m_pimpl->entries.resize(count);
}

clCSVObjectManager::~clCSVObjectManager() { FreeAll(); }

clCSVObject* clCSVObjectManager::LoadObject(const char* path) const {
    if (stCSVData* e = m_pimpl->find(path)) return e->table.get();
    std::unique_ptr<clCSVObject> table(new clCSVObject(path));
    stCSVData* slot = nullptr;
    for (stCSVData& e : m_pimpl->entries) {
        if (!e.table) {
            slot = &e;
            break;
        }
    }
    if (!slot) {
        m_pimpl->entries.emplace_back();
        slot = &m_pimpl->entries.back();
    }
    slot->name = NameOf(path);
    slot->table = std::move(table);
    return slot->table.get();
}

bool clCSVObjectManager::IsLoad(const char* path) const { return m_pimpl->find(path) != nullptr; }

bool clCSVObjectManager::Free(const char* path) {
    stCSVData* e = m_pimpl->find(path);
    if (!e) return false;
    e->table.reset();
    e->name.clear();
    return true;
}

void clCSVObjectManager::FreeAll() {
    for (stCSVData& e : m_pimpl->entries) {
        e.name.clear();
        e.table.reset();
    }
}
