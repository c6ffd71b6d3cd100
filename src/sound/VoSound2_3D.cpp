#include "sound/VoSound2_3D.h"

// Streams come later: no stream is open, so none feeds a compressor.
voSINT32 _voSound2StreamGetStreamNum() { return 0; }
voSINT32 _voSound2StreamGetDecibelForComp(voSINT32, voFLOAT*) { return VOD_SOUND2_NG; }
voSINT32 _voSound2StreamGetBusNo(voSINT32) { return -1; }
