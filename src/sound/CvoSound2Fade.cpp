/*
 * Moves the volume of playing requests towards a target over time, with one record per voice
 * channel in a single shared object. Starting a fade looks up the request's channel and stores a
 * step per time unit there. Main then advances the running records, reading the present volume and
 * writing the next one through the voSound2 calls. A record may outlive its request, so the
 * request id in it is compared or used again at each step.
 */
#include "sound/CvoSound2Fade.h"

#include "sound/VoSound2.h"

CvoSound2Fade& _voSound2GetFade() {
    static CvoSound2Fade st_Fade;
    return st_Fade;
}

void CvoSound2Fade::Clear() {
    for (auto& f : m_sFade) f = VOS_SOUND2_FADE();
}

// A request that no longer holds a channel gives -1, which the callers report as an invalid id.
voSINT32 CvoSound2Fade::_searchCh(voUINT32 id) {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (_voSound2GetRequestId(ch) == id) return ch;
    return -1;
}

voSINT32 CvoSound2Fade::Fade(voUINT32 id, voFLOAT vol, voSINT32 t) {
    if (t <= 0) {
        voSound2SetVolume(id, vol);
        return 0;
    }
    const voSINT32 ch = _searchCh(id);
    if (ch < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    voFLOAT cur;
    const voSINT32 r = voSound2GetProgVolume(id, &cur);
    if (r != VOD_SOUND2_OK) return r;
    // The step is signed: from 1.0 to 0.5 in 100 units it is -0.005, and a Main step of 16 units
    // gives 0.92.
    m_sFade[ch] = {(vol - cur) / voFLOAT(t), t, 0, id, vol};
    return 0;
}

// Assumes the voice starts at volume 0, so the step is simply vol / t. The time must be above 0;
// the key-on functions below handle the other case before they come here.
voSINT32 CvoSound2Fade::_setFadeParam(voUINT32 id, voFLOAT vol, voSINT32 t) {
    const voSINT32 ch = _searchCh(id);
    if (ch < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    if (ch >= VOD_SOUND2_VOICE_CH_NUM) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    m_sFade[ch] = {vol / voFLOAT(t), t, 0, id, vol};
    return 0;
}

voSINT32 CvoSound2Fade::KeyOff(voUINT32 id, voSINT32 t) {
    if (t <= 0) {
        voSound2KeyOff(id);
        return 0;
    }
    const voSINT32 ch = _searchCh(id);
    if (ch < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    voFLOAT cur;
    const voSINT32 r = voSound2GetProgVolume(id, &cur);
    if (r != VOD_SOUND2_OK) return r;
    const voFLOAT step = -cur / voFLOAT(t);
    // A voice already at volume 0 has nothing to fade and is keyed off at once.
    if (step < 0) {
        m_sFade[ch] = {step, t, 1, id, 0.0f};
        return 0;
    }
    voSound2KeyOff(id);
    return 0;
}

voSINT32 CvoSound2Fade::Stop(voUINT32 id) {
    for (auto& f : m_sFade)
        if (f.nReqID == id) {
            f = VOS_SOUND2_FADE();
            return 0;
        }
    return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
}

voBOOL CvoSound2Fade::IsFinished(voUINT32 id) const {
    const voSINT32 ch = _searchCh(id);
    if (ch < 0) return 1;
    // A record left by an earlier request of this channel does not count.
    if (m_sFade[ch].nReqID != id) return 1;
    return m_sFade[ch].nTime < 1;
}

void CvoSound2Fade::Main(voSINT32 t) {
    for (auto& f : m_sFade) {
        if (f.nTime <= 0 || f.nReqID == 0) continue;
        f.nTime -= t;
        if (f.nTime <= 0) {
            // The last step sets the target itself instead of adding a step, so rounding and a
            // long last time step leave no error.
            f.nTime = 0;
            if (f.nStopFlag) {
                voSound2KeyOff(f.nReqID);
                f.nReqID = 0;
            } else {
                voSound2SetVolume(f.nReqID, f.fTargetVol);
            }
            continue;
        }
        voFLOAT cur;
        // The voice has gone, so the record is dropped.
        if (voSound2GetProgVolume(f.nReqID, &cur) != VOD_SOUND2_OK) {
            f.nReqID = 0;
            f.nTime = 0;
            continue;
        }
        // Built on the volume read now, so a volume set from outside during the fade shifts the
        // rest of the way, though not the end.
        voFLOAT v = cur + voFLOAT(t) * f.fSize;
        if (v < 0) v = 0;
        voSound2SetVolume(f.nReqID, v);
    }
}

voSINT32 voSound2Fade(voUINT32 id, voFLOAT v, voSINT32 t) { return _voSound2GetFade().Fade(id, v, t); }
voSINT32 voSound2FadeKeySetOnHandle(voSINT32 h, voSINT32 tone, voFLOAT v, voFLOAT pan, voSINT32 pitch, voSINT32 t,
                                    voUINT32* id) {
    if (t <= 0) return voSound2KeySetOnHandle(h, tone, v, pan, pitch, id);
    // Keyed on at volume 0 so the voice is not heard at full level before the first fade step. On
    // this path id must not be null, as it is read back below.
    const voSINT32 r = voSound2KeySetOnHandle(h, tone, 0.0f, pan, pitch, id);
    if (r != VOD_SOUND2_OK) return r;
    return _voSound2GetFade().KeyOnFadeIn(*id, v, t);
}
voSINT32 voSound2FadeKeyOnHandle(voSINT32 h, voSINT32 tone, voFLOAT v, voSINT32 t, voUINT32* id) {
    return voSound2FadeKeySetOnHandle(h, tone, v, 0, 0, t, id);
}
voSINT32 voSound2FadeKeySetOnID(voSINT32 bank, voSINT32 tone, voFLOAT v, voFLOAT pan, voSINT32 pitch, voSINT32 t,
                                voUINT32* id) {
    if (t <= 0) return voSound2KeySetOnID(bank, tone, v, pan, pitch, id);
    const voSINT32 r = voSound2KeySetOnID(bank, tone, 0.0f, pan, pitch, id);
    if (r != VOD_SOUND2_OK) return r;
    return _voSound2GetFade().KeyOnFadeIn(*id, v, t);
}
voSINT32 voSound2FadeKeyOnID(voSINT32 bank, voSINT32 tone, voFLOAT v, voSINT32 t, voUINT32* id) {
    return voSound2FadeKeySetOnID(bank, tone, v, 0, 0, t, id);
}
voSINT32 voSound2FadeKeyOff(voUINT32 id, voSINT32 t) { return _voSound2GetFade().KeyOff(id, t); }
voSINT32 voSound2FadeStop(voUINT32 id) { return _voSound2GetFade().Stop(id); }
voBOOL voSound2FadeIsFinished(voUINT32 id) { return _voSound2GetFade().IsFinished(id); }
void _voSound2FadeMain(voSINT32 t) { _voSound2GetFade().Main(t); }
