// The library's reach into the 3D evaluator. Until the evaluator is built
// these answer VOD_SOUND2_ERROR_3D_NOT_INITIALIZED, so a 3D key-on fails
// with VOD_SOUND2_ERROR_3D_NOT_GET_PARAM.
#pragma once

#include "sound/VoSound2Types.h"

voSINT32 voSound2_3DGetParameterChNum(voSINT32 nWaveChNum, const VOS_SOUND2_3D_LISTENER* pListener,
                                      const VOS_SOUND2_3D_EMITTER* pEmitter, voSINT32 nType3D, voFLOAT fStereoWide,
                                      voFLOAT fSpDist, voFLOAT fCenterBalance, VOS_SOUND2_3D_RETPARAM* pRet);
voSINT32 voSound2_3DSetFrameTime(voFLOAT fTime);

// The stream layer's levels for the compressor feed (streams come later).
voSINT32 _voSound2StreamGetStreamNum();
voSINT32 _voSound2StreamGetDecibelForComp(voSINT32 nStream, voFLOAT* pDecibel);
voSINT32 _voSound2StreamGetBusNo(voSINT32 nStream);
