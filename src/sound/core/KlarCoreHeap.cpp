// The core's memory goes through hooks the sound library installs; without
// them the C heap serves. Aligned blocks are remembered in a small table so
// that the aligned address can be released later.
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "sound/core/KlarCore.h"

namespace {
// Serves the core's memory through replaceable hooks, with malloc and free behind them, and adds
// aligned blocks on top. An aligned request takes a larger block and records its start beside the
// aligned address; freeing looks there first and releases the recorded start. Hooks belong in
// place before the first allocation, so that a block returns to the allocator it came from.
void* DefaultAlloc(uint32_t size) { return std::malloc(size ? size : 1); }
void DefaultFree(void* p) { std::free(p); }

KLAR_HEAP_ALLOC s_alloc = nullptr;
KLAR_HEAP_FREE s_free = nullptr;

struct stAligned {
    void* block;
    void* aligned;
};
constexpr int kTableSize = 32;
stAligned s_table[kTableSize];
std::mutex s_tableMutex;

void* Alloc(uint32_t size) { return (s_alloc ? s_alloc : DefaultAlloc)(size); }
void Release(void* p) { (s_free ? s_free : DefaultFree)(p); }
}  // namespace

void klarCoreSetHeapAllocFunc(KLAR_HEAP_ALLOC hook) { s_alloc = hook; }
void klarCoreSetHeapFreeFunc(KLAR_HEAP_FREE hook) { s_free = hook; }
KLAR_HEAP_ALLOC klarCoreGetHeapAllocFunc() { return s_alloc ? s_alloc : DefaultAlloc; }
// Gives out the table-aware function rather than the hook, so its holder can release plain and
// aligned blocks alike.
KLAR_HEAP_FREE klarCoreGetHeapFreeFunc() { return klarCoreHeapFree; }

void* klarCoreHeapAllocAlign(uint32_t align, uint32_t size) {
    if (align == 0) align = 1;
    if (uint64_t(align) + size > 0xFFFFFFFFu) return nullptr;
    void* block = Alloc(align + size);
    if (!block) return nullptr;
    // Division rounds up for alignments that are not powers of two as well: 0x1003 with align 16
    // gives 0x1010. The shift is at most align - 1 bytes, so size bytes still fit.
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(block) + align - 1) / align * align);
    std::lock_guard<std::mutex> lock(s_tableMutex);
    for (stAligned& e : s_table) {
        if (!e.block) {
            e.block = block;
            e.aligned = aligned;
            return aligned;
        }
    }
    // With all 32 entries taken the start could not be found again, so the request fails.
    Release(block);
    return nullptr;
}

void klarCoreHeapFree(void* p) {
    if (!p) return;
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        for (stAligned& e : s_table) {
            if (e.aligned == p && e.block) {
                void* block = e.block;
                e.block = e.aligned = nullptr;
                Release(block);
                return;
            }
        }
    }
    Release(p);
}
