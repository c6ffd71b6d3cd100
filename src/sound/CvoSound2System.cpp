/*
 * Turns requests to play a bank's tones into playback parameters for each voice: level, pitch,
 * speaker matrix, effect send and filters. Init has to succeed first, as the rest works through
 * the helper objects and the config it loads. KeyOnPrepareParam walks a tone's link chain,
 * prepares the immediate tones at once and queues the others; Main advances that queue by the
 * frame time, and CheckDelayLinkQue prepares the tones that have become ready. Both paths go
 * through _keyOnPrepareOnce, which claims a voice channel and stores the tone's inputs there.
 * GetUpdateParam later rebuilds the parameters from that channel record, and the compressor pass
 * in Main reads its level.
 */
#include "sound/CvoSound2System.h"

#include <cmath>
#include <cstring>

#include "sound/VoSound2.h"
#include "sound/VoSound2Bus.h"
#include "sound/VoSound2_3D.h"
#include "sound/voSnd2.h"

namespace {

// Decibels to linear gain with no floor: -20 gives 0.1, and -90 gives about 0.00003 rather than 0,
// so callers that need true silence must set 0 themselves.
voFLOAT Pow20(voFLOAT db) { return std::pow(10.0f, db / 20.0f); }

void ResetUpdate(VOS_SOUND2_UPDATE_PARAM& u) {
    u.fVol = 1.0f;
    u.fDecibel = 0;
    u.fPitch = 0;
    u.fFxWetVol = 0;
    u.fFxMixVol = 1.0f;
    u.fLowPassFilter = u.fHighPassFilter = 1.0f;
    for (auto& s : u.fSpeakerVol) s = 1.0f;
    u.bKeyOff = 0;
}
// The -1 entries mark a slot as holding no format, bank, tone or channel. Slots are reset before
// each reuse because a refused tone can leave its slot unfilled.
void ResetKeyParam(VOS_SOUND2_KEYON_PARAM& k) {
    ResetUpdate(k.sUpdate);
    k.nFileFormat = -1;
    k.bHudMute = 0;
    k.nLoopStart = k.nLoopLength = 0;
    k.nFxBus = 0;
    k.nBankHandle = -1;
    k.nToneNo = -1;
    k.nVoiceCh = -1;
}
// The smaller of two filter values, capped at 1: 0.8 and 1.2 give 0.8, while 1.5 and 1.2 give 1.
voFLOAT Min1(voFLOAT a, voFLOAT b) {
    const voFLOAT m = a < b ? a : b;
    return m < 1.0f ? m : 1.0f;
}
// The LFE entry of each row of a 3D matrix, raised by the voice level.
void Lfe3D(const voFLOAT* in, voFLOAT decibel, voFLOAT lfe, voFLOAT* out) {
    // Only column 3 of each row gets the level; the other entries are passed on as they are. An
    // entry that converts to 0 dB, with decibel -10 and lfe 4, becomes Pow20(-6), about 0.5.
    for (int i = 0; i < 36; ++i) out[i] = in[i];
    for (int r = 0; r < 6; ++r) {
        const voFLOAT x = in[6 * r + 3];
        out[6 * r + 3] = Pow20(_voSound2VolumeToDecibelsPlain(x) + decibel + lfe);
    }
}
}  // namespace

// A failed allocation can't be reported from here, so Init tests the helper pointers before it
// uses them. The common settings below are defaults that hold until SetConfig replaces them with
// the config's own.
CvoSound2System::CvoSound2System() {
    for (auto& d : m_fInputBusDecibel) d = -90.0f;
    for (auto& c : m_nBusInCnt) c = 0;
    for (auto& k : m_sKeyParam) ResetKeyParam(k);
    m_sCommonSetting = {12.0f, -90.0f, -3.0f, -45.0f, 0.1f, 0.0f, 0, 0};
    m_pBankMgr = _voSound2New<CvoSound2BankMgr>();
    m_pVoiceCh = _voSound2New<CvoSound2VoiceCh>();
    m_pCalc = _voSound2New<CvoSound2Calc>();
    m_pComp = _voSound2New<CvoSound2Comp>();
    m_pMic = _voSound2New<CvoSound2Mic>();
    m_pConfig = _voSound2New<CvoSound2Config>();
    m_pDelayLink = _voSound2New<CvoSound2DelayLink>();
}

// Helpers are released in the reverse order of their creation.
CvoSound2System::~CvoSound2System() {
    _voSound2Delete(m_pDelayLink);
    _voSound2Delete(m_pConfig);
    _voSound2Delete(m_pMic);
    _voSound2Delete(m_pComp);
    _voSound2Delete(m_pCalc);
    _voSound2Delete(m_pVoiceCh);
    _voSound2Delete(m_pBankMgr);
}

// The pointer test comes first because SetConfig uses m_pConfig straight away. If the config is
// refused, the bank manager and the delay link are left uninitialised.
voSINT32 CvoSound2System::Init(const void* cfg, size_t size, voSnd2MemMgr* mem) {
    if (!m_pBankMgr || !m_pVoiceCh || !m_pCalc || !m_pComp || !m_pMic || !m_pConfig || !m_pDelayLink)
        return VOD_SOUND2_NG;
    m_nOutputMode = 1;
    // Ids are incremented before use, so the first request gets 1; 0 stands for no request.
    m_nRequestCnt = 0;
    const voSINT32 r = SetConfig(cfg, size);
    if (r != VOD_SOUND2_OK) return r;
    m_pBankMgr->Init(mem);
    m_pDelayLink->Init();
    return VOD_SOUND2_OK;
}

// Applies the config in steps and stops at the first error, with the earlier steps already in
// effect. The data must be accepted before anything else, since each later step reads its values
// from m_pConfig.
voSINT32 CvoSound2System::SetConfig(const void* cfg, size_t size) {
    voSINT32 r = m_pConfig->SetBinData(cfg, size);
    if (r != VOD_SOUND2_OK) return r;
    _voSoundBusInit(*m_pConfig);
    m_sCommonSetting = *m_pConfig->GetCommonParam();
    for (voSINT32 i = 0; i < m_pConfig->GetOutputModeNum(); ++i) {
        const voSINT32* a = m_pConfig->GetOutputModeParam()[i].nSpAngle;
        // Entry 3 of the angles is passed over; that index is the LFE column in the speaker matrix
        // rows.
        r = voSound2_3DSetSpeakerAngleMode(i, voFLOAT(a[0]), voFLOAT(a[1]), voFLOAT(a[2]), voFLOAT(a[4]),
                                           voFLOAT(a[5]));
        if (r != VOD_SOUND2_OK) return r;
        voSound2_3DSetDefaultSpeakerAngleMode(i, a[0], a[1], a[2], a[4], a[5]);
    }
    SetOutputMode(1);
    voSINT32 max[VOD_SOUND2_GROUP_MAX], ahead[VOD_SOUND2_GROUP_MAX];
    const voSINT32 n = m_pConfig->GetGroupNum();
    for (voSINT32 g = 0; g < n; ++g) {
        max[g] = m_pConfig->GetGroupPram()[g].nVoiceNum;
        ahead[g] = m_pConfig->GetGroupPram()[g].nAheadFlag;
    }
    r = m_pVoiceCh->SetGroupParam(max, ahead, n);
    if (r != VOD_SOUND2_OK) return r;
    m_pComp->Init(m_pConfig->GetCompParam(), m_pConfig->GetCompNum());
    return VOD_SOUND2_OK;
}

// An index outside the config's modes is refused before anything changes, so the current mode and
// its speaker angles stay as they were.
voSINT32 CvoSound2System::SetOutputMode(voSINT32 mode) {
    if (mode < 0 || mode >= m_pConfig->GetOutputModeNum()) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    m_nOutputMode = mode;
    voSound2_3DUpdateSpeakerAngle(mode);
    return VOD_SOUND2_OK;
}

// Effect buses are numbered after the VOD_SOUND2_BUS_NUM ordinary ones, so effect bus 0 is looked
// up as bus VOD_SOUND2_BUS_NUM. Only the first effect on the bus is reported; -1 means the lookup
// failed or the bus has no effect.
voSINT32 CvoSound2System::GetFxPreset(voSINT32 fxBus) const {
    VOS_SOUND_BUS_RETURN r;
    if (_voSoundBusExec(fxBus + VOD_SOUND2_BUS_NUM, &r) != 0 || r.nNumEffect <= 0) return -1;
    return _voSoundBusGetEffectPreset(r.nEffectId[0]);
}

// Gives a correction only when m_bRecMic is set and the listener's microphone type exists in the
// config. On false the caller must not use *db, which may not have been written.
bool CvoSound2System::_micCorrection(const VOS_SOUND2_3D_LISTENER& l, voFLOAT angle, voFLOAT* db) const {
    if (!m_bRecMic || l.nMicType < 0 || l.nMicType >= m_pConfig->GetMicNum()) return false;
    const VOS_SOUND2_CONFIG_MIC_PARAM& m = m_pConfig->GetMicParam()[l.nMicType];
    return m_pMic->GetDecibelFromTable(angle, m.fAngleVol, m.fMicGain, db) == VOD_SOUND2_OK;
}

// Prepares one tone: finds its record, claims a channel, works out level, pitch, matrix, sends and
// filters, then fills both the channel record and *out. pl and pe are read only when b3d is true.
// Tone number, wave channel count and 3D parameters are checked before a channel is claimed, so a
// refusal there takes none.
voSINT32 CvoSound2System::_keyOnPrepareOnce(const voUINT8* header, voSINT32 bank, voSINT32 toneNo, voSINT32 group,
                                            const VOS_SOUND2_VOICE_CH_PROG_PARAM& prog, voUINT32 id, bool b3d,
                                            const VOS_SOUND2_3D_LISTENER* pl, const VOS_SOUND2_3D_EMITTER* pe,
                                            VOS_SOUND2_KEYON_PARAM* out) {
    const voUINT8* attr = CvoSound2BankInfo::GetVoiceAttr(header, toneNo);
    if (!attr) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    stVoSound2Tone t;
    _voSound2ReadTone(attr, t);
    const VOS_SOUND2_BANK_VOICE_DATA_SHEET& s = t.sheet;
    const voSINT32 fmt = t.attr.nFileFormat;
    const voSINT32 chNum = _voSound2WaveGetChNum(t);
    // A playable wave's channels must fit the 6-row speaker matrix; other
    // formats are refused when the generator binds them.
    if ((fmt == 1 || fmt == 2 || fmt == 7) && (chNum < 1 || chNum > 6)) return VOD_SOUND2_ERROR_VOICE_INVALID_WAVE_CHNUM;
    const voFLOAT spDist = m_pCalc->GetBaseSpeakerDistance(t);
    const voFLOAT Z = m_sCommonSetting.fZeroLevel;

    VOS_SOUND2_3D_RETPARAM r3d = {};
    voSINT32 ch;
    if (b3d) {
        // The 3D result is needed before the channel is chosen, because its fPrior takes part in
        // that choice.
        if (voSound2_3DGetParameterChNum(chNum, pl, pe, s.nType3D, s.fStereoWide, spDist, s.fCenterBalance, &r3d) !=
            VOD_SOUND2_OK)
            return VOD_SOUND2_ERROR_3D_NOT_GET_PARAM;
        ch = m_pVoiceCh->SetParam3D(id, t.pDataSheet, t.pAttr, group, r3d.fPrior);
    } else {
        ch = m_pVoiceCh->SetParamGroup(id, t.pDataSheet, t.pAttr, group);
    }
    // A negative channel is an error code and goes to the caller unchanged.
    if (ch < 0) return ch;
    VOS_SOUND_BUS_RETURN bus;
    const voSINT32 br = _voSoundBusExec(s.nOutBus, &bus);
    if (br != 0) return br;
    const voFLOAT baseVol = m_pCalc->GetBaseVol(t);

    voFLOAT L, comp, decibel, vol;
    // A silent voice is still keyed on, with volume 0 and its levels at the zero level. Its
    // channel stays alive, so GetUpdateParam can make it audible once the bus or master volume
    // rises.
    if (voSound2GetMasterVolume() <= 0 || bus.fVolume <= Z || prog.fVolume <= 0 || voSound2BusIsMute(s.nOutBus)) {
        L = comp = decibel = Z;
        vol = 0;
    } else {
        L = CvoSound2Calc::GetVol(baseVol, voSound2VolumeToDecibels(prog.fVolume), bus.fVolume, s.fOffsetVol,
                                  m_sCommonSetting.fProgVolTargetGain);
        if (b3d) {
            L += r3d.fDistDecibel;
            voFLOAT mic;
            if (_micCorrection(*pl, r3d.fAngle, &mic)) L += mic;
        }
        // comp leaves the bus volume out because _compAddBusDecibel adds bus volumes itself along
        // the route. With L -6, bus volume -2 and headroom 12, comp is -4 and decibel is -18.
        comp = L - bus.fVolume;
        decibel = L - m_sCommonSetting.fHeadRoom;
        // The attack envelope is taken at count 0, its starting point; GetUpdateParam goes on with
        // the channel's own count.
        vol = _voSound2DecibelsToVolumePlain(decibel) * CvoSound2Calc::GetEnvelopeAr(s.nAr, 0);
    }
    const voFLOAT basePitch = m_pCalc->GetBasePitch(t);
    VOS_SOUND2_VOICE_CH_PARAM& c = m_pVoiceCh->Ch(ch);
    voFLOAT pitch, matrix[36];
    // Has to come before fCurPan is overwritten below, or the previous pan is lost.
    c.fLastPan = c.fCurPan;
    if (b3d) {
        pitch = CvoSound2Calc::GetPitch(basePitch, prog.nPitch, bus.nPitch, _voSound2PitchRateToCent(r3d.fPitchRate),
                                        s.fAdjustPitch);
        Lfe3D(r3d.fMatrix, decibel, s.fLfeVol, matrix);
        c.s3dParam = r3d;
        c.bFlag3d = 1;
        c.fCurPan = r3d.fAngle;
    } else {
        pitch = CvoSound2Calc::GetPitch(basePitch, prog.nPitch, bus.nPitch, 0, s.fAdjustPitch);
        const voFLOAT basePan = m_pCalc->GetBasePan(t);
        const voFLOAT pan = CvoSound2Calc::GetPan(basePan, prog.fPan, bus.fPan);
        const voFLOAT lfe = Pow20(decibel + s.fLfeVol);
        // Zeroed first, so entries the call doesn't write stay silent when all 36 values are
        // copied out. The LFE level goes in as a linear gain, whereas the 3D branch applies it to
        // a finished matrix.
        VOS_SOUND2_SURROUND_MATRIX_PARAM m = {};
        voSound2_3DGetSurroundVolumeChNum(chNum, pan, s.fStereoWide, spDist, s.fCenterBalance, lfe, &m);
        std::memcpy(matrix, &m, sizeof(matrix));
        // Kept in the channel so that GetUpdateParam can recompute the pan without reading the
        // whole tone again.
        c.fBasePan = basePan;
        c.fBaseSpDist = spDist;
        c.fCenterSp = s.fCenterBalance;
        c.fCurPan = pan;
    }
    c.fBasePitch = basePitch;

    // The effect send needs an open effect bus, a program send above the zero level and an audible
    // voice; otherwise the send is 0 and mix is just the voice level.
    const voFLOAT R = voSound2FxBusGetResultVol(s.nFxSendBus);
    voFLOAT send, mix;
    if (R <= Z || prog.fFxDecibel <= Z || decibel <= Z || voSound2FxBusIsMute(s.nFxSendBus)) {
        send = 0;
        mix = Pow20(decibel);
        // Pow20 would still return a tiny gain at the zero level, so silence is set outright.
        if (decibel <= Z) mix = 0;
    } else {
        const voFLOAT E = prog.fFxDecibel + R + s.fFxSendVol + (b3d ? r3d.fReverb : 0.0f);
        send = Pow20(E);
        // The voice level can lower mix but not raise it. With E -10, a decibel of -10 gives a mix
        // of Pow20(-20), or 0.1; a decibel of 5 gives Pow20(-10), about 0.316, the same as the
        // send.
        mix = decibel < 0 ? Pow20(E + decibel) : Pow20(E);
    }
    // From here the channel receives what later updates need. Listener and emitter are copied into
    // it, so updates don't go back to the caller's pointers.
    c.sProgParam = prog;
    c.nBankHandle = bank;
    if (b3d) {
        c.sListener = *pl;
        c.sEmitter = *pe;
    }
    c.fCurVol = vol;
    c.nWaveChNum = chNum;
    c.fCurPitch = pitch;
    c.fBaseDecibel = baseVol;
    c.fCurDecibelForComp = comp;

    // Filters combine by taking the lowest value, so neither the program, the tone nor the 3D
    // result can open a filter that another has narrowed.
    voFLOAT lp = Min1(prog.fLowPass, s.fLowPassFilter), hp = Min1(prog.fHighPass, s.fHighPassFilter);
    if (b3d) {
        lp = Min1(lp, r3d.fLowPass);
        hp = Min1(hp, r3d.fHighPass);
    }
    VOS_SOUND2_UPDATE_PARAM& u = out->sUpdate;
    u.fVol = vol;
    // Taken from vol rather than decibel, so it includes the attack envelope.
    u.fDecibel = _voSound2VolumeToDecibelsPlain(vol);
    u.bKeyOff = 0;
    u.fPitch = pitch;
    u.fFxWetVol = send;
    u.fFxMixVol = mix;
    u.fLowPassFilter = lp;
    u.fHighPassFilter = hp;
    std::memcpy(u.fSpeakerVol, matrix, sizeof(matrix));
    out->nFileFormat = fmt;
    // Bit 1 of the flags: 2 or 3 gives 1, while 0 or 1 gives 0.
    out->bHudMute = (s.nFlag >> 1) & 1;
    out->nLoopStart = t.attr.nLoopStart;
    out->nLoopLength = t.attr.nLoopLength;
    out->nFxBus = s.nFxSendBus;
    out->nBankHandle = bank;
    out->nToneNo = toneNo;
    out->nVoiceCh = ch;
    return VOD_SOUND2_OK;
}

// Starts a tone and the tones linked to it under a single request id. On success *pNum counts the
// entries filled in m_sKeyParam, which may be 0 if everything was queued or skipped. An error
// partway through the chain leaves *pNum at the number already prepared, and those tones keep
// their channels.
voSINT32 CvoSound2System::KeyOnPrepareParam(voSINT32 bank, voSINT32 toneNo, voSINT32 group, voFLOAT fVol,
                                            voFLOAT fPan, voSINT32 nPitch, voFLOAT fFxDecibel, voFLOAT fLowPass,
                                            voFLOAT fHighPass, const VOS_SOUND2_3D_LISTENER* pl,
                                            const VOS_SOUND2_3D_EMITTER* pe, voUINT32* pReqId, voSINT32* pNum) {
    *pNum = 0;
    if (fVol < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_VOL;
    voUINT32 id = m_nRequestCnt + 1;
    // The counter wraps from its largest value to 0, which means no request, so it moves on to 1.
    if (id == 0) id = 1;
    m_nRequestCnt = id;
    if (!pReqId) return VOD_SOUND2_ERROR_VOICE_REQUESTID_NULL;
    *pReqId = id;
    const voUINT8* header;
    const voSINT32 hr = m_pBankMgr->GetHeaderAddr(bank, &header);
    if (hr != VOD_SOUND2_OK) return hr;
    const voUINT8* attr = CvoSound2BankInfo::GetVoiceAttr(header, toneNo);
    if (!attr) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
    // A tone is positioned in 3D only when both listener and emitter are given; with just one, it
    // plays as 2D.
    const bool b3d = pl && pe;
    const VOS_SOUND2_BANK_VOICE_ATTR a0 = _voSound2ReadAttr(attr);
    VOS_SOUND2_VOICE_CH_PROG_PARAM prog;
    prog.fVolume = fVol;
    prog.fPan = fPan;
    prog.nPitch = nPitch;
    prog.fFxDecibel = fFxDecibel;
    prog.fLowPass = fLowPass;
    prog.fHighPass = fHighPass;

    voSINT32 tone = toneNo, prevFlag = 0, prevDelay = 0, prevTone = -1;
    bool prevQueued = false;
    // The first tone's nLinkNum bounds the walk, so links that lead back to an earlier tone still
    // end. A value of 2 allows at most three tones, and 0 only the first.
    for (voSINT32 i = 0; i <= a0.nLinkNum; ++i) {
        const voUINT8* sheetAddr = CvoSound2BankInfo::GetVoiceDataSheet(header, tone);
        if (!sheetAddr) return VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO;
        const VOS_SOUND2_BANK_VOICE_DATA_SHEET s = _voSound2ReadDataSheet(sheetAddr);
        // Link flags 1 and 2 depend on how the previous tone turned out, which for a queued tone
        // is known only once it is dequeued. The next tone may therefore not be due sooner: a
        // delay of 300 after one of 500 is refused.
        if (prevQueued && (prevFlag == 1 || prevFlag == 2) && prevDelay > 0 && s.nDelayTime < prevDelay)
            return VOD_SOUND2_ERROR_VOICE_INVALID_DELAY_LINK;
        bool end = false;
        // A tone is queued if it has a delay of its own or if the previous link flag is 3. In the
        // latter case the previous tone's number goes along, and _doDelayLink tests whether that
        // tone has been keyed off; -1 means there is nothing to wait for.
        if (s.nDelayTime > 0 || prevFlag == 3) {
            VOS_SOUND2_DELAY_LINK_PARAM d;
            d.nReqId = id;
            d.nBankHandle = bank;
            d.nBankID = CvoSound2BankInfo::GetBankID(header);
            d.nToneNo = tone;
            d.nHeaderAddr = header;
            d.nDataSheetAddr = sheetAddr;
            d.nVoiceAttrAddr = CvoSound2BankInfo::GetVoiceAttr(header, tone);
            d.nVoiceGrp = group;
            d.bFlag3d = b3d;
            d.bPause = 0;
            d.sListener = b3d ? *pl : VOS_SOUND2_3D_LISTENER();
            d.sEmitter = b3d ? *pe : VOS_SOUND2_3D_EMITTER();
            d.sProgParam = prog;
            m_pDelayLink->RequestDelayLink(d, s.nDelayTime, prevFlag == 3 ? prevTone : -1);
            prevQueued = true;
        } else {
            // Tested before the slot is touched, so m_sKeyParam is never written past its last
            // usable entry.
            if (*pNum >= VOD_SOUND2_KEYON_MAX) return VOD_SOUND2_NG;
            ResetKeyParam(m_sKeyParam[*pNum]);
            const voSINT32 r =
                _keyOnPrepareOnce(header, bank, tone, group, prog, id, b3d, pl, pe, &m_sKeyParam[*pNum]);
            // A refused probability only skips the tone; other failures end the call.
            if (r != VOD_SOUND2_OK && r != VOD_SOUND2_ERROR_VOICE_PROBABILITY) return r;
            if (r == VOD_SOUND2_OK) ++*pNum;
            // Flag 1 ends the chain once this tone has started, which makes the following tones
            // fallbacks. Flag 2 ends it when this tone was skipped, so the following ones play
            // only along with it.
            if ((s.nLinkFlag == 1 && r == VOD_SOUND2_OK) || (s.nLinkFlag == 2 && r != VOD_SOUND2_OK)) end = true;
            prevQueued = false;
        }
        if (end) break;
        prevFlag = s.nLinkFlag;
        prevDelay = s.nDelayTime;
        prevTone = tone;
        // A negative link number means the next tone in the bank: tone 7 with -1 leads to 8.
        tone = s.nLinkNo >= 0 ? s.nLinkNo : tone + 1;
    }
    return VOD_SOUND2_OK;
}

// Prepares queued tones that are now due and returns how many slots were filled. It writes
// m_sKeyParam from slot 0, the same array KeyOnPrepareParam fills, so earlier results must be used
// before this is called.
voSINT32 CvoSound2System::CheckDelayLinkQue() {
    voSINT32 i = 0;
    VOS_SOUND2_DELAY_LINK_PARAM d;
    // The slot limit is tested first, so no entry leaves the queue without room for it; the rest
    // wait for a later call.
    while (i < VOD_SOUND2_KEYON_MAX && m_pDelayLink->DequeReadyQue(&d) == VOD_SOUND2_OK) {
        ResetKeyParam(m_sKeyParam[i]);
        const voSINT32 r = _keyOnPrepareOnce(d.nHeaderAddr, d.nBankHandle, d.nToneNo, d.nVoiceGrp, d.sProgParam,
                                             d.nReqId, d.bFlag3d, &d.sListener, &d.sEmitter, &m_sKeyParam[i]);
        if (d.nDataSheetAddr) {
            const voSINT32 flag = _voSound2ReadDataSheet(d.nDataSheetAddr).nLinkFlag;
            // The second argument is true when the chain should end here, by the same rule for
            // flags 1 and 2 as in KeyOnPrepareParam.
            m_pDelayLink->DeleteLinkQue(d.nReqId, (flag == 1 && r == VOD_SOUND2_OK) || (flag == 2 && r != VOD_SOUND2_OK));
        }
        if (r == VOD_SOUND2_OK) {
            // A request paused while it waited passes its pause on to the new channel.
            if (d.bPause) m_pVoiceCh->SetPauseOn(m_sKeyParam[i].nVoiceCh);
            // A refused tone doesn't advance i, so its slot is reset and reused by the next one.
            ++i;
        }
    }
    return i;
}

// Recomputes a playing voice's parameters from its channel record, the tone's data sheet and the
// current bus values. 3D voices use the stored s3dParam; it is not derived again from listener and
// emitter here.
voSINT32 CvoSound2System::GetUpdateParam(voSINT32 ch, VOS_SOUND2_UPDATE_PARAM* u) {
    // The unsigned cast turns a negative channel into a huge number, so one comparison covers both
    // ends.
    if (voUINT32(ch) >= VOD_SOUND2_VOICE_CH_NUM) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    // Works on a copy that is written back only at the end, so an early return leaves the channel
    // untouched.
    VOS_SOUND2_VOICE_CH_PARAM c = m_pVoiceCh->Ch(ch);
    if (c.nReqId == 0 || !c.nDataSheetAddr) return VOD_SOUND2_NG;
    const VOS_SOUND2_BANK_VOICE_DATA_SHEET s = _voSound2ReadDataSheet(c.nDataSheetAddr);
    VOS_SOUND_BUS_RETURN bus;
    const voSINT32 br = _voSoundBusExec(s.nOutBus, &bus);
    if (br != 0) return br;
    const voFLOAT Z = m_sCommonSetting.fZeroLevel, H = m_sCommonSetting.fHeadRoom;
    voFLOAT comp, decibel, vol;
    if (voSound2GetMasterVolume() <= 0 || bus.fVolume <= Z || c.sProgParam.fVolume <= 0 ||
        voSound2BusIsMute(s.nOutBus)) {
        comp = decibel = Z;
        vol = 0;
    } else {
        voFLOAT L = CvoSound2Calc::GetVol(c.fBaseDecibel, voSound2VolumeToDecibels(c.sProgParam.fVolume), bus.fVolume,
                                          s.fOffsetVol, m_sCommonSetting.fProgVolTargetGain);
        if (c.bFlag3d) {
            L += c.s3dParam.fDistDecibel;
            voFLOAT mic;
            if (_micCorrection(c.sListener, c.s3dParam.fAngle, &mic)) L += mic;
        }
        comp = L - bus.fVolume;
        decibel = L - H;
        // Still without envelope; attack and release are multiplied in further down, once mix has
        // been set.
        vol = _voSound2DecibelsToVolumePlain(decibel);
    }
    const voFLOAT R = voSound2FxBusGetResultVol(s.nFxSendBus);
    voFLOAT send, mix;
    if (R <= Z || c.sProgParam.fFxDecibel <= Z || decibel <= Z || voSound2FxBusIsMute(s.nFxSendBus)) {
        send = 0;
        mix = vol;
    } else {
        const voFLOAT E = R + s.fFxSendVol + c.sProgParam.fFxDecibel + (c.bFlag3d ? c.s3dParam.fReverb : 0.0f);
        send = Pow20(E);
        mix = decibel < 0 ? Pow20(E + decibel) : Pow20(E);
    }
    // The envelopes scale vol and mix but not the effect send. A vol of 0.5 with attack at 1 and
    // release at 0.5 becomes 0.25.
    const voFLOAT a = CvoSound2Calc::GetEnvelopeAr(s.nAr, c.nAttackCnt);
    vol *= a;
    mix *= a;
    u->bKeyOff = 0;
    if (c.nReleaseCnt > 0) {
        const voFLOAT r = CvoSound2Calc::GetEnvelopeRr(s.nRr, c.nReleaseCnt);
        vol *= r;
        mix *= r;
        // The release has run out, so the key-off flag tells the caller that the voice is
        // finished.
        if (r <= 0) {
            u->bKeyOff = 1;
            vol = 0;
        }
    }
    u->fVol = vol;
    u->fDecibel = _voSound2VolumeToDecibelsPlain(vol);
    u->fPitch = CvoSound2Calc::GetPitch(c.fBasePitch, c.sProgParam.nPitch, bus.nPitch,
                                        c.bFlag3d ? _voSound2PitchRateToCent(c.s3dParam.fPitchRate) : 0.0f,
                                        s.fAdjustPitch);
    u->fFxWetVol = send;
    u->fFxMixVol = mix;
    c.fLastPan = c.fCurPan;
    if (c.bFlag3d) {
        Lfe3D(c.s3dParam.fMatrix, decibel, s.fLfeVol, u->fSpeakerVol);
        c.fCurPan = c.s3dParam.fAngle;
    } else {
        const voFLOAT pan = CvoSound2Calc::GetPan(c.fBasePan, c.sProgParam.fPan, bus.fPan);
        VOS_SOUND2_SURROUND_MATRIX_PARAM m = {};
        voSound2_3DGetSurroundVolumeChNum(c.nWaveChNum, pan, s.fStereoWide, c.fBaseSpDist, c.fCenterSp,
                                          Pow20(decibel + s.fLfeVol), &m);
        std::memcpy(u->fSpeakerVol, &m, sizeof(u->fSpeakerVol));
        c.fCurPan = pan;
    }
    voFLOAT lp = Min1(s.fLowPassFilter, c.sProgParam.fLowPass), hp = Min1(s.fHighPassFilter, c.sProgParam.fHighPass);
    if (c.bFlag3d) {
        lp = Min1(lp, c.s3dParam.fLowPass);
        hp = Min1(hp, c.s3dParam.fHighPass);
    }
    u->fLowPassFilter = lp;
    u->fHighPassFilter = hp;
    c.fCurVol = vol;
    c.fCurDecibelForComp = comp;
    c.fCurPitch = u->fPitch;
    m_pVoiceCh->Ch(ch) = c;
    return VOD_SOUND2_OK;
}

// Follows a source's route from bus to bus and adds its level to each compressor input on the way.
// A bus sees the level before its own volume is applied: a source at -10 entering a bus at -3
// counts as -10 there and as -13 on the next bus.
void CvoSound2System::_compAddBusDecibel(voFLOAT level, voSINT32 bus) {
    const voFLOAT Z = m_sCommonSetting.fZeroLevel;
    const VOS_SOUND2_CONFIG_COMP_PARAM* cp = m_pConfig->GetCompParam();
    const voSINT32 n = m_pConfig->GetCompNum();
    voFLOAT sum = 0;
    // The step limit ends the walk even if the routing forms a loop.
    for (int steps = 0; steps < VOD_SOUND2_BUS_ALL && bus >= 0; ++steps) {
        if (bus < VOD_SOUND2_BUS_NUM) {
            if (CvoSound2Comp::IsInputBus(cp, n, bus)) {
                const voFLOAT v = level + sum > Z ? level + sum : Z;
                // The first source replaces the zero level placed there by _doComp; later ones are
                // summed with what is already present.
                m_fInputBusDecibel[bus] =
                    m_nBusInCnt[bus] == 0 ? v : _voSound2AddDecibelsPlain(m_fInputBusDecibel[bus], v);
            }
            ++m_nBusInCnt[bus];
        }
        sum += _voSound2BusGetVolForComp(bus);
        bus = _voSoundBusGetNextBusNo(bus);
    }
}

// Rebuilds the input levels from scratch each frame, first from streams and then from voices,
// before the compressor runs. The reset has to come first, or the previous frame's levels would be
// added in.
void CvoSound2System::_doComp(voUINT32 nTime) {
    const voFLOAT Z = m_sCommonSetting.fZeroLevel;
    for (int b = 0; b < VOD_SOUND2_BUS_NUM; ++b) {
        m_fInputBusDecibel[b] = Z;
        m_nBusInCnt[b] = 0;
    }
    voSINT32 streams = 0;
    for (voSINT32 i = 0; i < _voSound2StreamGetStreamNum(); ++i) {
        voFLOAT db;
        if (_voSound2StreamGetDecibelForComp(i, &db) == VOD_SOUND2_OK) {
            _compAddBusDecibel(db, _voSound2StreamGetBusNo(i));
            ++streams;
        }
    }
    // With no voice or stream sounding, the compressor goes back to its initial state instead of
    // being run on silence.
    if (m_pVoiceCh->IsAllChFreeExceptMask() && streams == 0) {
        m_pComp->Reset(m_pConfig->GetCompParam(), m_pConfig->GetCompNum());
        return;
    }
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        const VOS_SOUND2_VOICE_CH_PARAM& c = m_pVoiceCh->Ch(ch);
        // The data sheet address points into the bank's header, so a channel whose bank is gone
        // must be skipped before the sheet is read.
        if (!c.nDataSheetAddr || !m_pBankMgr->Header(c.nBankHandle)) continue;
        _compAddBusDecibel(c.fCurDecibelForComp, _voSound2ReadDataSheet(c.nDataSheetAddr).nOutBus);
    }
    m_pComp->Main(voSINT32(nTime), m_fInputBusDecibel, m_pConfig->GetCompParam(), m_pConfig->GetCompNum());
}

// Tells whether the tone a link waits for has been let go: either no channel plays it any more or
// its channel is in release. An unknown id, bank or tone gives false, so the link is not
// triggered.
bool CvoSound2System::_voiceIsKeyOffLinkOk(voSINT32 bank, voSINT32 tone, voUINT32 id) const {
    if (id == 0 || id > m_nRequestCnt) return false;
    const voUINT8* header = m_pBankMgr->Header(bank);
    if (!header) return false;
    const voUINT8* sheet = CvoSound2BankInfo::GetVoiceDataSheet(header, tone);
    if (!sheet) return false;
    const voSINT32 ch = m_pVoiceCh->SearchVoiceTone(id, sheet);
    if (ch < 0) return true;
    return m_pVoiceCh->Ch(ch).nState == VOD_SOUND2_CH_RELEASE;
}

void CvoSound2System::_doDelayLink(voUINT32 nTime) {
    bool flags[CvoSound2DelayLink::kEntries];
    for (int i = 0; i < CvoSound2DelayLink::kEntries; ++i) {
        voUINT32 id;
        voSINT32 bank, org;
        m_pDelayLink->GetKeyOffLinkParam(i, &id, &bank, &org);
        // The cheap tests come first, so the channel search runs only for entries that have a
        // request and a tone to wait for.
        flags[i] = id != 0 && org >= 0 && _voiceIsKeyOffLinkOk(bank, org, id);
    }
    m_pDelayLink->DoMain(voSINT32(nTime), m_bPause, m_bPauseFlagIgnore, flags);
}

// Advances everything by one frame of nTime, and the order matters. Fades and buses move first so
// that the compressor reads this frame's bus volumes. CheckAdsr runs before the delay links, which
// test whether a channel is in release and so see its state for this frame.
void CvoSound2System::Main(voUINT32 nTime) {
    _voSound2FadeMain(voSINT32(nTime));
    _voSoundBusMain(voSINT32(nTime));
    if (m_bComp) _doComp(nTime);
    m_pVoiceCh->CheckAdsr(voSINT32(nTime));
    _doDelayLink(nTime);
    m_nMsecPerFrame = nTime;
}
