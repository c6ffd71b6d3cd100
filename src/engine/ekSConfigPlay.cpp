/*
 * Gives every field of the race record a starting value, so a caller need change only what its
 * race uses.
 */
#include "engine/ekSConfigPlay.h"

namespace ek {

SConfigCarType SConfigPlay::DefaultCarType() {
    return {1, clVector3f(7.0f, 2.5f, 14.0f), clVector3f(7.0f, 2.5f, -14.0f), 5};
}

void SConfigPlay::SetDefault() {
    fFrameRate = 60;
    MyCar.CarType = DefaultCarType();
    MyCar.eAtMt = 0;
    MyCar.eView = 2;
    MyCar.nNitroSwitch = 3;
    MyCar.bPin = 0;
    MyCar.bAidOff = 0;
    RaceField.eCourse = 0;
    eGameMode = 0;
    Friend.bNoBoost = 0;
    Friend.nMyPcbId = 0;
    Friend.nFriendNum = 0;
    for (int i = 0; i < 4; ++i) {
        Friend.bPcbAry[i] = 0;
        Friend.CarType[i] = DefaultCarType();
    }
    for (int i = 0; i < SConfigTarget::kNum; ++i) {
        // 4 is the first value past cabinets 0..3 and so marks the slot empty; 0 would assign it
        // to a cabinet.
        Target.nOwnerPcbAry[i] = 4;
        Target.CarType[i] = DefaultCarType();
        Target.pTrailFileAry[i] = nullptr;
    }
    Sampling.pFile = nullptr;
    bBandOff = 0;
    for (int32_t& r : nReserved) r = 0;
}

}  // namespace ek
