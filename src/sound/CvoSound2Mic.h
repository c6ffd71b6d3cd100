// Listener-microphone level tables: the level of a sound by the angle
// between the listener's facing and the sound.
#pragma once

#include "sound/VoSound2Types.h"

class CvoSound2Mic {
public:
    voSINT32 GetDecibelFromTable(voFLOAT fPan, const voFLOAT* fVolTbl, voFLOAT fGain, voFLOAT* fRetDecibel) const;
    static voFLOAT _interpolateLinear(voFLOAT fX, voFLOAT fX1, voFLOAT fY1, voFLOAT fX2, voFLOAT fY2);
};
