// The library's 3D functions: the evaluator's settings and evaluations
// (CvoSound2_3D.cpp) and the 3D voice key-ons and updates
// (VoSound2_3DVoice.cpp). Without voSound2_3DInit every one of them answers
// VOD_SOUND2_ERROR_3D_NOT_INITIALIZED (getters 0), so a 3D key-on fails with
// VOD_SOUND2_ERROR_3D_NOT_GET_PARAM.
#pragma once

#include <cstddef>

#include "sound/CvoSound2_3D.h"
#include "sound/VoSound2Types.h"

// Set-up; the image is read with its size and not kept.
voSINT32 voSound2_3DInit(const void* pImage, size_t nSize);
voSINT32 voSound2_3DQuit();
voSINT32 voSound2_3DSetConfig(const void* pImage, size_t nSize);
voSINT32 voSound2_3DSetFrameTime(voFLOAT fTime);

// Evaluation
voSINT32 voSound2_3DGetParameterChNum(voSINT32 nWaveChNum, const VOS_SOUND2_3D_LISTENER* pListener,
                                      const VOS_SOUND2_3D_EMITTER* pEmitter, voSINT32 nType3D, voFLOAT fStereoWide,
                                      voFLOAT fSpDist, voFLOAT fCenterBalance, VOS_SOUND2_3D_RETPARAM* pRet);
// Takes no wave channel count and no stereo width, unlike voSound2_3DGetParameterChNum, but fills
// the same result type.
voSINT32 voSound2_3DGetParameter(const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter,
                                 voSINT32 nType3D, voFLOAT fSpDist, voFLOAT fCenterBalance,
                                 VOS_SOUND2_3D_RETPARAM* pRet);
// For callers that need a single level: neither fSpDist nor a center balance has to be supplied,
// and the result is one float.
voSINT32 voSound2_3DGetVolume(const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter,
                              voSINT32 nType3D, voFLOAT* pVolume);
voSINT32 voSound2_3DGetVolDecibel(const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter,
                                  voSINT32 nType3D, voFLOAT* pDecibel);
// Works from bare positions and a direction, so no listener or emitter record has to be built.
voSINT32 voSound2_3DGetConeAngle(const voVECTOR3* pListenerPos, const voVECTOR3* pEmitterPos,
                                 const voVECTOR3* pConeDir, voFLOAT* pAngle);
// The line key-ons and line updates call this first to turn p0 and p1 into one position, and then
// go on as for a point source. If it fails they return its status and neither start nor change a
// voice.
voSINT32 voSound2_3DLineGetPosition(const VOS_SOUND2_3D_LISTENER* pListener, const voVECTOR3* p0,
                                    const voVECTOR3* p1, voVECTOR3* pOut);
voSINT32 voSound2_3DLineGetLength(const VOS_SOUND2_3D_LISTENER* pListener, const voVECTOR3* p0, const voVECTOR3* p1,
                                  voFLOAT* pLength);

// Global settings
voSINT32 voSound2_3DSetGameRange(voFLOAT f);
// Returns the value itself with no status, so a 0 before set-up looks the same as a stored 0. Use
// the status of a setter or of voSound2_3DInit to tell them apart. The same holds for the other
// getters here that return voFLOAT.
voFLOAT voSound2_3DGetGameRange();
voSINT32 voSound2_3DSetSonicSpeed(voFLOAT f);
voFLOAT voSound2_3DGetSonicSpeed();
voSINT32 voSound2_3DSetDopplerLimit(voFLOAT f);
voFLOAT voSound2_3DGetDopplerLimit();
voSINT32 voSound2_3DSetDynamicsRate(voFLOAT f);
voFLOAT voSound2_3DGetDynamicsRate();
voSINT32 voSound2_3DGetTableNum();

// Per-set tables: ten values, one per distance row.
#define VO3D_TABLE_DECL(Name)                                              \
    voSINT32 voSound2_3DSetTable##Name(voSINT32 nType3D, const voFLOAT* v); \
    voSINT32 voSound2_3DGetTable##Name(voSINT32 nType3D, voFLOAT* v);
// Each use declares a pair, here voSound2_3DSetTableDistance and voSound2_3DGetTableDistance. The
// array length is not part of the signature, so the caller must supply room for all ten values in
// both directions.
VO3D_TABLE_DECL(Distance)
VO3D_TABLE_DECL(Volume)
VO3D_TABLE_DECL(Reverb)
VO3D_TABLE_DECL(LfeVolume)
VO3D_TABLE_DECL(LowPassFilter)
VO3D_TABLE_DECL(HighPassFilter)
VO3D_TABLE_DECL(Priority)
#undef VO3D_TABLE_DECL
voSINT32 voSound2_3DSetConfigParam(voSINT32 nType3D, const VOS_SOUND2_3D_CONFIG_PARAM* p);
// Transfers the settings as one struct through p and returns a status, unlike the single-value
// getters below.
voSINT32 voSound2_3DGetConfigParam(voSINT32 nType3D, VOS_SOUND2_3D_CONFIG_PARAM* p);
// Name is pasted into both function names. The setter returns a status, but the getter returns the
// setting directly and has no way to report a failure.
#define VO3D_SINGLE_DECL(Name)                                 \
    voSINT32 voSound2_3DSet##Name(voSINT32 nType3D, voFLOAT f); \
    voFLOAT voSound2_3DGet##Name(voSINT32 nType3D);
// Gives voSound2_3DSetRadiusDistance and voSound2_3DGetRadiusDistance. A search for the full names
// finds no declaration, so look for the part after Set or Get.
VO3D_SINGLE_DECL(RadiusDistance)
VO3D_SINGLE_DECL(ConeInnerAngle)
VO3D_SINGLE_DECL(ConeOuterAngle)
VO3D_SINGLE_DECL(ConeGain)
VO3D_SINGLE_DECL(ConePanOffset)
VO3D_SINGLE_DECL(DynamicsThreshold)
#undef VO3D_SINGLE_DECL

// ---- 3D voices: "ID" forms select the bank by id, "Handle" forms by handle ----
#define VO3D_KEYON_DECL(Sel)                                                                                          \
    voSINT32 voSound2_3DKeySetParamOn##Sel(voSINT32 nBank, voSINT32 nToneNo, const VOS_SOUND2_TONE_KEYON_PARAM* p,    \
                                           const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,                     \
                                           const voVECTOR3* vel, voFLOAT fCone, voUINT32* nReqID);                    \
    voSINT32 voSound2_3DLineKeySetParamOn##Sel(voSINT32 nBank, voSINT32 nToneNo,                                      \
                                               const VOS_SOUND2_TONE_KEYON_PARAM* p, const VOS_SOUND2_3D_LISTENER* l, \
                                               const voVECTOR3* p0, const voVECTOR3* p1, const voVECTOR3* vel,        \
                                               voFLOAT fCone, voUINT32* nReqID);                                      \
    voSINT32 voSound2_3DKeySetOn##Sel##Chgrp(voSINT32 nBank, voSINT32 nToneNo, voSINT32 nGroup, voFLOAT fVol,         \
                                             voSINT32 nPitch, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,  \
                                             const voVECTOR3* vel, voFLOAT fCone, voUINT32* nReqID);                  \
    voSINT32 voSound2_3DKeyOn##Sel##Chgrp(voSINT32 nBank, voSINT32 nToneNo, voSINT32 nGroup,                          \
                                          const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,                      \
                                          const voVECTOR3* vel, voFLOAT fCone, voUINT32* nReqID);                     \
    voSINT32 voSound2_3DKeySetOn##Sel(voSINT32 nBank, voSINT32 nToneNo, voFLOAT fVol, voSINT32 nPitch,                \
                                      const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel,    \
                                      voFLOAT fCone, voUINT32* nReqID);                                               \
    voSINT32 voSound2_3DLineKeySetOn##Sel(voSINT32 nBank, voSINT32 nToneNo, voFLOAT fVol, voSINT32 nPitch,            \
                                          const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,  \
                                          const voVECTOR3* vel, voFLOAT fCone, voUINT32* nReqID);                     \
    voSINT32 voSound2_3DKeyOn##Sel(voSINT32 nBank, voSINT32 nToneNo, const VOS_SOUND2_3D_LISTENER* l,                 \
                                   const voVECTOR3* pos, const voVECTOR3* vel, voFLOAT fCone, voUINT32* nReqID);      \
    voSINT32 voSound2_3DLineKeyOn##Sel(voSINT32 nBank, voSINT32 nToneNo, const VOS_SOUND2_3D_LISTENER* l,             \
                                       const voVECTOR3* p0, const voVECTOR3* p1, const voVECTOR3* vel, voFLOAT fCone, \
                                       voUINT32* nReqID);
VO3D_KEYON_DECL(ID)
VO3D_KEYON_DECL(Handle)
#undef VO3D_KEYON_DECL

voSINT32 voSound2_3DKeyOff(voUINT32 nReqID);
// Does the same as voSound2_3DKeyOff. After key-on a line voice is an ordinary request, since the
// line was already reduced to a point.
voSINT32 voSound2_3DLineKeyOff(voUINT32 nReqID);
// The most explicit update: volume, pitch and effect level are all given by the caller. A negative
// volume is refused with VOD_SOUND2_ERROR_VOICE_INVALID_VOL; 0 is accepted.
voSINT32 voSound2_3DSetFxDecibelUpdate(voUINT32 nReqID, voFLOAT fVol, voSINT32 nPitch, voFLOAT fFxDecibel,
                                       const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel,
                                       voFLOAT fCone);
// Leaves the effect level as it is by reading the request's current one and sending it again, so
// the request must still be known to the library.
voSINT32 voSound2_3DSetUpdate(voUINT32 nReqID, voFLOAT fVol, voSINT32 nPitch, const VOS_SOUND2_3D_LISTENER* l,
                              const voVECTOR3* pos, const voVECTOR3* vel, voFLOAT fCone);
// Moves the voice only: volume, pitch and effect level are read back from the request and sent
// again unchanged.
voSINT32 voSound2_3DUpdate(voUINT32 nReqID, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,
                           const voVECTOR3* vel, voFLOAT fCone);
// Finds the nearest point anew on each call, so it has to be repeated while the listener or the
// line moves. The voice does not remember p0 and p1.
voSINT32 voSound2_3DLineSetUpdate(voUINT32 nReqID, voFLOAT fVol, voSINT32 nPitch, const VOS_SOUND2_3D_LISTENER* l,
                                  const voVECTOR3* p0, const voVECTOR3* p1, const voVECTOR3* vel, voFLOAT fCone);
// The line counterpart of voSound2_3DUpdate, keeping the request's volume, pitch and effect level.
voSINT32 voSound2_3DLineUpdate(voUINT32 nReqID, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0,
                               const voVECTOR3* p1, const voVECTOR3* vel, voFLOAT fCone);

// The stream layer's levels for the compressor feed (streams come later).
voSINT32 _voSound2StreamGetStreamNum();
voSINT32 _voSound2StreamGetDecibelForComp(voSINT32 nStream, voFLOAT* pDecibel);
voSINT32 _voSound2StreamGetBusNo(voSINT32 nStream);
