// The player car's complete parameter set, built from the car model, the two
// tune levels, the gearbox and the wheel geometry. The car keeps pointers into
// the set for the whole race.
#pragma once

#include <cstdint>

#include "engine/ekCBand.h"
#include "engine/ekCEuler.h"
#include "engine/ekCFloatEdit.h"
#include "engine/ekCHandling.h"
#include "engine/ekCHit.h"
#include "engine/ekCSus.h"
#include "engine/ekCTire.h"
#include "engine/ekCTrans.h"
#include "engine/ekSBodyData.h"
#include "engine/ekSTireDimension.h"

namespace ek {

// Filled by position; with eTransmission 1, SetTune lowers the second value by 0.003.
struct SPowerData {
    float fV[4];
};

// Lean of a body: input gain, largest lean (radians), damping table, spring,
// torque scale and speed normaliser (radians per second).
struct SSwayData {
    float fGain;
    float fMax;
    const STableData* pTable;
    float fK;
    float fS;
    float fQ;
};

// Filled by position from the tune tables here and in the rival settings, so the order of the
// fields must not change.
struct STuneData {
    float fTop, fAcc, fMu, fMu2, fMu3;
};

// AddFeature reads the bytes by index: 0 to 8 scale tune, steering help and brakes, 10 picks the
// gear box, and 11 and 13 are handed on to the set.
struct SCarFeature {
    int8_t nByte[16];
    float fAdjust[3];
};

extern const SPowerData normalPower;
extern const float normalDrag[3];
extern const float normalAero[3];
extern const SBodyData normalBody;
extern const float normalBodyAttArray[33];
extern const STableData normalBodyAttTable;
extern const float SteerResponce_Ary[3];
extern const STuneData noviceTune_Ary;
extern const STuneData fullTune_Ary;
extern const SCarFeature CarFeatureAry[13];
extern const int8_t nStepAryTop_Ary[25];
extern const int8_t nStepAryAcc_Ary[25];
extern const int8_t nStepAryMu_Ary[25];
extern const uint8_t nPhaseBrake[25];
extern const float fHeightOfsAry[3];

// CopyDefault assigns the fields one by one, so a new field needs its default there or it keeps
// its value from the previous build.
struct SSettingSet {
    int32_t nFrameRate;
    float fdT;
    float fGravity;
    float fTiltSpeed;
    SPowerData Power;
    SHitBoxData HitBox;
    int32_t eCarId;
    uint8_t bAT;
    uint8_t nCarByte;
    uint8_t nSndVariant;
    uint8_t nSpare;
    int32_t nPowerLevel;
    int32_t nHandlingLevel;
    float fCarAdjust[3];
    float fSteerHelp;
    float fHighPower;
    float fYawForce;
    float fAntiStallRate1;
    float fAntiStallRate2;
    SEngineData Engine;
    SGearData Gear;
    SWheelData Wheel;
    float fDrag[3];
    float fAero[3];
    float fBrake[4];
    SBodyData Body;
    SSusData Sus;
    STireData Tire;
    SSwayData Sway;
    float fAntiStall[6];
    float fMcVal[4];
    float fMcVal2[2];
    float fSteerResponce[3];
    SYawLimit YawLimit;
    SCounterDriftData CounterDrift;
    SCounterPowerData CounterPower;
    SCounterBrakingData CounterBraking;
    SMomentData Moment;
    SSteerData Steer;
    SBandData Band;
    STuneData Tune;
    float fCamSway[7];
};

// Holds the request and the set built from it. The level tables are shared by all objects and stay
// zero until Init has run.
class CSetting {
public:
    static float fLevAryTop_Ary[25];
    static float fLevAryAcc_Ary[25];
    static float fLevAryMu_Ary[25];
    // Factors on the car's own additions in AddFeature; Init sets them to 1.
    static float fRateFeatureAcc, fRateFeatureTop, fRateFeatureMu, fRateFeatureBrake;

    int32_t eCarId = 0;
    // Limited to 0 to 24, so it can index the level tables.
    int32_t nPower = 0;     // A
    // Limited likewise, and lowered where the sum with nPower would pass 34.
    int32_t nHandling = 0;  // B
    int32_t nDiff = 0;      // A - B
    float fPowerRate = 0;
    // Requested level divided by 24, taken before the limits.
    float fHandlingRate = 0;
    // From -1, handling ahead, to 1, power ahead.
    float fBalance = 0;
    uint8_t bRegistered = 0;
    uint8_t bDimension = 0;
    // GetSettingPt returns a pointer to this member, so the object must outlive its users, and the
    // next call rewrites the values under them.
    SSettingSet Set{};
    STireDimension Dim;
    int32_t eTransmission = 0;
    CFloatEdit Edit;

    static void Init();
    SSettingSet* GetSettingPt(int stage, int carId, bool registered, int power, int handling,
                              int transmission, const STireDimension& dim, bool dimension);
    void CopyDefault();
    void SetTune();
    void AddFeature();
    static float GetHeightOfs(int index);

    void InitEdit();
    void DriveEdit();
    void EndEdit() {}
};

}  // namespace ek
