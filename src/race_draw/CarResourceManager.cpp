/*
 * Holds the displayed cars in one fixed array of owning pointers, with race cars in slots 0 to 10
 * and result cars in 11 to 13. Creating, releasing and looking up all turn an entry or id into a
 * slot first, and -1 stands for an out-of-range one. Callers get raw pointers that go stale once
 * the slot is released or the manager is destroyed.
 */
#include "race_draw/CarResourceManager.h"

#include "race_draw/CarDisp2.h"

namespace {
constexpr int RACE_SLOTS = 11;
constexpr int SLOTS = RACE_SLOTS + clCarResourceManager::RESULT_CAR_MAX;

int RaceSlot(int entry) { return entry >= 0 && entry < RACE_SLOTS ? entry : -1; }
// Result ids follow the race slots, so id 2 lands in slot 13.
int ResultSlot(int id) { return id >= 0 && id < clCarResourceManager::RESULT_CAR_MAX ? RACE_SLOTS + id : -1; }
}  // namespace

struct clCarResourceManager::stPimpl {
    std::unique_ptr<clCarDisp2> cars[SLOTS];
};

clCarResourceManager::clCarResourceManager() : m_pimpl(new stPimpl) {}

clCarResourceManager::~clCarResourceManager() {
    // Resetting by hand fixes the order 11 to 13, then 0 to 10; the array's own destruction would
    // run backwards from 13 to 0.
    for (int i = RACE_SLOTS; i < SLOTS; ++i) m_pimpl->cars[i].reset();
    for (int i = 0; i < RACE_SLOTS; ++i) m_pimpl->cars[i].reset();
}

clCarDisp2* clCarResourceManager::CreateCarDisp(enGameEntry entry, const clCarConstructParam& param,
                                                bool menu) {
    const int slot = RaceSlot(entry);
    if (slot < 0 || m_pimpl->cars[slot]) return nullptr;
    m_pimpl->cars[slot].reset(new clCarDisp2(param, menu, entry));
    return m_pimpl->cars[slot].get();
}

clCarDisp2* clCarResourceManager::CreateResultCarDisp(enResultCarID id, const clCarConstructParam& param) {
    const int slot = ResultSlot(id);
    if (slot < 0 || m_pimpl->cars[slot]) return nullptr;
    m_pimpl->cars[slot].reset(new clCarDisp2(param, true, -1));
    return m_pimpl->cars[slot].get();
}

void clCarResourceManager::ReleaseCarDisp(enGameEntry entry) {
    const int slot = RaceSlot(entry);
    if (slot >= 0) m_pimpl->cars[slot].reset();
}

void clCarResourceManager::ReleaseResultCarDisp(enResultCarID id) {
    const int slot = ResultSlot(id);
    if (slot >= 0) m_pimpl->cars[slot].reset();
}

clCarDisp2* clCarResourceManager::GetCarDisp(enGameEntry entry) const {
    const int slot = RaceSlot(entry);
    return slot >= 0 ? m_pimpl->cars[slot].get() : nullptr;
}

clCarDisp2* clCarResourceManager::GetResultCarDisp(enResultCarID id) const {
    const int slot = ResultSlot(id);
    return slot >= 0 ? m_pimpl->cars[slot].get() : nullptr;
}
