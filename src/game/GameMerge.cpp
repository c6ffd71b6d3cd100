// Merge intake: bundles parked by the link thread are written one part per
// frame through the save thread, and their records fed into the player
// database at the rate the current screen allows.
#include <cstring>
#include <new>

#include "game/Game.h"
#include "game/MergeBundle.h"
#include "game/ghost/GhostManager.h"

namespace {

constexpr int kLastStep = 12;  // queue the record

void FreeSlot(stMergeHeader& slot) {
    slot.m_data.reset();
    slot.m_step = 0;
    slot.m_pin = true;
    slot.m_size = 0;
    slot.m_cursor = 0;
}

void FreeEntry(stMergeQueueEntry& e) {
    e.m_used = false;
    e.m_pin = true;
    e.m_course = 0;
    e.m_file[0] = 0;
}

}  // namespace

// Link thread. The checks read only the bundle, so they run before the lock.
bool clGame::SetMerge(bool pin, char* bundle, int size) {
    if (!nsMergeBundle::Check(pin, bundle, size)) return false;
    std::lock_guard<std::mutex> lock(m_mergeLock);
    for (stMergeHeader& slot : m_mergeSlot) {
        if (slot.m_data) continue;
        std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
        if (!data) return false;
        slot.m_step = 0;
        slot.m_pin = pin;
        slot.m_size = size;
        slot.m_cursor = nsMergeBundle::ReadI32(bundle, nsMergeBundle::OFS_HEADER);
        slot.m_saver.Finish();
        std::memcpy(data.get(), bundle, size_t(size));
        slot.m_data = std::move(data);
        return true;
    }
    return false;
}

void clGame::UpdateMergeGhostGzip() {
    std::lock_guard<std::mutex> lock(m_mergeLock);
    stMergeHeader* busy = nullptr;
    for (stMergeHeader& slot : m_mergeSlot)
        if (slot.m_data) {
            busy = &slot;
            break;
        }
    if (!busy) return;
    stMergeHeader& slot = *busy;
    const char* data = slot.m_data.get();
    if (slot.m_step > kLastStep) return;
    if (slot.m_step == kLastStep) {
        for (stMergeQueueEntry& e : m_mergeQueue) {
            if (e.m_used) continue;
            e.m_used = true;
            e.m_pin = slot.m_pin;
            e.m_course = int8_t(uint8_t(data[nsMergeBundle::OFS_COURSE]));
            std::strncpy(e.m_file, nsMergeBundle::PartName(data, 0), sizeof e.m_file - 1);
            e.m_file[sizeof e.m_file - 1] = 0;
            FreeSlot(slot);
            return;
        }
        return;  // queue full: retried next frame
    }
    if (slot.m_step % 2 == 0) {
        const int part = slot.m_step / 2;
        const int32_t n = nsMergeBundle::PartSize(data, part);
        if (part >= 1 && n <= 0) {
            slot.m_step += 2;
            return;
        }
        slot.m_saver.openWriteNoCheck(nsMergeBundle::PartName(data, part), "wb");
        slot.m_saver.write(data + slot.m_cursor, unsigned(n), 1);
        slot.m_saver.close();
        slot.m_cursor += n;
        slot.m_step += 1;
        return;
    }
    if (!slot.m_saver.Sync()) return;
    if (slot.m_saver.isError())
        FreeSlot(slot);  // the rest of the bundle is dropped; parts written stay
    else
        slot.m_step += 1;
}

void clGame::FeedMergeQueue(bool all) {
    int budget = (all || m_mergeSelectMenu) ? kMergeQueueNum : m_mergeIdleScreen ? 25 : 0;
    clGhostManager* store = clGhostManager::getInstance();
    // Without a store the records wait in the queue rather than being lost.
    if (budget == 0 || !store) return;
    bool fedPin = false, fedGuest = false;
    for (stMergeQueueEntry& e : m_mergeQueue) {
        if (budget == 0) break;
        if (!e.m_used) continue;
        if (e.m_pin) {
            store->addPinPlayerData(e.m_file);
            fedPin = true;
        } else {
            store->addNonPinPlayerData(e.m_course, e.m_file);
            fedGuest = true;
        }
        FreeEntry(e);
        --budget;
    }
    if (fedPin) store->removeOldPinPlayerData();
    if (fedGuest) store->removeOldNonPinPlayerData();
}

void clGame::UpdateMergeGhostManager(bool all) { FeedMergeQueue(all); }

int clGame::CountMergeSlotsBusy() {
    std::lock_guard<std::mutex> lock(m_mergeLock);
    int n = 0;
    for (const stMergeHeader& slot : m_mergeSlot) n += slot.m_data != nullptr;
    return n;
}

int clGame::CountMergeQueued() const {
    int n = 0;
    for (const stMergeQueueEntry& e : m_mergeQueue) n += e.m_used;
    return n;
}
