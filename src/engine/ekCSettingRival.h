// The setting set of one CPU rival: its car model's body, hit box and
// suspension, the acceleration law, tune and band, its pace level and the
// knobs and script of its driver.
#pragma once

#include <cstdint>

#include "engine/ekCBand.h"
#include "engine/ekCHit.h"
#include "engine/ekCSetting.h"
#include "engine/ekCSus.h"
#include "engine/ekSBodyData.h"
#include "engine/ekSTireDimension.h"

namespace ek {

struct SRivalAccData {
    float fAccMax;  // mm/s^2
    float fPower;   // acceleration = power / speed
    float fTop;     // mm/s
    float fResist;  // added, negative
    float fBrake;   // mm/s^2

    SRivalAccData Bridge(const SRivalAccData& o, float t) const;
};

struct SRivalEvent {
    int32_t eStart;   // 1 ambush, 2 chase, 3 wait, else race
    float fStartOdo;  // the ambush or chase point
    int32_t eEvent;   // 0 none, 1 drop out, 2 blow, 3 spin, 4 half spin
    float fEventOdo;  // where the event completes
    int32_t nSpare;
};

struct SRivalSettingSet {
    int32_t eCarId;
    int32_t nFrameRate;
    float fdT;
    float fGravity;
    float fMass;
    SPowerData Power;
    SBodyData Body;
    SHitBoxData HitBox;
    SSusData Sus;
    SRivalAccData Acc;
    SSwayData Sway;
    float fSway[3];
    SBandData Band;
    STuneData Tune;
    float fPaceLevel;
    float fBlockWeight;
    float fPressureWeight;
    float fWeave;
    uint8_t bOverTakeAvoid;
    uint8_t bPassing;
    SRivalEvent Event;
    uint8_t bFlag;
    float fGoalOdo;
};

extern const SRivalAccData rivalAccMin_Target;
extern const SRivalAccData rivalAccMax_Target;
extern const STuneData noviceRiTune_Ary;
extern const STuneData fullRiTune_Ary;
extern const SPowerData rivalPower;

class CRivalSetting {
public:
    int32_t eStage = 0;
    SRivalSettingSet Set{};

    void CopyDefault();
    SRivalSettingSet* GetSettingPt(int stage, float goalOdo, int car, const STireDimension& tire, int, int);
    void SetDimension(const STireDimension& tire, int car);
    void Sub_SetAcc_Target(float x);
    void Sub_SetTune(float x);
    void AddFeatureTarget(int course, int, int);
    static void StaticInit() {}
    static void StaticEnd() {}
};

}  // namespace ek
