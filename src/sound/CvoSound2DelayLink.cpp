/*
 * Keeps tones that are to sound later, each in a slot spread over two parallel arrays: the tone in
 * m_sParam and its waiting state in m_sQue, under one index. A request fills a free slot, DoMain
 * runs the delays down, and DequeReadyQue hands out what is due and frees the slot. In between,
 * entries can be changed or cancelled by request id, and cancelled by voice group or bank. A
 * request id of 0 marks a free slot, which is why searches by id refuse 0.
 */
#include "sound/CvoSound2DelayLink.h"

#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

// Both arrays are reset together. The listener and emitter keep their old values here; Init resets
// those itself.
void CvoSound2DelayLink::Free(int i) {
    VOS_SOUND2_DELAY_LINK_PARAM& p = m_sParam[i];
    p.nReqId = 0;
    p.nBankHandle = p.nBankID = p.nToneNo = -1;
    p.nHeaderAddr = p.nDataSheetAddr = p.nVoiceAttrAddr = nullptr;
    p.nVoiceGrp = -1;
    p.bFlag3d = p.bPause = 0;
    p.sProgParam = VOS_SOUND2_VOICE_CH_PROG_PARAM();
    m_sQue[i] = {-1, 0, 0};
}
// Drops all waiting tones, but leaves the drop count as it is.
voSINT32 CvoSound2DelayLink::Init() {
    for (int i = 0; i < kEntries; ++i) {
        m_sParam[i].sListener = VOS_SOUND2_3D_LISTENER();
        m_sParam[i].sEmitter = VOS_SOUND2_3D_EMITTER();
        Free(i);
    }
    return 0;
}
// A tone origin of 0 or more makes a key-off link, a negative one a plain delay. The request id
// must not be 0, or the slot would still count as free.
voSINT32 CvoSound2DelayLink::RequestDelayLink(const VOS_SOUND2_DELAY_LINK_PARAM& p, voSINT32 d, voSINT32 org) {
    for (int i = 0; i < kEntries; ++i)
        if (m_sParam[i].nReqId == 0) {
            m_sParam[i] = p;
            m_sQue[i] = {org, d, 0};
            return 0;
        }
    ++m_nDropCnt;
    return -1;
}
voSINT32 CvoSound2DelayLink::DoMain(voSINT32 t, bool bPause, bool bIgnore, const bool* keyOff) {
    for (int i = 0; i < kEntries; ++i) {
        const VOS_SOUND2_DELAY_LINK_PARAM& p = m_sParam[i];
        VOS_SOUND2_DELAY_LINK_QUE& q = m_sQue[i];
        if (p.nReqId == 0 || !p.nDataSheetAddr) continue;
        // Under a general pause an entry stands still if bit 0 of the data sheet word at 76 is
        // set, or in any case when bIgnore is given.
        if (bPause && ((S32(p.nDataSheetAddr, 76) & 1) || bIgnore)) continue;
        if (p.bPause) continue;
        // A key-off link does not start its delay until its origin is released. The keyOff array
        // is indexed by slot, not by tone, and needs kEntries elements.
        if (q.nToneOrg >= 0) {
            if (keyOff && keyOff[i]) q.bKeyOnReq = 1;
            if (!q.bKeyOnReq) continue;
        }
        // Zero or less means the delay has run: a delay of 20 in steps of 16 goes to 4, then to
        // -12, and is due.
        if (q.nDelayCnt > 0) q.nDelayCnt -= t;
    }
    return 0;
}
// Hands out one due entry per call, by lowest slot and not by earliest due time, so a caller
// repeats it until it returns something other than 0. With a null out the entry is dropped.
voSINT32 CvoSound2DelayLink::DequeReadyQue(VOS_SOUND2_DELAY_LINK_PARAM* out) {
    for (int i = 0; i < kEntries; ++i) {
        if (m_sParam[i].nReqId == 0 || m_sQue[i].nDelayCnt > 0) continue;
        if (m_sQue[i].nToneOrg >= 0 && !m_sQue[i].bKeyOnReq) continue;
        if (out) *out = m_sParam[i];
        Free(i);
        return 0;
    }
    return VOD_SOUND2_NG;
}
// The index is a slot, as in DoMain's key-off array. A free slot succeeds too and gives id 0, bank
// -1 and origin -1.
voSINT32 CvoSound2DelayLink::GetKeyOffLinkParam(voSINT32 i, voUINT32* id, voSINT32* bank, voSINT32* org) const {
    if (i < 0 || i >= kEntries) return VOD_SOUND2_NG;
    *id = m_sParam[i].nReqId;
    *bank = m_sParam[i].nBankHandle;
    *org = m_sQue[i].nToneOrg;
    return 0;
}
voSINT32 CvoSound2DelayLink::DeleteLinkQue(voUINT32 id, bool del) {
    if (del)
        for (int i = 0; i < kEntries; ++i)
            if (id != 0 && m_sParam[i].nReqId == id) Free(i);
    return 0;
}
voSINT32 CvoSound2DelayLink::KeyOff(voUINT32 id) {
    for (int i = 0; i < kEntries; ++i) {
        if (id == 0 || m_sParam[i].nReqId != id) continue;
        // A plain delay is cancelled by the key-off, while a key-off link has been waiting for
        // just this and may now run its delay.
        if (m_sQue[i].nToneOrg < 0)
            Free(i);
        else
            m_sQue[i].bKeyOnReq = 1;
    }
    return 0;
}
voSINT32 CvoSound2DelayLink::KeyGroupOff(voSINT32 g) {
    for (int i = 0; i < kEntries; ++i)
        if (m_sParam[i].nReqId != 0 && m_sParam[i].nVoiceGrp == g) Free(i);
    return 0;
}
// Entries keep raw pointers that DoMain and GetQueNumForWave read, so they must be dropped before
// the bank's memory goes.
voSINT32 CvoSound2DelayLink::BankFree(voSINT32 h) {
    for (int i = 0; i < kEntries; ++i)
        if (m_sParam[i].nReqId != 0 && m_sParam[i].nBankHandle == h) Free(i);
    return 0;
}
// Applies f to every waiting entry of the request, as one request id may stand in several slots.
// Gives 0 if at least one matched, otherwise -1.
template <class F>
voSINT32 CvoSound2DelayLink::ForReq(voUINT32 id, F f) {
    bool any = false;
    for (int i = 0; i < kEntries; ++i)
        if (id != 0 && m_sParam[i].nReqId == id) {
            f(m_sParam[i]);
            any = true;
        }
    return any ? 0 : -1;
}
voSINT32 CvoSound2DelayLink::SetProgVolume(voUINT32 id, voFLOAT v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam.fVolume = v; });
}
voSINT32 CvoSound2DelayLink::SetProgPan(voUINT32 id, voFLOAT v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam.fPan = v; });
}
voSINT32 CvoSound2DelayLink::SetProgPitch(voUINT32 id, voSINT32 v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam.nPitch = v; });
}
voSINT32 CvoSound2DelayLink::SetProgFxVolDecibel(voUINT32 id, voFLOAT v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam.fFxDecibel = v; });
}
voSINT32 CvoSound2DelayLink::SetProgLowPassFilter(voUINT32 id, voFLOAT v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam.fLowPass = v; });
}
voSINT32 CvoSound2DelayLink::SetProgHighPassFilter(voUINT32 id, voFLOAT v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam.fHighPass = v; });
}
voSINT32 CvoSound2DelayLink::SetProgParam(voUINT32 id, const VOS_SOUND2_VOICE_CH_PROG_PARAM& v) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.sProgParam = v; });
}
voSINT32 CvoSound2DelayLink::SetProg3DParam(voUINT32 id, const VOS_SOUND2_3D_LISTENER* l,
                                            const VOS_SOUND2_3D_EMITTER* e) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) {
        // A null pointer leaves that half as it was, so either can be updated alone.
        if (l) p.sListener = *l;
        if (e) p.sEmitter = *e;
    });
}
voSINT32 CvoSound2DelayLink::SetPauseOn(voUINT32 id) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.bPause = 1; });
}
voSINT32 CvoSound2DelayLink::SetPauseOff(voUINT32 id) {
    return ForReq(id, [&](VOS_SOUND2_DELAY_LINK_PARAM& p) { p.bPause = 0; });
}
voSINT32 CvoSound2DelayLink::GetQueNumForReqId(voUINT32 id) const {
    voSINT32 n = 0;
    for (const auto& p : m_sParam) n += id != 0 && p.nReqId == id;
    return n;
}
voSINT32 CvoSound2DelayLink::GetQueNumForToneNo(voSINT32 h, voSINT32 t) const {
    voSINT32 n = 0;
    for (const auto& p : m_sParam) n += p.nReqId != 0 && p.nBankHandle == h && p.nToneNo == t;
    return n;
}
voSINT32 CvoSound2DelayLink::GetQueNumForWave(voSINT32 h, voUINT32 off) const {
    voSINT32 n = 0;
    for (const auto& p : m_sParam)
        n += p.nReqId != 0 && p.nBankHandle == h && p.nVoiceAttrAddr && U32(p.nVoiceAttrAddr, 24) == off;
    return n;
}
voSINT32 CvoSound2DelayLink::GetQueNumForBankId(voSINT32 id) const {
    voSINT32 n = 0;
    for (const auto& p : m_sParam) n += p.nReqId != 0 && p.nBankID == id;
    return n;
}
