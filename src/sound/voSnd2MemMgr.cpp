/*
 * Hands out wave descriptors from a fixed table and routes memory through replaceable hooks. A
 * handle is the table index of the first free slot. The byte total is a separate account: Alloc
 * and Free leave it alone, so callers pair AddAllocSize with SubtractAllocSize themselves.
 */
#include "sound/voSnd2MemMgr.h"

#include <cstdlib>
#include <cstring>
#include <new>

void voSnd2Mem::Initialize(void* g) {
    m_bAllocated = false;
    m_sInfo = {};
    m_pGlobal = g;
}
voSINT32 voSnd2Mem::Alloc(const VOS_SND2_MEM_ALLOC_INFO* info) {
    if (m_bAllocated || !info) return -1;
    m_sInfo = *info;
    m_bAllocated = true;
    return 0;
}

voSINT32 voSnd2MemMgr::Initialize(void* g) {
    pGlobal = g;
    TotalMem = 0;
    for (auto& m : Mem) m.Initialize(g);
    return 0;
}
voSINT32 voSnd2MemMgr::Alloc(const VOS_SND2_MEM_ALLOC_INFO* info) {
    // A full table gives -3; a null info gives -1 and leaves the slot free.
    for (voSINT32 i = 0; i < VOD_SOUND2_WAVE_MEM_NUM; ++i)
        if (!Mem[i].IsAllocated()) return Mem[i].Alloc(info) == 0 ? i : -1;
    return -3;
}
voSINT32 voSnd2MemMgr::Free(voSINT32 h) { return Mem[h].Free(); }
voSINT32 voSnd2MemMgr::AddAllocSize(voSINT32 n) {
    if (n < 0) return -1;
    // Summed in 64 bits, because a large n on top of the total could overflow 32. Reaching the
    // limit exactly is allowed.
    if (int64_t(TotalMem) + n > kMemLimit) return -1;
    TotalMem += n;
    return TotalMem;
}
voSINT32 voSnd2MemMgr::SubtractAllocSize(voSINT32 n) {
    if (n < 0) return -1;
    TotalMem -= n;
    if (TotalMem < 0) {
        TotalMem = 0;
        return -1;
    }
    return TotalMem;
}
voSINT32 voSnd2MemMgr::GetFreeNum() const {
    voSINT32 n = 0;
    for (const auto& m : Mem) n += !m.IsAllocated();
    return n;
}

namespace {
void* _voSound2MemAlloc(voUINT32 size) {
    // aligned_alloc wants a multiple of the alignment, so 20 bytes become 32. Widening before
    // adding 15 keeps sizes near the 32-bit maximum from wrapping.
    const size_t n = (size_t(size) + 15) & ~size_t(15);
    return std::aligned_alloc(16, n ? n : 16);
}
void _voSound2MemFree(void* p) { std::free(p); }
VOS_SOUND2_MEM_ALLOC_FUNC st_pAlloc = _voSound2MemAlloc;
VOS_SOUND2_MEM_FREE_FUNC st_pFree = _voSound2MemFree;
}  // namespace

// Null restores the default. Change both hooks as a pair while no block is outstanding, because a
// block is freed through whichever hook is current.
void voSound2SetMemAllocFunc(VOS_SOUND2_MEM_ALLOC_FUNC fn) { st_pAlloc = fn ? fn : _voSound2MemAlloc; }
void voSound2SetMemFreeFunc(VOS_SOUND2_MEM_FREE_FUNC fn) { st_pFree = fn ? fn : _voSound2MemFree; }
VOS_SOUND2_MEM_ALLOC_FUNC voSound2GetMemAllocFunc() { return st_pAlloc; }
VOS_SOUND2_MEM_FREE_FUNC voSound2GetMemFreeFunc() { return st_pFree; }
void* voSound2MemAlloc(voUINT32 size) { return st_pAlloc(size); }
void voSound2MemFree(void* p) {
    if (p) st_pFree(p);
}
void* _voSound2MemSet(void* d, int c, size_t n) { return std::memset(d, c, n); }
void* _voSound2MemCpy(void* d, const void* s, size_t n) { return std::memcpy(d, s, n); }
