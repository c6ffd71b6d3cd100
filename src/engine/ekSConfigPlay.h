// The race engine's set-up record for one race, filled by the game before Init.
// Init copies it whole; the file names must live until Init returns.
#pragma once

#include <cstdint>

#include "common/Vector.h"

namespace ek {

struct SConfigCarType {
    int32_t eCarId;          // enGameCarId 1..8
    clVector3f vFrontWheel;  // game units, relative to the car
    clVector3f vRearWheel;
    int32_t nSpork;  // tune value 1..100
};

struct SConfigMyCar {
    SConfigCarType CarType;
    int32_t eAtMt;         // enGameTransmission
    int32_t eView;         // EPlayView at the start
    int32_t nNitroSwitch;  // nitro switch mode of the player car
    uint8_t bPin;          // entered with a PIN: the player's own car setting
    uint8_t bAidOff;       // driving aids off
};

struct SConfigRaceField {
    int32_t eCourse;  // enGameCourseId
};

struct SConfigFriend {
    uint8_t bNoBoost;
    int32_t nMyPcbId;    // this cabinet 0..3
    int32_t nFriendNum;  // other cabinets in the race
    uint8_t bPcbAry[4];  // cabinet takes part, this one included
    SConfigCarType CarType[4];
};

struct SConfigTarget {
    static constexpr int kNum = 7;
    int32_t nOwnerPcbAry[kNum];  // cabinet 0..3 driving the slot; any other value: empty
    SConfigCarType CarType[kNum];
    const char* pTrailFileAry[kNum];  // recorded run of the slot, or null
};

struct SConfigSampling {
    const char* pFile;  // where the player's run is written, or null
};

struct SConfigPlay {
    float fFrameRate;
    SConfigMyCar MyCar;
    SConfigRaceField RaceField;
    int32_t eGameMode;  // enGameMode
    SConfigFriend Friend;
    SConfigTarget Target;
    SConfigSampling Sampling;
    uint8_t bBandOff;  // rubber band off for every car
    int32_t nReserved[3];

    // A race with no course, no linked cabinets, seven empty target slots and
    // no recording; every car is car 1 with the default wheels and tune 5.
    void SetDefault();
    static SConfigCarType DefaultCarType();
};

}  // namespace ek
