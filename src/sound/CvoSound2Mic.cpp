/*
 * Turns a sound's angle into a level by linear interpolation in a table of seven levels, one per
 * 30 degrees from 0 to 180, the same for left and right.
 */
#include "sound/CvoSound2Mic.h"

#include <cmath>

#include "sound/CvoSound2_3DSurround.h"

voFLOAT CvoSound2Mic::_interpolateLinear(voFLOAT fX, voFLOAT fX1, voFLOAT fY1, voFLOAT fX2, voFLOAT fY2) {
    // Avoids a division by zero.
    if (fX1 == fX2) return fY2;
    return fY1 + (fX - fX1) * (fY2 - fY1) / (fX2 - fX1);
}

voSINT32 CvoSound2Mic::GetDecibelFromTable(voFLOAT fPan, const voFLOAT* tbl, voFLOAT fGain,
                                           voFLOAT* fRet) const {
    if (!tbl || !fRet) return VOD_SOUND2_NG;
    // A non-finite angle has no row in the table.
    if (!std::isfinite(fPan)) return VOD_SOUND2_NG;
    const voFLOAT a = std::fabs(_voSound2GetAngle180(fPan));
    // For 45 degrees i is 1, and the level lies halfway between tbl[1] and tbl[2]. Row 6 has no
    // successor, so it is taken as it is.
    const int i = int(a / 30.0f);
    voFLOAT level;
    if (i == 6)
        level = tbl[6];
    else if (i >= 0 && i < 6)
        level = tbl[i] + (a - 30.0f * voFLOAT(i)) * (tbl[i + 1] - tbl[i]) / 30.0f;
    else
        return VOD_SOUND2_NG;
    *fRet = level + fGain;
    return VOD_SOUND2_OK;
}
