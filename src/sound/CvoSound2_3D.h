// The 3D evaluator: a listener and an emitter become a speaker matrix, a
// distance gain, a reverb send offset, filters, a 3D priority, a Doppler
// pitch factor and the emitter's azimuth. What a sound does with distance
// is one of 32 parameter sets of ten distance rows; every bank tone names
// its set. One evaluator per process, created by voSound2_3DInit.
#pragma once

#include <cstddef>

#include "sound/VoSound2Types.h"

// One distance row in memory form: volume and LFE as linear gains, reverb
// as its level in dB plus 90.
struct VOS_SOUND2_3D_CONFIG_PARAM_TABLE {
    voFLOAT fDistance, fVolume, fReverb, fLfeVolume, fLowPassFilter, fHighPassFilter, fPriority;
};
struct VOS_SOUND2_3D_CONFIG_PARAM {
    VOS_SOUND2_3D_CONFIG_PARAM_TABLE table[10];
    voFLOAT fRadiusDistance, fInnerConeAngle, fOuterConeAngle, fGainVolume, fPanOffset, fDynamicsThreshold;
};
static_assert(sizeof(VOS_SOUND2_3D_CONFIG_PARAM) == 304, "a parameter set is 304 bytes");

constexpr int VOD_SOUND2_3D_PARAM_NUM = 32;
constexpr int VOD_SOUND2_3D_TABLE_NUM = 10;
constexpr size_t VOD_SOUND2_3D_CONFIG_HEADER_SIZE = 32;
constexpr size_t VOD_SOUND2_3D_CONFIG_PARAM_SIZE = 304;

class CvoSound2_3D {
public:
    CvoSound2_3D();

    voSINT32 GetParameter(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                          voFLOAT spDist, voFLOAT centerSp, VOS_SOUND2_3D_RETPARAM* ret) const;
    voSINT32 GetParameterStereo(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                voFLOAT stereoWide, voFLOAT spDist, voFLOAT centerSp,
                                VOS_SOUND2_3D_RETPARAM* ret) const;
    voSINT32 GetParameterMatrix(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                voFLOAT spDist, voFLOAT centerSp, VOS_SOUND2_3D_RETPARAM* ret) const;
    voSINT32 GetVolume(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                       voFLOAT& volume) const;
    voSINT32 GetVolDecibel(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                           voFLOAT& decibel) const;
    static voSINT32 GetConeAngle(const voVECTOR3* listenerPos, const voVECTOR3* emitterPos, const voVECTOR3* coneDir,
                                 voFLOAT* angle);
    static voSINT32 LineGetPosition(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                                    voVECTOR3* out);
    static voSINT32 LineGetLength(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                                  voFLOAT* length);

    voSINT32 SetGameRange(voFLOAT f);
    voSINT32 SetSonicSpeed(voFLOAT f);
    voSINT32 SetDopplerLimit(voFLOAT f);
    voSINT32 SetDynamicsRate(voFLOAT f);
    voSINT32 SetFrameTime(voFLOAT ms);
    voFLOAT GetGameRange() const { return m_fGameRange; }
    voFLOAT GetSonicSpeed() const { return m_fSonicSpeed; }
    voFLOAT GetDopplerLimit() const { return m_fDopplerLimit; }
    voFLOAT GetDynamicsRate() const { return m_fDynamicsRate; }
    voFLOAT GetFrameTime() const { return m_fFrameTime; }
    // Loads one set from its file form (levels in dB); set outside 0..31 -> NG.
    voSINT32 SetParameterTable(voSINT32 set, const void* fileSet);
    VOS_SOUND2_3D_CONFIG_PARAM* Param(voSINT32 set) {
        return set >= 0 && set < VOD_SOUND2_3D_PARAM_NUM ? &m_Param3D[set] : nullptr;
    }

private:
    voFLOAT _getDecibelFromCone(const VOS_SOUND2_3D_EMITTER& e, const VOS_SOUND2_3D_CONFIG_PARAM& s) const;
    voSINT32 _getVolumeBase(const VOS_SOUND2_3D_LISTENER& l, const VOS_SOUND2_3D_EMITTER& e, voSINT32 set,
                            voFLOAT* gain, voFLOAT* level, voFLOAT* distance, int* row) const;
    voSINT32 _getParameterBase(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                               voFLOAT stereoWide, voFLOAT spDist, voFLOAT centerSp, int channels,
                               VOS_SOUND2_3D_RETPARAM* ret) const;

    voFLOAT m_fDoppler;
    voFLOAT m_fDopplerLimit;
    voFLOAT m_fSonicSpeed;
    voFLOAT m_fGameRange;
    voFLOAT m_fDynamicsRate;
    voFLOAT m_fFrameTime;
    VOS_SOUND2_3D_CONFIG_PARAM m_Param3D[VOD_SOUND2_3D_PARAM_NUM];
};

// The process's evaluator, null before voSound2_3DInit.
CvoSound2_3D* _voSound2Get3D();
