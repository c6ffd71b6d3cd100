#include "sound/VoSound2_3D.h"

voSINT32 voSound2_3DGetParameterChNum(voSINT32, const VOS_SOUND2_3D_LISTENER*, const VOS_SOUND2_3D_EMITTER*, voSINT32,
                                      voFLOAT, voFLOAT, voFLOAT, VOS_SOUND2_3D_RETPARAM*) {
    return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
}
voSINT32 voSound2_3DSetFrameTime(voFLOAT) { return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED; }
voSINT32 _voSound2StreamGetStreamNum() { return 0; }
voSINT32 _voSound2StreamGetDecibelForComp(voSINT32, voFLOAT*) { return VOD_SOUND2_NG; }
voSINT32 _voSound2StreamGetBusNo(voSINT32) { return -1; }
