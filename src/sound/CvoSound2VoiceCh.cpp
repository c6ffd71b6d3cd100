/*
 * Decides which voice channel a new tone gets and follows each channel's state until it is free
 * again. A key-on runs through _setParamBase, which asks _selectRequestCh for a channel, clears it
 * and marks it START; ConvertState later moves it to PLAY or frees it. Everything works on the
 * shared m_sParam array, and nothing here takes a lock, so calls from several threads need
 * serialising outside. SetGroupParam has to come before the first key-on, because the constructor
 * leaves every group limit at 0 and selection refuses such a group.
 */
#include "sound/CvoSound2VoiceCh.h"

#include "sound/CvoSound2Calc.h"
#include "sound/VoSound2Reader.h"

using namespace nsVoSound2Reader;

namespace {
// Data sheet fields read here (offsets within the data sheet).
voSINT32 SheetGroup(const voUINT8* s) { return S32(s, 52); }
voSINT32 SheetPrior(const voUINT8* s) { return S32(s, 64); }
voSINT32 SheetProb(const voUINT8* s) { return S32(s, 68); }
voSINT32 SheetFlag(const voUINT8* s) { return S32(s, 76); }
}  // namespace

CvoSound2VoiceCh::CvoSound2VoiceCh() {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        // _reset reads the old state to preserve a mask, so the state needs a defined value before
        // the first call.
        m_sParam[ch].nState = VOD_SOUND2_CH_FREE;
        _reset(ch);
    }
    for (voSINT32 g = 0; g < VOD_SOUND2_GROUP_MAX; ++g) m_nGroupChMax[g] = m_nGroupAheadFlag[g] = 0;
}

// Puts a channel back to its defaults. A masked channel stays masked; every other state ends as
// FREE.
void CvoSound2VoiceCh::_reset(voSINT32 ch) {
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    const voSINT32 state = p.nState == VOD_SOUND2_CH_MASK ? VOD_SOUND2_CH_MASK : VOD_SOUND2_CH_FREE;
    // Clears the whole record, which also nulls nDataSheetAddr. The pause methods and _chPrior
    // take that null to mean that no tone is held.
    p = VOS_SOUND2_VOICE_CH_PARAM();
    p.nReqId = 0;
    p.nBankHandle = -1;
    p.nState = state;
    p.fBaseSpDist = 1.0f;
    for (auto& m : p.s3dParam.fMatrix) m = 1.0f;
    p.s3dParam.fReverb = 0;
    // These are factors, so 1 is the neutral value: with fPrior at 1, _chPrior leaves the sheet's
    // priority as it is.
    p.s3dParam.fLowPass = p.s3dParam.fHighPass = p.s3dParam.fPrior = p.s3dParam.fPitchRate = 1.0f;
    p.s3dParam.fDistVol = 1.0f;
    p.sListener.nMicType = -1;
    p.sEmitter.fConeAngle = 0;
    p.sProgParam = VOS_SOUND2_VOICE_CH_PROG_PARAM();
}

voSINT32 CvoSound2VoiceCh::SetParamNormal(voUINT32 id, const voUINT8* s, const voUINT8* a) {
    return _setParamBase(id, s, a, GROUP_DEFAULT, 1.0f);
}
voSINT32 CvoSound2VoiceCh::SetParamGroup(voUINT32 id, const voUINT8* s, const voUINT8* a, voSINT32 g) {
    return _setParamBase(id, s, a, g, 1.0f);
}
voSINT32 CvoSound2VoiceCh::SetParam3D(voUINT32 id, const voUINT8* s, const voUINT8* a, voSINT32 g, voFLOAT f) {
    return _setParamBase(id, s, a, g, f);
}

// Returns the channel number on success. Every refusal comes before the first write to a channel,
// so a failed request leaves the sounding voices untouched.
voSINT32 CvoSound2VoiceCh::_setParamBase(voUINT32 id, const voUINT8* s, const voUINT8* a, voSINT32 group,
                                         voFLOAT factor) {
    if (!s) return VOD_SOUND2_NG;
    if (group == GROUP_DEFAULT) group = SheetGroup(s);
    voSINT32 prior = SheetPrior(s);
    // Only priorities up to 999 are scaled, and the product is cut towards zero: 500 with factor
    // 0.5 gives 250, 5 gives 2, while 1000 stays 1000 at any distance factor.
    if (prior <= 999) prior = voSINT32(voFLOAT(prior) * factor);
    const voSINT32 prob = SheetProb(s);
    // At 100 no random number is drawn. At 30, remainders below 30 go on and those from 30 to 99
    // drop the tone.
    if (prob != 100) {
        const voSINT32 r = _voSound2Rand() % 100;
        if (!(prob > r)) return VOD_SOUND2_ERROR_VOICE_PROBABILITY;
    }
    const voSINT32 ch = _selectRequestCh(0, VOD_SOUND2_VOICE_CH_NUM - 1, prior, group);
    if (ch < 0) return ch;
    // The chosen channel may still hold an older voice. Without the reset its pause flag, loop
    // cancel and counters would carry over to the new tone. nBankHandle is left at -1 here.
    m_sParam[ch].nState = VOD_SOUND2_CH_FREE;
    _reset(ch);
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    p.nReqId = id;
    p.nState = VOD_SOUND2_CH_START;
    p.nAttrAddr = a;
    p.nVoiceGrp = group;
    p.nDataSheetAddr = s;
    return ch;
}

// Computed afresh on each call, so a 3D voice's rank follows its current fPrior. The data sheet is
// read again each time and must stay in memory while a channel refers to it.
voSINT32 CvoSound2VoiceCh::_chPrior(voSINT32 ch) const {
    const VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    if (!p.nDataSheetAddr) return 0;
    voSINT32 prior = SheetPrior(p.nDataSheetAddr);
    if (p.bFlag3d && prior <= 999) prior = voSINT32(voFLOAT(prior) * p.s3dParam.fPrior);
    return prior;
}

// Changes nothing, only chooses. Below the group limit the first free channel wins; otherwise a
// voice is picked for replacement, from the same group if the group is full, or from all groups if
// only the channels have run out.
voSINT32 CvoSound2VoiceCh::_selectRequestCh(voSINT32 first, voSINT32 last, voSINT32 prior, voSINT32 group) const {
    if (group < 0 || group >= m_nGroupNum) return VOD_SOUND2_ERROR_VOICE_LIMIT_GROUP;
    if (m_nGroupChMax[group] < 1) return VOD_SOUND2_ERROR_VOICE_GROUP_ZERO;
    bool cand[VOD_SOUND2_VOICE_CH_NUM] = {};
    voSINT32 count = 0;
    // Counts over all channels, not just first to last. Releasing and paused voices still count
    // towards the limit.
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Used(m_sParam[ch].nState) && m_sParam[ch].nVoiceGrp == group) ++count;
    // A full group replaces one of its own voices even when other channels are free, which keeps
    // the count at the limit. With the ahead flag set, the old voices stay and the new tone is
    // refused.
    if (count == m_nGroupChMax[group]) {
        if (m_nGroupAheadFlag[group]) return VOD_SOUND2_ERROR_VOICE_PRIOR_OLDVOICE;
        for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
            cand[ch] = Used(m_sParam[ch].nState) && m_sParam[ch].nVoiceGrp == group;
    } else if (count > m_nGroupChMax[group]) {
        // Reached when the limit was lowered under sounding voices, say from 4 to 2 with 3 in use:
        // swapping one for one would still leave 3.
        return VOD_SOUND2_NG;
    } else {
        for (voSINT32 ch = first; ch <= last; ++ch)
            if (m_sParam[ch].nState == VOD_SOUND2_CH_FREE || m_sParam[ch].nState == VOD_SOUND2_CH_FREE2) return ch;
        for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) cand[ch] = Used(m_sParam[ch].nState);
    }
    // If any candidate is already releasing, only releasing ones remain, so a fading voice goes
    // before a held one even if its priority is higher.
    bool anyRelease = false;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        anyRelease |= cand[ch] && m_sParam[ch].nState == VOD_SOUND2_CH_RELEASE;
    if (anyRelease)
        for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
            cand[ch] = cand[ch] && m_sParam[ch].nState == VOD_SOUND2_CH_RELEASE;
    voSINT32 lowest = -1;
    bool found = false;
    for (voSINT32 ch = first; ch <= last; ++ch) {
        if (!cand[ch]) continue;
        const voSINT32 pr = _chPrior(ch);
        if (!found || pr < lowest) lowest = pr;
        found = true;
    }
    // An equal priority is enough to replace: against candidates of 50, 50 and 80, a request of 50
    // takes one of the 50s and a request of 49 is refused.
    if (prior < lowest) return VOD_SOUND2_ERROR_VOICE_NOT_FOUND_SPACE;
    voSINT32 best = -1;
    for (voSINT32 ch = first; ch <= last; ++ch) {
        if (!cand[ch] || _chPrior(ch) != lowest) continue;
        // Among equals the smallest request id, the earliest request, gives way. If ids match too,
        // the lower channel is kept as the choice.
        if (best < 0 || m_sParam[ch].nReqId < m_sParam[best].nReqId) best = ch;
    }
    return best >= 0 ? best : voSINT32(VOD_SOUND2_NG);
}

// A voice in START, PLAY or PAUSE only moves to RELEASE and keeps its channel until ConvertState
// or OffParamForce clears it. As it leaves PAUSE, a later resume no longer restores its old state.
voSINT32 CvoSound2VoiceCh::OffParam(voSINT32 ch) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    if (p.nState == VOD_SOUND2_CH_FREE || p.nState == VOD_SOUND2_CH_FREE2)
        _reset(ch);
    else if (p.nState != VOD_SOUND2_CH_MASK)
        p.nState = VOD_SOUND2_CH_RELEASE;
    return VOD_SOUND2_OK;
}
// Skips the release phase: the record is cleared at once, and only a mask survives.
voSINT32 CvoSound2VoiceCh::OffParamForce(voSINT32 ch) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    _reset(ch);
    return VOD_SOUND2_OK;
}
void CvoSound2VoiceCh::OffParamAll() {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) OffParam(ch);
}
void CvoSound2VoiceCh::OffParamForceOnMemory() {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) OffParamForce(ch);
}

// The caller must pass a valid channel; ch is not checked. With bHandling false, any state but
// FREE and MASK is cleared, whatever bPlay says.
void CvoSound2VoiceCh::ConvertState(voSINT32 ch, bool bPlay, bool bHandling) {
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    if (p.nState == VOD_SOUND2_CH_MASK) return;
    if (bHandling) {
        if (bPlay) {
            if (p.nState == VOD_SOUND2_CH_START) p.nState = VOD_SOUND2_CH_PLAY;
            return;
        }
        // A voice just started or paused may well not be playing; without this exception it would
        // lose its channel.
        if (p.nState == VOD_SOUND2_CH_START || p.nState == VOD_SOUND2_CH_PAUSE) return;
    }
    if (p.nState != VOD_SOUND2_CH_FREE) _reset(ch);
}

// A paused voice matches neither state, so both counters stand still until it resumes.
void CvoSound2VoiceCh::CheckAdsr(voSINT32 t) {
    for (auto& p : m_sParam) {
        if (p.nState == VOD_SOUND2_CH_PLAY) p.nAttackCnt += t;
        if (p.nState == VOD_SOUND2_CH_RELEASE) p.nReleaseCnt += t;
    }
}

// Takes the first channel in state FREE, passing over FREE2, and reports it both in *pCh and as
// the result. *pCh is not written when none is found.
voSINT32 CvoSound2VoiceCh::SetMaskOne(voSINT32* pCh) {
    if (!pCh) return VOD_SOUND2_NG;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (m_sParam[ch].nState == VOD_SOUND2_CH_FREE) {
            m_sParam[ch].nState = VOD_SOUND2_CH_MASK;
            *pCh = ch;
            return ch;
        }
    return VOD_SOUND2_NG;
}
voSINT32 CvoSound2VoiceCh::SetMask(voSINT32 ch) {
    if (!Valid(ch) || m_sParam[ch].nState != VOD_SOUND2_CH_FREE) return VOD_SOUND2_NG;
    m_sParam[ch].nState = VOD_SOUND2_CH_MASK;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::ResetMask(voSINT32 ch) {
    if (!Valid(ch) || m_sParam[ch].nState != VOD_SOUND2_CH_MASK) return VOD_SOUND2_NG;
    m_sParam[ch].nState = VOD_SOUND2_CH_FREE;
    return VOD_SOUND2_OK;
}
void CvoSound2VoiceCh::ResetMaskAll() {
    for (auto& p : m_sParam)
        if (p.nState == VOD_SOUND2_CH_MASK) p.nState = VOD_SOUND2_CH_FREE;
}

// Reads the data sheet without a null test, so callers must check nDataSheetAddr first, as the
// order of their conditions does.
bool CvoSound2VoiceCh::_pausable(voSINT32 ch) const {
    return m_bPauseFlagIgnore || (SheetFlag(m_sParam[ch].nDataSheetAddr) & 1);
}
voSINT32 CvoSound2VoiceCh::SetSystemPauseOnAll() {
    if (m_bSystemPause) return VOD_SOUND2_NG;
    m_bSystemPause = true;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
        // Skipping channels already in PAUSE matters: saving again would overwrite nPauseState
        // with PAUSE, and resuming could never bring the voice back.
        if (p.nDataSheetAddr && p.nState != VOD_SOUND2_CH_PAUSE && p.nState != VOD_SOUND2_CH_MASK && _pausable(ch)) {
            p.nPauseState = p.nState;
            p.nState = VOD_SOUND2_CH_PAUSE;
        }
    }
    return VOD_SOUND2_OK;
}
// Pauses one channel the way the system pause does, but sets neither m_bSystemPause nor bPause.
voSINT32 CvoSound2VoiceCh::SetSystemPauseOn(voSINT32 ch) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    if (!p.nDataSheetAddr || p.nState == VOD_SOUND2_CH_PAUSE || p.nState == VOD_SOUND2_CH_MASK || !_pausable(ch))
        return VOD_SOUND2_NG;
    p.nPauseState = p.nState;
    p.nState = VOD_SOUND2_CH_PAUSE;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetPauseOn(voSINT32 ch) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    if (p.bPause) return VOD_SOUND2_NG;
    // The flag is set before the state is examined, so it sticks even when NG follows. A voice
    // already held by the system pause then stays paused when that ends. The sheet's pause bit is
    // not consulted here.
    p.bPause = 1;
    if (!p.nDataSheetAddr || p.nState == VOD_SOUND2_CH_PAUSE || p.nState == VOD_SOUND2_CH_MASK) return VOD_SOUND2_NG;
    p.nPauseState = p.nState;
    p.nState = VOD_SOUND2_CH_PAUSE;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetSystemPauseOffAll() {
    if (!m_bSystemPause) return VOD_SOUND2_NG;
    m_bSystemPause = false;
    // Voices the caller paused individually keep PAUSE and wait for SetPauseOff.
    for (auto& p : m_sParam)
        if (p.nState == VOD_SOUND2_CH_PAUSE && !p.bPause) p.nState = p.nPauseState;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetPauseOff(voSINT32 ch) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    VOS_SOUND2_VOICE_CH_PARAM& p = m_sParam[ch];
    if (!p.bPause) return VOD_SOUND2_NG;
    p.bPause = 0;
    // During a system pause only the flag is dropped and NG is returned; SetSystemPauseOffAll then
    // restores the voice.
    if (!m_bSystemPause && p.nState == VOD_SOUND2_CH_PAUSE) {
        p.nState = p.nPauseState;
        return VOD_SOUND2_OK;
    }
    return VOD_SOUND2_NG;
}

// Both checks precede the copy, so a refused call keeps the old limits. Groups from n upwards keep
// their entries, but selection rejects them through m_nGroupNum. Sounding voices are not touched.
voSINT32 CvoSound2VoiceCh::SetGroupParam(const voSINT32* max, const voSINT32* ahead, voSINT32 n) {
    if (n < 0 || n > VOD_SOUND2_GROUP_MAX) return VOD_SOUND2_ERROR_VOICE_LIMIT_GROUP;
    if (!max || !ahead) return VOD_SOUND2_NG;
    for (voSINT32 g = 0; g < n; ++g) {
        m_nGroupChMax[g] = max[g];
        m_nGroupAheadFlag[g] = ahead[g];
    }
    m_nGroupNum = n;
    return VOD_SOUND2_OK;
}
bool CvoSound2VoiceCh::IsAllChFreeExceptMask() const {
    for (const auto& p : m_sParam)
        if (p.nState != VOD_SOUND2_CH_FREE && p.nState != VOD_SOUND2_CH_FREE2 && p.nState != VOD_SOUND2_CH_MASK)
            return false;
    return true;
}
voSINT32 CvoSound2VoiceCh::GetState(voSINT32 ch, voSINT32* s) const {
    if (!Valid(ch) || !s) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *s = m_sParam[ch].nState;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetChGrp(voSINT32 ch, voSINT32* g) const {
    if (!Valid(ch) || !g) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *g = m_sParam[ch].nVoiceGrp;
    return VOD_SOUND2_OK;
}
// Gives the lowest matching channel. Id 0 matches a cleared channel, so it does not identify a
// voice.
voSINT32 CvoSound2VoiceCh::SearchVoice(voUINT32 id) const {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (m_sParam[ch].nReqId == id) return ch;
    return -1;
}
// Matching the sheet as well tells apart channels that share one request id. Sheets are compared
// by address, not content.
voSINT32 CvoSound2VoiceCh::SearchVoiceTone(voUINT32 id, const voUINT8* s) const {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (m_sParam[ch].nReqId == id && m_sParam[ch].nDataSheetAddr == s) return ch;
    return -1;
}
voSINT32 CvoSound2VoiceCh::GetChParam(voSINT32 ch, VOS_SOUND2_VOICE_CH_PARAM* p) const {
    if (!Valid(ch) || !p) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *p = m_sParam[ch];
    return VOD_SOUND2_OK;
}
// Overwrites the whole record, state and pause fields included. Writing back a copy from
// GetChParam therefore undoes any change made in between.
voSINT32 CvoSound2VoiceCh::SetChParam(voSINT32 ch, const VOS_SOUND2_VOICE_CH_PARAM& p) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch] = p;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetProgVol(voSINT32 ch, voFLOAT v) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    // Zero is accepted; a negative volume is refused and the stored one stays.
    if (v < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_VOL;
    m_sParam[ch].sProgParam.fVolume = v;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetProgVol(voSINT32 ch, voFLOAT* v) const {
    if (!Valid(ch) || !v) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *v = m_sParam[ch].sProgParam.fVolume;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetProgParam(voSINT32 ch, const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch].sProgParam = p;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetProgParam(voSINT32 ch, VOS_SOUND2_VOICE_CH_PROG_PARAM* p) const {
    if (!Valid(ch) || !p) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *p = m_sParam[ch].sProgParam;
    return VOD_SOUND2_OK;
}

// Also works on a free channel, but the value is lost there, since the next key-on resets the
// record.
voSINT32 CvoSound2VoiceCh::SetProgPan(voSINT32 ch, voFLOAT v) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch].sProgParam.fPan = v;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetProgPan(voSINT32 ch, voFLOAT* v) const {
    if (!Valid(ch) || !v) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *v = m_sParam[ch].sProgParam.fPan;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetProgPitch(voSINT32 ch, voSINT32 v) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch].sProgParam.nPitch = v;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetProgPitch(voSINT32 ch, voSINT32* v) const {
    if (!Valid(ch) || !v) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *v = m_sParam[ch].sProgParam.nPitch;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetProgFxDecibel(voSINT32 ch, voFLOAT v) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch].sProgParam.fFxDecibel = v;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetProgFxDecibel(voSINT32 ch, voFLOAT* v) const {
    if (!Valid(ch) || !v) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *v = m_sParam[ch].sProgParam.fFxDecibel;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetProgLowPassFilter(voSINT32 ch, voFLOAT v) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch].sProgParam.fLowPass = v;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::GetProgLowPassFilter(voSINT32 ch, voFLOAT* v) const {
    if (!Valid(ch) || !v) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *v = m_sParam[ch].sProgParam.fLowPass;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2VoiceCh::SetProgHighPassFilter(voSINT32 ch, voFLOAT v) {
    if (!Valid(ch)) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sParam[ch].sProgParam.fHighPass = v;
    return VOD_SOUND2_OK;
}
// On failure *v is not written, so the caller must test the result before using it.
voSINT32 CvoSound2VoiceCh::GetProgHighPassFilter(voSINT32 ch, voFLOAT* v) const {
    if (!Valid(ch) || !v) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    *v = m_sParam[ch].sProgParam.fHighPass;
    return VOD_SOUND2_OK;
}
