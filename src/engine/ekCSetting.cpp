/*
 * Builds the player car's parameter set from fixed tables and the chosen levels. Init must run
 * once beforehand, since it turns the step tables into the level shares that SetTune reads.
 * GetSettingPt stores the request, then CopyDefault rewrites the set, SetTune applies the levels
 * and AddFeature adds the car's own share on top, so their order matters. The returned pointer
 * leads into the object itself, and the values registered by InitEdit are changed in that same
 * set.
 */
#include "engine/ekCSetting.h"

#include <algorithm>

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
// An id outside 0 to 12 takes the tables of car 0.
int CarRow(int id) { return id < 0 || id > 12 ? 0 : id; }
// The level tables have 25 entries, for levels 0 to 24.
int Level(int l) { return l < 0 ? 0 : (l > 24 ? 24 : l); }
}  // namespace

const SPowerData normalPower = {{1.3f, 1.07f, 1.12f, 1.05f}};
const float normalDrag[3] = {281.0f, 0.01246f, 4.61e-7f};
const float normalAero[3] = {0, 0, 4.01e-7f};
const SBodyData normalBody = {1460, 1390, 1230, 1170, 890, 0.5f, 450000, 0, 860, 300, 0.314f, 300, 300, 3};
// The entries follow (i / 32)^0.65; entry 16, for example, is 0.5^0.65 = 0.6373.
const float normalBodyAttArray[33] = {
    0,       0.1051f, 0.1649f, 0.2147f, 0.2588f, 0.2992f, 0.3369f, 0.3724f, 0.4061f, 0.4384f, 0.4695f,
    0.4995f, 0.5286f, 0.5568f, 0.5843f, 0.6111f, 0.6373f, 0.6629f, 0.6880f, 0.7126f, 0.7368f, 0.7605f,
    0.7838f, 0.8068f, 0.8294f, 0.8518f, 0.8737f, 0.8954f, 0.9169f, 0.9380f, 0.9589f, 0.9796f, 1.0f};
// The count is that of the intervals, one less than the 33 entries.
const STableData normalBodyAttTable = {32, normalBodyAttArray};
const float SteerResponce_Ary[3] = {1.1f, 0.2f, 0.1f};
const STuneData noviceTune_Ary = {1, 0.95f, 1, 1, 1};
// SetTune holds the matching spans as its own numbers, such as 0.394 for fTop, so a change here
// does not reach it.
const STuneData fullTune_Ary = {1.394f, 1.06f, 1.2075f, 1.0519f, 1.2075f};

// Fills bytes 9 to 11 and the first adjust value, and fixes the third at 75. Bytes 0 to 8 other
// than these stay 0, so with this table the byte terms in AddFeature add nothing to tune and
// brakes.
#define EK_FEATURE(b9, gear, snd, f1)                                         \
    {                                                                         \
        {0, 0, 0, 0, 0, 0, 0, 0, 0, b9, gear, snd, 0, 0, 0, 0}, { f1, 0, 75 } \
    }
const SCarFeature CarFeatureAry[13] = {
    EK_FEATURE(0, 1, 1, 0),  EK_FEATURE(5, 0, 1, 0),   EK_FEATURE(5, 0, 1, 0), EK_FEATURE(5, 0, 0, 0),
    EK_FEATURE(5, 0, 0, 60), EK_FEATURE(5, 0, 0, -50), EK_FEATURE(5, 0, 1, 0), EK_FEATURE(5, 0, 1, -170),
    EK_FEATURE(5, 0, 1, 0),  EK_FEATURE(5, 0, 1, 0),   EK_FEATURE(5, 0, 1, 0), EK_FEATURE(5, 0, 1, 0),
    EK_FEATURE(5, 0, 1, 0)};
#undef EK_FEATURE

// Each entry is the gain of one level over the level before. The sum need not be 100, as
// RunningShare divides by it: here it is 101, so level 1 has a share of 7/101, about 0.069.
const int8_t nStepAryTop_Ary[25] = {0, 7, 6, 6, 6, 6, 6, 6, 6, 9, 6, 3, 3,
                                    3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2};
const int8_t nStepAryAcc_Ary[25] = {0, 0, 4, 2, 2, 2, 4, 2, 2, 0, 2, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
const int8_t nStepAryMu_Ary[25] = {0, 3, 5, 6, 5, 5, 3, 5, 5, 2, 6, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2};
// Picks the row of Brake_Ary by handling level: row 0 for level 0, row 1 for levels 1 to 8, row 2
// from level 9.
const uint8_t nPhaseBrake[25] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const float fHeightOfsAry[3] = {0, 0, -45};

float CSetting::fLevAryTop_Ary[25];
float CSetting::fLevAryAcc_Ary[25];
float CSetting::fLevAryMu_Ary[25];
float CSetting::fRateFeatureAcc = 1;
float CSetting::fRateFeatureTop = 1;
float CSetting::fRateFeatureMu = 1;
float CSetting::fRateFeatureBrake = 1;

namespace {
// Turns steps into running shares that end at exactly 1 for level 24. The steps must not add up to
// 0, as the total is the divisor.
void RunningShare(const int8_t* steps, float* out) {
    int total = 0;
    for (int i = 0; i < 25; ++i) total += steps[i];
    int sum = 0;
    for (int i = 0; i < 25; ++i) {
        sum += steps[i];
        out[i] = static_cast<float>(sum) / total;
    }
}
}  // namespace

void CSetting::Init() {
    RunningShare(nStepAryTop_Ary, fLevAryTop_Ary);
    RunningShare(nStepAryAcc_Ary, fLevAryAcc_Ary);
    RunningShare(nStepAryMu_Ary, fLevAryMu_Ary);
    fRateFeatureAcc = fRateFeatureTop = fRateFeatureMu = fRateFeatureBrake = 1;
}

float CSetting::GetHeightOfs(int index) { return fHeightOfsAry[index < 0 ? 0 : (index > 2 ? 2 : index)]; }

// Dim and the levels must be stored before the three building steps, which read them from the
// members. The first parameter has no effect.
SSettingSet* CSetting::GetSettingPt(int, int carId, bool registered, int power, int handling,
                                    int transmission, const STireDimension& dim, bool dimension) {
    eCarId = carId;
    bRegistered = registered ? 1 : 0;
    bDimension = dimension ? 1 : 0;
    eTransmission = transmission;
    Dim = dim;
    // Negative levels would index before the level tables; they count as 0.
    nPower = Level(power);
    nHandling = Level(handling);
    // Both levels together may reach 34 at most, and handling gives way: 20 and 20 become 20 and
    // 14. Power is at most 24, so a capped handling level is still at least 10.
    if (nPower + nHandling > 34) nHandling = 34 - nPower;
    nDiff = nPower - nHandling;
    // The rates come from the levels as passed in, so the cap above does not lower fHandlingRate.
    fPowerRate = power / 24.0f;
    fHandlingRate = handling / 24.0f;
    // A lead of ten levels on either side gives the full balance of 1 or -1.
    fBalance = Clamp(nDiff * 0.1f, -1, 1);
    // This overwrites earlier results, so the additions of AddFeature start from fresh values on
    // each call.
    CopyDefault();
    SetTune();
    AddFeature();
    return &Set;
}

void CSetting::CopyDefault() {
    SSettingSet& s = Set;
    s.nFrameRate = 60;
    s.fdT = 1.0f / 60.0f;
    s.fGravity = 9800;
    s.fTiltSpeed = 1500;
    s.Power = normalPower;
    s.HitBox = HitBoxDefault;
    s.eCarId = 0;
    s.bAT = 0;
    s.nCarByte = s.nSndVariant = s.nSpare = 0;
    s.nPowerLevel = s.nHandlingLevel = 0;
    for (float& f : s.fCarAdjust) f = 0;
    s.fSteerHelp = 0.15f;
    s.fHighPower = 0;
    s.fYawForce = 1.0f;
    s.fAntiStallRate1 = s.fAntiStallRate2 = 0;
    s.Engine = EngineData;
    s.Gear = GearBox_Ary[0];
    s.Wheel = normalWheel;
    std::copy(normalDrag, normalDrag + 3, s.fDrag);
    std::copy(normalAero, normalAero + 3, s.fAero);
    std::copy(Brake_Ary[0], Brake_Ary[0] + 4, s.fBrake);
    s.Body = normalBody;
    s.Sus = hardSus;
    s.Tire = TireAry;
    s.Sway = {4.0816325e-05f, 0.0785f, &normalBodyAttTable, 25.0f, 6.0f, 1.57f};
    std::copy(AntiStall_Data, AntiStall_Data + 6, s.fAntiStall);
    const float mc[4] = {40000, -55000, 50000, 1.3f};
    std::copy(mc, mc + 4, s.fMcVal);
    s.fMcVal2[0] = 2200;
    s.fMcVal2[1] = 2300;
    std::copy(SteerResponce_Ary, SteerResponce_Ary + 3, s.fSteerResponce);
    s.YawLimit = YawLimit_Metro;
    s.CounterDrift = testCounterDrift;
    s.CounterPower = testCounterPower;
    s.CounterBraking = testCounterBraking;
    s.Moment = testMoment;
    s.Steer = testSteer;
    s.Band = CBandSetting::GetNone();
    s.Tune = noviceTune_Ary;
    const float cam[7] = {77777.77f, 68611.11f, 55555.55f, 1.5f, 1.0f, 0.45f, 5e-06f};
    std::copy(cam, cam + 7, s.fCamSway);

    // The body follows the car's wheels.
    s.Body.fTrackF = 2 * Dim.vFront.x;
    // These replace values just copied from normalBody, so Dim has to be set beforehand.
    s.Body.fTrackR = 2 * Dim.vRear.x;
    s.Body.fAxleF = Dim.vFront.z;
    // Negated because the rear axle distance is stored as a positive length behind the origin.
    s.Body.fAxleR = -Dim.vRear.z;
    s.Body.fRide = s.Body.fRadiusF = s.Body.fRadiusR = Dim.vFront.y;
    // At least one, even if the dimension holds zero or less.
    s.Body.nSpork = Dim.nSpork < 1 ? 1 : Dim.nSpork;
}

void CSetting::SetTune() {
    SSettingSet& s = Set;
    const int A = nPower, B = nHandling;
    const float lt = fLevAryTop_Ary[A], la = fLevAryAcc_Ary[A], lm = fLevAryMu_Ary[B];
    // Only a lead of power counts here; a lead of handling gives 0.
    const float S = fBalance > 0 ? fBalance : 0;
    s.Tune.fTop = 1 + 0.394f * lt;
    s.Tune.fAcc = 0.95f + 0.11f * la;
    // Grip rises with handling and falls with a lead of power. Power 20 and handling 14 give a
    // balance of 0.6 and a share of 57/83, so 1 + 0.1425 - 0.042 = 1.1005.
    s.Tune.fMu = 1 + 0.2075f * lm - 0.07f * fBalance;
    s.Tune.fMu2 = 1 + 0.0519f * lm;
    // For the same 20 and 14 the rate 0.583 is below S 0.6, so the clamp leaves fMu3 at 1.
    s.Tune.fMu3 = 1 + 0.2075f * Clamp((fHandlingRate - S) * 0.5f, 0, 1);

    s.nPowerLevel = A;
    s.nHandlingLevel = B;
    // Zero up to level 15, then 0.2 per level, and 1 from level 20.
    s.fHighPower = Clamp((A - 15) * 0.2f, 0, 1);
    s.fAntiStallRate1 = Clamp((A + B) / 30.0f, 0, 1);
    s.fAntiStallRate2 = Clamp(s.fAntiStallRate1 - 0.7f * S, 0, 1);
    std::copy(Brake_Ary[nPhaseBrake[B]], Brake_Ary[nPhaseBrake[B]] + 4, s.fBrake);
    // Takes the place of the hardSus that CopyDefault put in.
    s.Sus = normalSus;
    s.Sway = {4.0816325e-05f, 0.0785f, &normalBodyAttTable, 25.0f, 6.0f, 1.57f};
    s.YawLimit = YawLimit_Metro;

    const int row = CarRow(eCarId);
    // The id is kept as passed, while the hit box comes from the limited row.
    s.eCarId = eCarId;
    s.HitBox = *pHitBox[row];
    s.bAT = eTransmission == 1 ? 1 : 0;
    // Starts from the constant rather than the current value, so repeated calls do not subtract
    // again.
    if (s.bAT) s.Power.fV[1] = normalPower.fV[1] - 0.003f;
}

// Adds to the tune and brake values, so it needs a SetTune before each call; otherwise the
// additions pile up.
void CSetting::AddFeature() {
    SSettingSet& s = Set;
    const SCarFeature& f = CarFeatureAry[CarRow(eCarId)];
    const int8_t* b = f.nByte;
    const float P = fPowerRate, H = fHandlingRate;
    const float S = fBalance > 0 ? fBalance : 0;
    s.Tune.fAcc += (b[0] + b[5] * P) / 3 * fRateFeatureAcc * 0.014f;
    s.Tune.fTop += (b[1] + b[6] * P) / 3 * fRateFeatureTop * 0.0035f;
    s.Tune.fMu += (b[3] + b[8] * H) / 3 * fRateFeatureMu * 0.011f;
    // With power 20, S 0.6 and byte 4 at 0 this is (0.9 + 0.45) * 0.012 + 0.15 = 0.1662.
    s.fSteerHelp = ((b[4] + 0.45f * nPower) * 0.1f + 0.75f * S) * 0.012f + 0.15f;
    const float brake = (b[2] + b[7] * 0.5f * nPhaseBrake[nHandling]) / 3 * fRateFeatureBrake * 0.04f;
    s.fBrake[2] += brake;
    s.fBrake[3] += brake;
    // An index outside the three gear boxes falls back to box 0.
    const int gear = b[10] < 0 || b[10] > 2 ? 0 : b[10];
    s.Gear = GearBox_Ary[gear];
    s.Engine = EngineData;
    s.nCarByte = static_cast<uint8_t>(b[13]);
    s.nSndVariant = static_cast<uint8_t>(b[11]);
    s.nSpare = 0;
    for (int i = 0; i < 3; ++i) s.fCarAdjust[i] = f.fAdjust[i];
}

// Registers the addresses of fields in Set, so the object must stay where it is while editing goes
// on. A later GetSettingPt replaces the edited values with the table values.
void CSetting::InitEdit() {
    SSettingSet& s = Set;
    Edit.Clear();
    Edit.Regist(0, 2, &s.CounterBraking.fGain, 0, 1, 0.02f, "fR [Drift-Braking] ");
    Edit.Regist(0, 3, &s.CounterPower.fGain, 0, 1, 0.02f, "fR [Drift-Power] ");
    Edit.Regist(0, 5, &s.Moment.Wedge.fY0, 1, 40, 0.5f, "fCHi [Moment]");
    Edit.Regist(0, 6, &s.Moment.Wedge.fY1, 1, 40, 0.5f, "fCLo ");
    Edit.Regist(0, 8, &s.Steer.fScale, 0.3488889f, 2.7911112f, 0.017444445f, "fT [Steer] ");
    Edit.Regist(0, 9, &s.Steer.fBrakingR, 0, 1, 0.02f, "fBrakingR ");
    Edit.Regist(0, 11, &s.Steer.Wedge.fY0, 0.3f, 2, 0.1f, " ");
    Edit.Regist(8, 11, &s.Steer.Wedge.fX0, 0, 111111.11f, 5, "VPre");
    Edit.Regist(0, 12, &s.Steer.Wedge.fY1, 0.3f, 2, 0.1f, " ");
    Edit.Regist(8, 12, &s.Steer.Wedge.fX1, 0, 111111.11f, 5, "VPost");
    Edit.Regist(0, 14, &s.Tire.Side.fGain, 0.1f, 10, 0.05f, "Mu-Side [Tire] ");
    Edit.Regist(0, 15, &s.Tire.Trac.fGain, 0.1f, 10, 0.05f, "Mu-Trac ");
    Edit.Regist(0, 17, &s.Engine.fTorqueMax, 4, 200000, 1000, "Trq [Eng] ");
    Edit.Regist(0, 18, &s.Gear.fFinal, 0.1f, 20, 0.02f, "FinalGear ");
}

void CSetting::DriveEdit() {
    Edit.Drive(0);
    Edit.Disp(3, 0);
}

}  // namespace ek
