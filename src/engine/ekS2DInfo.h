// The race HUD's records: play, meter, road sign and rivals.
#pragma once

#include <cstdint>

namespace ek {

constexpr int kVehicleSlotNum = 11;

struct S2DInfoPlay {
    float fCountDown;   // s left in the countdown
    float fRest;        // s of race time left
    float fRaceTime;    // s
    float fMyDistance;  // m to the goal; FLT_MAX without a time keeper
    int32_t nMyPcbId;
    uint8_t bPresent[kVehicleSlotNum];
    float fDistance[kVehicleSlotNum];  // m to the goal; FLT_MAX for an empty slot
    float fRetireRest;                 // s of reversing left before retire
    uint8_t bReversing;
};

struct S2DInfoMeter {
    uint8_t bValid;
    int32_t eView;
    float fKmh;  // shown 10 % above the true speed
    float fMph;
    float fRev;    // needle 0..1
    float fBoost;  // needle
    int32_t nGear;
    uint8_t bRevLamp;
    uint8_t bNitroOn;
    uint8_t bNitroReady;
    int32_t nNitroNum;
};

struct S2DInfoSign {
    int32_t eView;
    int32_t nSign;  // the course's road sign at the player car
};

struct S2DInfoRival {
    int32_t nZero;
    int32_t nMyPcbId;
    uint8_t bPresent[kVehicleSlotNum];
    float fGap[kVehicleSlotNum];  // m, positive when the player is ahead
};

}  // namespace ek
