/*
 * Simulates engine, clutch and wheels as two rotating masses. Drive picks the gear, lets SetState
 * release the clutch on a change, then integrates both speeds according to the clutch state. A
 * slipping clutch pulls the speeds together until CheckClutchMeet sees them cross, after which
 * they turn as one. Init must come before the other calls, and SetFirst starts the car rolling in
 * a matching gear.
 */
#include "engine/ekCTrans.h"

#include <cmath>

#include "engine/ekCTire.h"

namespace ek {

// The 17 torque points span 0 to 10000 rpm in 16 steps of 625 rpm.
const SEngineData EngineData = {{0.7f, 0.75f, 0.75f, 0.7f, 0.65f, 0.68276f, 0.77241f, 0.85517f, 0.91724f,
                                 0.95862f, 0.9931f, 0.9931f, 0.9931f, 0.98862f, 0.85517f, 0.58276f, 0.00345f},
                                16,
                                132240.0f,
                                10000.0f,
                                4900.0f,
                                56.152f,
                                50.0f};

const SGearData GearBox_Ary[3] = {
    {{2.5f, 1.135f, 0.825f, 0.7f, 0, 0}, 4, 7.11f, 73500.0f, 0.76f, 0.62f},
    {{2.5f, 1.23f, 0.93f, 0.78f, 0.7f, 0}, 5, 7.11f, 73500.0f, 0.76f, 0.64f},
    {{2.5f, 1.34f, 1.07f, 0.89f, 0.77f, 0.7f}, 6, 7.11f, 73500.0f, 0.76f, 0.64f},
};

const SWheelData normalWheel = {300.0f, 3000.0f};

// Gap in mm/s between shifting up from a gear and shifting back down to it, indexed by the lower
// gear.
const float fShiftDownSpeedMarginAry[10] = {3055.5554f, 3055.5554f, 2222.2222f, 2222.2222f, 2222.2222f,
                                            2222.2222f, 2222.2222f, 2222.2222f, 2222.2222f, 2222.2222f};

// At 5000 rpm with EngineData the curve gives about 121300 and friction about 34300, so full
// throttle returns 121300 and closed throttle -34300.
float EngineTorque(const SEngineData& e, uint8_t& limiter, float w, float throttle) {
    float rpm = w * kRadPerSecToRpm;
    float L = e.fRevLimit;
    // Two thresholds stop the limiter from flickering: with a limit of 10000 it sets above 9900
    // rpm and clears only below 9650.
    if (limiter) {
        if (rpm < 0.965f * L) limiter = 0;
    } else if (rpm > 0.99f * L) {
        limiter = 1;
    }
    float at = rpm;
    if (limiter) {
        at = L;
        throttle = 0;
    }
    if (at < 0) at = 0;
    float step = L / e.nNum;
    int i = static_cast<int>(at / step);
    float curve;
    if (i >= e.nNum) {
        curve = e.fTorque[e.nNum];
    } else {
        float u = (at - i * step) / step;
        curve = e.fTorque[i] + (e.fTorque[i + 1] - e.fTorque[i]) * u;
    }
    curve *= e.fTorqueMax;
    float b = e.fFrictionBase + e.fFrictionSlope * std::fabs(w);
    // Friction opposes the rotation, so its sign turns when the engine is not running forward.
    if (!(w > 0)) b = -b;
    return (curve + b) * throttle - b;
}

float CEngine::GetRevRate() const {
    float r = fW * kRadPerSecToRpm / pData->fRevLimit;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

// Keeps pointers to the three data sets, which must outlive this object. The reset leaves the
// clutch at Clutch_Off, so SetFirst or TransOn has to engage it.
void CTransmission::Init(const SEngineData& e, const SWheelData& w, const SGearData& g, bool automatic,
                         float dt) {
    *this = CTransmission();
    pEngine = &e;
    pWheel = &w;
    pGear = &g;
    bAT = automatic ? 1 : 0;
    fWheeldT = fEngdT = dt;
    InitATSpeed(e, w, g);
}

void CTransmission::InitATSpeed(const SEngineData& e, const SWheelData& w, const SGearData& g) {
    // Road speed at the rev limit for a gear ratio of 1.
    const float k = e.fRevLimit / 60.0f * geo::CAngle::PIF2 * w.fRadius / g.fFinal;
    // Top gear keeps kNever as its up-shift speed, which also makes it the last match in
    // SearchGearPos.
    for (int i = 0; i < 7; ++i) fUpSpeed[i] = fDownSpeed[i] = kNever;
    fDownSpeed[1] = -kNever;
    for (int gear = 1; gear < g.nGearNum && gear <= 6; ++gear)
        fUpSpeed[gear] = g.fUpRev * k / g.fRatio[gear - 1];
    for (int gear = 1; gear < g.nGearNum && gear < 6; ++gear) {
        // The lower of two limits wins. In the four-speed box gear 1 shifts up at about 13430
        // mm/s; less the margin that is 10380, below the rev-based 24140, so gear 2 drops at
        // 10380. The gap prevents hunting between gears.
        float byMargin = fUpSpeed[gear] - fShiftDownSpeedMarginAry[gear];
        float byRev = g.fDownRev * k / g.fRatio[gear];
        fDownSpeed[gear + 1] = byMargin < byRev ? byMargin : byRev;
    }
}

int CTransmission::SearchGearPos(float speed) const {
    for (int g = 1; g <= pGear->nGearNum; ++g)
        if (fUpSpeed[g] > speed) return g;
    return pGear->nGearNum;
}

void CTransmission::SetFirst(float speed) {
    aWheel = geo::CAngle(0);
    fWheelW = fWheelWPrev = speed / pWheel->fRadius;
    nGear = nGearPrev = SearchGearPos(speed);
    eClutch = Clutch_Lock;
    bLimiter = 0;
    // Engine speed is matched to the wheels, as the locked clutch requires.
    fEngW = fEngWPrev = fWheelW * pGear->fFinal * pGear->fRatio[nGear - 1];
}

void CTransmission::TransOn() {
    if (eClutch == Clutch_Off) eClutch = nGear <= 0 ? Clutch_Open : Clutch_Slip;
}

// Compares with nGearPrev, so it must follow MTShift or ATShift, which set it.
void CTransmission::SetState() {
    if (eClutch != Clutch_Off && nGear != nGearPrev) eClutch = nGear == 0 ? Clutch_Open : Clutch_Slip;
}

void CTransmission::MTShift(int gear) {
    nGearPrev = nGear;
    nGear = gear > pGear->nGearNum ? pGear->nGearNum : gear;
}

int CTransmission::ATShift(float speed, bool reverse) {
    nGearPrev = nGear;
    if (reverse) {
        nGear = -1;
        return nGear;
    }
    if (nGear < 1) nGear = 1;
    // Moves up one gear per call. The down-shift speed of the new gear lies below this up-shift
    // speed, so the next test does not undo the shift.
    if (nGear < pGear->nGearNum && speed > fUpSpeed[nGear]) ++nGear;
    if (nGear > 1 && speed < fDownSpeed[nGear]) --nGear;
    return nGear;
}

float CTransmission::GetGearRatio() const {
    if (nGear > 0) return pGear->fFinal * pGear->fRatio[nGear - 1];
    // Reverse borrows first gear's ratio with the sign turned.
    if (nGear < 0) return -(pGear->fFinal * pGear->fRatio[0]);
    return 0;
}

bool CTransmission::CheckClutchMeet() const {
    float G = GetGearRatio();
    float now = fEngW - G * fWheelW, before = fEngWPrev - G * fWheelWPrev;
    // A sign change in the speed difference means the two sides met during this step, even if they
    // were never exactly equal.
    return (now < 0) != (before < 0);
}

float CTransmission::GetClutchTorque() const {
    // Torque on the engine, directed toward the speed the wheels demand; the wheels receive the
    // opposite, multiplied by the ratio.
    return GetGearRatio() * fWheelW > fEngW ? pGear->fClutchTorque : -pGear->fClutchTorque;
}

float CTransmission::GetTopSpeed() const {
    const SGearData& g = *pGear;
    return g.fUpRev * pEngine->fRevLimit / 60.0f * geo::CAngle::PIF2 * pWheel->fRadius /
           (g.fFinal * g.fRatio[g.nGearNum - 1]);
}

float CTransmission::GetRevRate() const {
    float r = GetRpm() / pEngine->fRevLimit;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

void CTransmission::Drive(float road, float brake, float throttle, int gear, float speed, bool reverse) {
    // Saved before anything moves, because CheckClutchMeet compares the step's start with its end.
    fEngWPrev = fEngW;
    fWheelWPrev = fWheelW;

    if (!bAT && !bATRequest)
        MTShift(gear);
    else
        ATShift(speed, reverse);
    // A request lasts one step, then a manual car obeys the gear argument again.
    bATRequest = 0;
    SetState();

    // Throttle is cut while the clutch slips, so the engine does not race against it.
    if (eClutch == Clutch_Slip) throttle = 0;
    const float Te = EngineTorque(*pEngine, bLimiter, fEngW, throttle);
    const float G = GetGearRatio();
    const float Ie = pEngine->fInertia, Iw = pWheel->fInertia, R = pWheel->fRadius;
    const float dtw = fWheeldT * fWheelRate, dte = fEngdT * fEngRate;
    const float fr = R * brake;

    switch (eClutch) {
        case Clutch_Lock:
            // Engine inertia reaches the wheel multiplied by the ratio squared: first gear of the
            // four-speed box has G 17.775, adding about 15800 to the wheel's 3000.
            fWheelW = BrakedStep(fWheelW, G * Te - R * road, fr, G * G * Ie + Iw, dtw);
            fEngW = G * fWheelW;
            break;
        case Clutch_Slip: {
            float Tc = GetClutchTorque();
            fEngW += (Te + Tc) / Ie * dte;
            fWheelW = BrakedStep(fWheelW, -G * Tc - R * road, fr, Iw, dtw);
            if (CheckClutchMeet()) eClutch = Clutch_Lock;
            break;
        }
        default:
            // With the clutch open or off, engine and wheels turn independently.
            fEngW += Te / Ie * dte;
            fWheelW = BrakedStep(fWheelW, -R * road, fr, Iw, dtw);
            break;
    }
    aWheel += geo::CAngle::FromRad(fWheelW * dtw);
}

}  // namespace ek
