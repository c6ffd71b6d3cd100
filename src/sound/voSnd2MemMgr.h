// Wave descriptors: per registered tone the addresses and sizes a voice
// needs (wave data is never copied), 4096 of them, with the account of the
// body bytes of all registered banks (512 MiB at most). Also the library's
// memory hooks.
#pragma once

#include <cstddef>
#include <new>

#include "sound/VoSound2Types.h"

struct VOS_SND2_MEM_ALLOC_INFO {
    voBOOL bStream;
    voUINT32 nSize;
    const void* nDataAddr;
    const void* nFmtAddr;
    const void* nXma2Addr;
    const void* nVoiceAttrAddr;
    const void* nDataSheetAddr;
};

class voSnd2Mem {
public:
    void Initialize(void* pGlobal);
    voSINT32 Alloc(const VOS_SND2_MEM_ALLOC_INFO* info);
    voSINT32 Free() {
        m_bAllocated = false;
        return 0;
    }
    bool IsAllocated() const { return m_bAllocated; }
    voSINT32 Write(const void*, voUINT32) { return 0; }
    void Release() {}
    const VOS_SND2_MEM_ALLOC_INFO& GetAllocInfo() const { return m_sInfo; }

private:
    bool m_bAllocated = false;
    void* m_pGlobal = nullptr;
    VOS_SND2_MEM_ALLOC_INFO m_sInfo = {};
};

class voSnd2MemMgr {
public:
    static constexpr voSINT32 kMemLimit = 536870912;
    voSINT32 Initialize(void* pGlobal);
    voSINT32 Alloc(const VOS_SND2_MEM_ALLOC_INFO* info);
    voSINT32 Free(voSINT32 handle);
    voSnd2Mem* GetMem(voSINT32 handle) { return &Mem[handle]; }
    voSINT32 AddAllocSize(voSINT32 n);
    voSINT32 SubtractAllocSize(voSINT32 n);
    voSINT32 GetTotalMem() const { return TotalMem; }
    voSINT32 GetFreeNum() const;
    void Release() {}

private:
    void* pGlobal = nullptr;
    voSINT32 TotalMem = 0;
    voSnd2Mem Mem[VOD_SOUND2_WAVE_MEM_NUM];
};

typedef void* (*VOS_SOUND2_MEM_ALLOC_FUNC)(voUINT32 size);
typedef void (*VOS_SOUND2_MEM_FREE_FUNC)(void* p);
void voSound2SetMemAllocFunc(VOS_SOUND2_MEM_ALLOC_FUNC fn);
void voSound2SetMemFreeFunc(VOS_SOUND2_MEM_FREE_FUNC fn);
VOS_SOUND2_MEM_ALLOC_FUNC voSound2GetMemAllocFunc();
VOS_SOUND2_MEM_FREE_FUNC voSound2GetMemFreeFunc();
void* voSound2MemAlloc(voUINT32 size);
void voSound2MemFree(void* p);
void* _voSound2MemSet(void* dest, int c, size_t n);
void* _voSound2MemCpy(void* dest, const void* src, size_t n);

// Constructs an object in hook memory; null when the hook fails.
template <class T, class... A>
T* _voSound2New(A&&... a) {
    void* p = voSound2MemAlloc(voUINT32(sizeof(T)));
    return p ? new (p) T(static_cast<A&&>(a)...) : nullptr;
}
template <class T>
void _voSound2Delete(T* p) {
    if (!p) return;
    p->~T();
    voSound2MemFree(p);
}
