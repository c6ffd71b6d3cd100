/*
 * Builds the parameter set of a CPU rival at one fixed strength. GetSettingPt first restores the
 * defaults, then puts in the car, its dimensions, the top acceleration law and tune, and the goal
 * distance. The defaults must come first, since they reset the car id and the goal. The returned
 * pointer leads into the object and is refilled by the next call.
 */
#include "engine/ekCSettingRival.h"

#include <cfloat>

#include "engine/ekCarPose.h"

namespace ek {

const SRivalAccData rivalAccMin_Target = {6860, 231388896.0f, 66666.664f, -2352, 7840};
const SRivalAccData rivalAccMax_Target = {6860, 313055552.0f, 94444.445f, -2450, 11760};
const STuneData noviceRiTune_Ary = {1.0f, 0.95f, 1.0f, 1.0f, 1.0f};
const STuneData fullRiTune_Ary = {1.38f, 1.06f, 1.2f, 1.05f, 1.2f};
const SPowerData rivalPower = {{1.4f, 1.0f, 1.0f, 1.2f}};

// Blends in a straight line: t 0 gives this law and t 1 the other. Values of t outside that range
// are not limited and extrapolate.
SRivalAccData SRivalAccData::Bridge(const SRivalAccData& o, float t) const {
    return {fAccMax + (o.fAccMax - fAccMax) * t, fPower + (o.fPower - fPower) * t, fTop + (o.fTop - fTop) * t,
            fResist + (o.fResist - fResist) * t, fBrake + (o.fBrake - fBrake) * t};
}

void CRivalSetting::CopyDefault() {
    SRivalSettingSet& s = Set;
    s.eCarId = 0;
    s.nFrameRate = 60;
    s.fdT = 0.016666668f;
    s.fGravity = 9800;
    s.fMass = 1500;
    s.Power = rivalPower;
    s.Body = {1460, 1390, 1230, 1170, 890, 0.5f, 450000, 0, 860, 300, 0.314f, 300, 300, 3};
    s.HitBox = *pHitBox[0];
    s.Sus = hardSus;
    s.Acc = rivalAccMin_Target;
    s.Sway = {3.4013607e-5f, 0.087222226f, &normalBodyAttTable, 25.0f, 6.0f, 1.57f};
    s.fSway[0] = 25.0f;
    s.fSway[1] = 6.0f;
    s.fSway[2] = 1.57f;
    s.Band = CBandSetting::GetNone();
    s.Tune = noviceRiTune_Ary;
    s.fPaceLevel = 0;
    s.fBlockWeight = s.fPressureWeight = s.fWeave = 0;
    s.bOverTakeAvoid = 1;
    s.bPassing = 0;
    s.Event = {0, 0, 0, FLT_MAX, 0};
    s.bFlag = 0;
    // No finite distance lies beyond this, until GetSettingPt stores the real goal.
    s.fGoalOdo = FLT_MAX;
}

void CRivalSetting::SetDimension(const STireDimension& d, int car) {
    SBodyData& b = Set.Body;
    SetBodyDimension(b, d);
    // For an unknown car the hit box of car 0 from CopyDefault stays.
    if (car >= 0 && car < 13 && pHitBox[car]) Set.HitBox = *pHitBox[car];
}

void CRivalSetting::Sub_SetAcc_Target(float x) { Set.Acc = rivalAccMin_Target.Bridge(rivalAccMax_Target, x); }

void CRivalSetting::Sub_SetTune(float x) {
    const STuneData& n = noviceRiTune_Ary;
    const STuneData& f = fullRiTune_Ary;
    // The top speed factor stays 1 for every x; only the other four are blended.
    Set.Tune = {1.0f, n.fAcc + (f.fAcc - n.fAcc) * x, n.fMu + (f.fMu - n.fMu) * x,
                n.fMu2 + (f.fMu2 - n.fMu2) * x, n.fMu3 + (f.fMu3 - n.fMu3) * x};
}

// Uses the upper end of both blends whatever the arguments are.
void CRivalSetting::AddFeatureTarget(int, int, int) {
    Set.fPaceLevel = 1.0f;
    Sub_SetAcc_Target(1.0f);
    Sub_SetTune(1.0f);
}

SRivalSettingSet* CRivalSetting::GetSettingPt(int stage, float goalOdo, int car, const STireDimension& tire,
                                              int, int) {
    eStage = stage;
    CopyDefault();
    Set.eCarId = car;
    SetDimension(tire, car);
    AddFeatureTarget(0, 0, 0);
    Set.fGoalOdo = goalOdo;
    return &Set;
}

}  // namespace ek
