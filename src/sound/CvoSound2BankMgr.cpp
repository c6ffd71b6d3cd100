/*
 * Keeps bank images in a fixed table of slots, where the slot number is the handle. Registration
 * by first free slot and by stack cursor both end in Create, which checks the image, takes one
 * descriptor per tone from the memory manager and adds the body size to the manager's total;
 * Release undoes both. A slot counts as taken exactly when its nHeaderAddr is non-null, and
 * lookups that read the image test that first. Init has to supply a memory manager before a bank
 * can be created. Nothing here takes a lock, so calls from several threads need ordering from
 * outside.
 */
#include "sound/CvoSound2BankMgr.h"

CvoSound2BankMgr::CvoSound2BankMgr() {
    for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h) {
        m_nState[h] = 0;
        m_sParam[h].nHeaderAddr = m_sParam[h].nBodyAddr = nullptr;
        // -1 marks an entry without a descriptor; DropDescriptors passes any value from 0 up to
        // Free.
        for (auto& m : m_sParam[h].nMemHandle) m = -1;
    }
}

voSINT32 CvoSound2BankMgr::Init(voSnd2MemMgr* pMemMgr) {
    m_nRegisteredNum = m_nCursorHandle = 0;
    // Descriptors from an earlier Init go back to the manager that issued them, so this has to run
    // before m_pMemMgr is replaced.
    if (m_pMemMgr)
        for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h) DropDescriptors(h, VOD_SOUND2_TONE_MAX);
    for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h) m_nState[h] = 0;
    if (!pMemMgr) return VOD_SOUND2_NG;
    m_pMemMgr = pMemMgr;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2BankMgr::End() {
    // ReleaseAll still calls the manager, so the pointer is cleared after it; a second End skips
    // this step.
    if (m_pMemMgr) ReleaseAll();
    m_pMemMgr = nullptr;
    return VOD_SOUND2_OK;
}

// Frees the descriptors of the first count tones of slot h. Each entry then becomes -1, so
// dropping the same slot again frees nothing twice.
void CvoSound2BankMgr::DropDescriptors(voSINT32 h, voSINT32 count) {
    for (voSINT32 t = 0; t < count && t < VOD_SOUND2_TONE_MAX; ++t) {
        voSINT32& m = m_sParam[h].nMemHandle[t];
        if (m >= 0) m_pMemMgr->Free(m);
        m = -1;
    }
}

voSINT32 CvoSound2BankMgr::FirstFree() const {
    for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h)
        if (!m_sParam[h].nHeaderAddr) return h;
    return -1;
}

// *pHandle is written only on success, and pHandle may be null.
voSINT32 CvoSound2BankMgr::Register(const void* pBank, size_t nSize, voSINT32* pHandle) {
    const voSINT32 h = FirstFree();
    if (h < 0) return VOD_SOUND2_ERROR_BANK_NOT_HANDLESPACE;
    const voSINT32 r = Create(h, pBank, nSize, nullptr, 0);
    if (r == VOD_SOUND2_OK && pHandle) *pHandle = h;
    return r;
}
voSINT32 CvoSound2BankMgr::RegisterSplit(const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize,
                                         voSINT32* pHandle) {
    if (!pBody) return VOD_SOUND2_ERROR_BANK_BODY_NULL;
    const voSINT32 h = FirstFree();
    if (h < 0) return VOD_SOUND2_ERROR_BANK_NOT_HANDLESPACE;
    const voSINT32 r = Create(h, pHeader, nHdSize, pBody, nBdSize);
    if (r == VOD_SOUND2_OK && pHandle) *pHandle = h;
    return r;
}
// Stack-style registration: the bank goes into the cursor slot, not the first free one. If
// Register already took that slot, Create fails and the cursor stays where it is.
voSINT32 CvoSound2BankMgr::Push(const void* pBank, size_t nSize, voSINT32* pHandle) {
    if (m_nCursorHandle > VOD_SOUND2_BANK_MAX - 1) return VOD_SOUND2_ERROR_BANK_NOT_HANDLESPACE;
    const voSINT32 r = Create(m_nCursorHandle, pBank, nSize, nullptr, 0);
    if (r == VOD_SOUND2_OK) {
        if (pHandle) *pHandle = m_nCursorHandle;
        ++m_nCursorHandle;
    }
    return r;
}
voSINT32 CvoSound2BankMgr::PushSplit(const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize,
                                     voSINT32* pHandle) {
    if (m_nCursorHandle > VOD_SOUND2_BANK_MAX - 1) return VOD_SOUND2_ERROR_BANK_NOT_HANDLESPACE;
    if (!pBody) return VOD_SOUND2_ERROR_BANK_BODY_NULL;
    const voSINT32 r = Create(m_nCursorHandle, pHeader, nHdSize, pBody, nBdSize);
    if (r == VOD_SOUND2_OK) {
        if (pHandle) *pHandle = m_nCursorHandle;
        ++m_nCursorHandle;
    }
    return r;
}
voSINT32 CvoSound2BankMgr::Pop() {
    if (m_nCursorHandle <= 0) return VOD_SOUND2_ERROR_BANK_NO_BANK;
    // The result is ignored, so the cursor also steps down when this bank was already released
    // through its handle.
    Release(m_nCursorHandle - 1);
    --m_nCursorHandle;
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2BankMgr::Create(voSINT32 h, const void* pHeader, size_t nHdSize, const void* pBody,
                                  size_t nBdSize) {
    // The unsigned cast lets one comparison reject negative handles too: -1 becomes 4294967295.
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    if (m_sParam[h].nHeaderAddr) return VOD_SOUND2_ERROR_BANK_USED_HANDLE;
    if (!pHeader) return VOD_SOUND2_ERROR_BANK_HEADER_NULL;
    // The size test precedes the version and endian reads, which touch the image before CheckImage
    // has run.
    if (!m_pMemMgr || nHdSize < 3) return VOD_SOUND2_NG;
    if (CvoSound2BankInfo::GetMajorVersion(pHeader) != 2 || CvoSound2BankInfo::GetMinorVersion(pHeader) != 1)
        return VOD_SOUND2_ERROR_BANK_INVALID_VERSION;
    if (CvoSound2BankInfo::GetEndian(pHeader) != 1) return VOD_SOUND2_ERROR_BANK_INVALID_ENDIAN;
    if (CvoSound2BankInfo::CheckImage(pHeader, nHdSize, pBody, nBdSize) != VOD_SOUND2_OK) return VOD_SOUND2_NG;

    const VOS_SOUND2_BANK_HEADER hd = CvoSound2BankInfo::GetHeaderInfo(pHeader);
    // In a one-buffer image the wave data starts nHdSize bytes after the header's first byte.
    const voUINT8* body = pBody ? static_cast<const voUINT8*>(pBody)
                                : static_cast<const voUINT8*>(pHeader) + hd.nHdSize;
    for (voSINT32 t = 0; t < hd.nToneNum; ++t) {
        stVoSound2Tone tone;
        _voSound2ReadTone(CvoSound2BankInfo::GetVoiceAttr(pHeader, t), tone);
        VOS_SND2_MEM_ALLOC_INFO info = {};
        info.bStream = 0;
        info.nSize = tone.attr.nWaveSize;
        // This and the addresses below point into the caller's image; no wave data is copied here.
        info.nDataAddr = body + tone.attr.nBankOffset;
        info.nFmtAddr = tone.pFmt;
        info.nVoiceAttrAddr = tone.pAttr;
        info.nDataSheetAddr = tone.pDataSheet;
        const voSINT32 m = m_pMemMgr->Alloc(&info);
        if (m < 0) {
            // Only tones 0 to t-1 hold descriptors at this point: a failure at tone 3 frees those
            // of 0, 1 and 2.
            DropDescriptors(h, t);
            return VOD_SOUND2_ERROR_BANK_MEMMGR_ALLOC_FAILED;
        }
        m_sParam[h].nMemHandle[t] = m;
    }
    // The manager counts in signed 32 bits, so a body of 2 GiB or more is refused before the cast
    // could turn it negative.
    if (hd.nBdSize >= 0x80000000u || m_pMemMgr->AddAllocSize(voSINT32(hd.nBdSize)) < 0) {
        DropDescriptors(h, hd.nToneNum);
        return VOD_SOUND2_ERROR_BANK_OVERFLOW_MEMSIZE;
    }
    // The slot is marked as taken only after every step that can fail, so a failed Create leaves
    // it free.
    m_sParam[h].nHeaderAddr = static_cast<const voUINT8*>(pHeader);
    m_sParam[h].nBodyAddr = body;
    ++m_nRegisteredNum;
    m_nState[h] = 1;
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2BankMgr::Release(voSINT32 h) {
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    if (!m_sParam[h].nHeaderAddr) return VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE;
    // The body size is read from the image again, so the image must still be in memory with the
    // size that Create added. This must come before nHeaderAddr is cleared.
    m_pMemMgr->SubtractAllocSize(voSINT32(CvoSound2BankInfo::GetBodyFileSize(m_sParam[h].nHeaderAddr)));
    DropDescriptors(h, VOD_SOUND2_TONE_MAX);
    m_sParam[h].nHeaderAddr = m_sParam[h].nBodyAddr = nullptr;
    m_nState[h] = 0;
    --m_nRegisteredNum;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2BankMgr::ReleaseAll() {
    m_nRegisteredNum = m_nCursorHandle = 0;
    // Sizes are subtracted for taken slots only, while their header addresses are still set; the
    // second loop clears them.
    for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h)
        if (m_sParam[h].nHeaderAddr)
            m_pMemMgr->SubtractAllocSize(voSINT32(CvoSound2BankInfo::GetBodyFileSize(m_sParam[h].nHeaderAddr)));
    for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h) {
        DropDescriptors(h, VOD_SOUND2_TONE_MAX);
        m_sParam[h].nHeaderAddr = m_sParam[h].nBodyAddr = nullptr;
        m_nState[h] = 0;
    }
    return 0;
}

voSINT32 CvoSound2BankMgr::GetState(voSINT32 h, voSINT32* s) {
    if (!s) return VOD_SOUND2_ERROR_BANK_STATUS_NULL;
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) {
        *s = -1;
        return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    }
    // The first query moves a new bank from state 1 to 3 before reporting, so callers see 3 for a
    // registered bank and 0 for an empty slot.
    if (m_nState[h] == 1) m_nState[h] = 3;
    *s = m_nState[h];
    return VOD_SOUND2_OK;
}
// *id is set to -1 before the handle is checked, so a failed call leaves no stale ID behind.
voSINT32 CvoSound2BankMgr::GetID(voSINT32 h, voSINT32* id) const {
    if (!id) return VOD_SOUND2_ERROR_BANK_ID_NULL;
    *id = -1;
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    if (!m_sParam[h].nHeaderAddr) return VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE;
    *id = CvoSound2BankInfo::GetBankID(m_sParam[h].nHeaderAddr);
    return VOD_SOUND2_OK;
}
// When several banks share an ID, the lowest handle wins.
voSINT32 CvoSound2BankMgr::SearchHandle(voSINT32 id) const {
    for (voSINT32 h = 0; h < VOD_SOUND2_BANK_MAX; ++h)
        if (m_sParam[h].nHeaderAddr && CvoSound2BankInfo::GetBankID(m_sParam[h].nHeaderAddr) == id) return h;
    return VOD_SOUND2_ERROR_BANK_NOT_FOUND_ID;
}
voSINT32 CvoSound2BankMgr::GetHeaderAddr(voSINT32 h, const voUINT8** p) const {
    if (!p) return VOD_SOUND2_ERROR_BANK_HEADER_NULL;
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    if (!m_sParam[h].nHeaderAddr) return VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE;
    *p = m_sParam[h].nHeaderAddr;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2BankMgr::GetBodyAddr(voSINT32 h, const voUINT8** p) const {
    if (!p) return VOD_SOUND2_ERROR_BANK_BODY_NULL;
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    if (!m_sParam[h].nHeaderAddr) return VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE;
    *p = m_sParam[h].nBodyAddr;
    return VOD_SOUND2_OK;
}
// The descriptor and the error codes share the return value; the tone limit is the bank's own tone
// count, not the array size.
voSINT32 CvoSound2BankMgr::GetMemHandle(voSINT32 h, voSINT32 t) const {
    if (voUINT32(h) >= VOD_SOUND2_BANK_MAX) return VOD_SOUND2_ERROR_BANK_INVALID_HANDLE;
    if (!m_sParam[h].nHeaderAddr) return VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE;
    if (t < 0 || t >= CvoSound2BankInfo::GetToneNum(m_sParam[h].nHeaderAddr))
        return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    return m_sParam[h].nMemHandle[t];
}
