// Voice volume fades: the request volume of a playing voice moves in a
// straight line to a target, optionally keying the voice off at the end.
// One record per voice channel, stepped by the library's frame step.
#pragma once

#include "sound/VoSound2Types.h"

struct VOS_SOUND2_FADE {
    voFLOAT fSize;
    voSINT32 nTime, nStopFlag;
    voUINT32 nReqID;
    voFLOAT fTargetVol;
};

class CvoSound2Fade {
public:
    voSINT32 Fade(voUINT32 nReqID, voFLOAT fVol, voSINT32 nTime);
    voSINT32 KeyOnFadeIn(voUINT32 nReqID, voFLOAT fVol, voSINT32 nTime) { return _setFadeParam(nReqID, fVol, nTime); }
    voSINT32 KeyOff(voUINT32 nReqID, voSINT32 nTime);
    voSINT32 Stop(voUINT32 nReqID);
    voBOOL IsFinished(voUINT32 nReqID) const;
    void Main(voSINT32 nTime);
    void Clear();

private:
    static voSINT32 _searchCh(voUINT32 nReqID);
    voSINT32 _setFadeParam(voUINT32 nReqID, voFLOAT fVol, voSINT32 nTime);
    VOS_SOUND2_FADE m_sFade[VOD_SOUND2_VOICE_CH_NUM] = {};
};

CvoSound2Fade& _voSound2GetFade();

voSINT32 voSound2Fade(voUINT32 nReqID, voFLOAT fVol, voSINT32 nTime);
voSINT32 voSound2FadeKeyOnHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voFLOAT fVol, voSINT32 nTime,
                                 voUINT32* nReqID);
voSINT32 voSound2FadeKeySetOnHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voFLOAT fVol, voFLOAT fPan,
                                    voSINT32 nPitch, voSINT32 nTime, voUINT32* nReqID);
voSINT32 voSound2FadeKeyOnID(voSINT32 nBankID, voSINT32 nToneNo, voFLOAT fVol, voSINT32 nTime, voUINT32* nReqID);
voSINT32 voSound2FadeKeySetOnID(voSINT32 nBankID, voSINT32 nToneNo, voFLOAT fVol, voFLOAT fPan, voSINT32 nPitch,
                                voSINT32 nTime, voUINT32* nReqID);
voSINT32 voSound2FadeKeyOff(voUINT32 nReqID, voSINT32 nTime);
voSINT32 voSound2FadeStop(voUINT32 nReqID);
voBOOL voSound2FadeIsFinished(voUINT32 nReqID);
void _voSound2FadeMain(voSINT32 nTime);
