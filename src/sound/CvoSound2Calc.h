// Level, pitch and envelope arithmetic of the library, its pseudo-random
// generator and the plain decibel conversions. Levels are summed in dB and
// pitches in cents; they become gains and rates only at the end.
#pragma once

#include "sound/VoSound2Types.h"

struct stVoSound2Tone;

class CvoSound2Calc {
public:
    voFLOAT GetBaseVol(const stVoSound2Tone& t);
    voFLOAT GetBasePitch(const stVoSound2Tone& t);
    voFLOAT GetBasePan(const stVoSound2Tone& t);
    voFLOAT GetBaseSpeakerDistance(const stVoSound2Tone& t);
    static voFLOAT GetVol(voFLOAT fBaseVol, voFLOAT fProgVol, voFLOAT fBusVol, voFLOAT fOffsetVol,
                          voFLOAT fLimitVol);
    static voFLOAT GetPitch(voFLOAT fBasePitch, voSINT32 nProgPitch, voSINT32 nBusPitch, voFLOAT f3dPitch,
                            voFLOAT fAdjustPitch);
    static voFLOAT GetPan(voFLOAT a, voFLOAT b, voFLOAT c) { return a + b + c; }
    static voFLOAT GetEnvelopeAr(voSINT32 nAr, voSINT32 nTime);
    static voFLOAT GetEnvelopeRr(voSINT32 nRr, voSINT32 nTime);

private:
    voSINT32 _getRandInt32(voSINT32 nRange, bool bRandFlag);
    voSINT32 _getRandPitch(voSINT32 nPitch, bool bRandFlag);
    voFLOAT _getRandFloat(voFLOAT fRange, bool bRandFlag);
    voSINT32 m_nRandPitch = 0;
};

voSINT32 _voSound2Rand();
voSINT32 _voSound2GetRandMax();
void _voSound2Srand(voUINT32 nSeed);
voFLOAT _voSound2CentToPitchRate(voFLOAT fCent);
voFLOAT _voSound2PitchRateToCent(voFLOAT fPitchRate);
voFLOAT _voSound2PitchRateToOctave(voFLOAT fPitchRate);
voFLOAT _voSound2DecibelsToVolumePlain(voFLOAT fDecibel);
voFLOAT _voSound2DecibelsToVolumeForAdd(voFLOAT fDecibel);
voFLOAT _voSound2AddDecibelsPlain(voFLOAT fDecibel_0, voFLOAT fDecibel_1);
voFLOAT _voSound2VolumeToDecibelsPlain(voFLOAT fVol);
