// The bank registry: up to 64 bank images under handles 0-63, each tone
// with its wave descriptor. Images are never copied or freed here; the
// caller keeps them unchanged while registered.
#pragma once

#include <cstddef>

#include "sound/CvoSound2BankInfo.h"
#include "sound/voSnd2MemMgr.h"

// One slot of the registry. Both addresses point into memory owned by the caller.
struct VOS_SOUND2_BANK_PARAM {
    const voUINT8* nHeaderAddr;
    // For a one-buffer image this points inside the same buffer as nHeaderAddr.
    const voUINT8* nBodyAddr;
    // Indexed by tone number; -1 where no descriptor is held.
    voSINT32 nMemHandle[VOD_SOUND2_TONE_MAX];
};

class CvoSound2BankMgr {
public:
    CvoSound2BankMgr();
    voSINT32 Init(voSnd2MemMgr* pMemMgr);
    voSINT32 End();
    voSINT32 Register(const void* pBank, size_t nSize, voSINT32* pHandle);
    voSINT32 RegisterSplit(const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize,
                           voSINT32* pHandle);
    voSINT32 Push(const void* pBank, size_t nSize, voSINT32* pHandle);
    voSINT32 PushSplit(const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize, voSINT32* pHandle);
    voSINT32 Pop();
    voSINT32 Create(voSINT32 h, const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize);
    voSINT32 Release(voSINT32 h);
    voSINT32 ReleaseAll();
    // Not const, because asking for the state can advance it.
    voSINT32 GetState(voSINT32 h, voSINT32* pStatus);
    voSINT32 GetID(voSINT32 h, voSINT32* pId) const;
    voSINT32 SearchHandle(voSINT32 nBankID) const;
    voSINT32 GetHeaderAddr(voSINT32 h, const voUINT8** p) const;
    voSINT32 GetBodyAddr(voSINT32 h, const voUINT8** p) const;
    voSINT32 GetMemHandle(voSINT32 h, voSINT32 nToneNo) const;
    voSINT32 GetRegisteredNum() const { return m_nRegisteredNum; }
    // The slot the next push will fill, one above the bank Pop releases: after three pushes from
    // empty it is 3, and Pop releases 2.
    voSINT32 GetPopHandle() const { return m_nCursorHandle; }
    // The header of a registered handle, else null.
    const voUINT8* Header(voSINT32 h) const {
        return (voUINT32(h) < VOD_SOUND2_BANK_MAX) ? m_sParam[h].nHeaderAddr : nullptr;
    }

private:
    voSINT32 FirstFree() const;
    void DropDescriptors(voSINT32 h, voSINT32 count);
    voSINT32 m_nRegisteredNum = 0;
    // Runs from 0 to VOD_SOUND2_BANK_MAX; Register and Release leave it alone.
    voSINT32 m_nCursorHandle = 0;
    // 0 for empty, 1 for just created, 3 once GetState has reported it.
    voSINT32 m_nState[VOD_SOUND2_BANK_MAX];
    VOS_SOUND2_BANK_PARAM m_sParam[VOD_SOUND2_BANK_MAX];
    // Not owned; it must outlive the registered banks, since releasing them calls it.
    voSnd2MemMgr* m_pMemMgr = nullptr;
};
