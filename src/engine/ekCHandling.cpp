/*
 * Turns steering, slip angle, speed and brake into the yaw input, braking strength and sliding
 * forces of a car. GetN2 combines in one pass the terms that the static CHandling functions
 * compute singly, all shaped by Wedge over speed and by tables over the folded slip angle. CBrake,
 * CAntiStall and CSlide read their tuning from pData, which must be set before use. CBrakeSw and
 * CSlide keep results between calls.
 */
#include "engine/ekCHandling.h"

#include <cmath>

#include "engine/ekCElapse.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
// Zero up to a speed of 150 and full from 6150; 3150 gives 0.5. Negative speed gives zero.
float SpeedGate(float v) { return Clamp((v - 150) / 6000, 0, 1); }
}  // namespace

const float testCounterPowerArray[33] = {
    0.0000f, 0.1377f, 0.2334f, 0.3131f, 0.3822f, 0.4436f, 0.4988f, 0.5487f, 0.5942f, 0.6358f, 0.6739f,
    0.7089f, 0.7410f, 0.7706f, 0.7977f, 0.8226f, 0.8454f, 0.8662f, 0.8852f, 0.9025f, 0.9181f, 0.9321f,
    0.9446f, 0.9557f, 0.9655f, 0.9739f, 0.9810f, 0.9870f, 0.9918f, 0.9954f, 0.9980f, 0.9995f, 1.0000f};
const STableData testCounterPowerTable = {32, testCounterPowerArray};
const SCounterDriftData testCounterDrift = {{0, 50000, 1, 58333.33f}, {1, 69444.45f, 1, 83333.33f}};
const SCounterPowerData testCounterPower = {&testCounterPowerTable, 0.2f};
const SCounterBrakingData testCounterBraking = {&testCounterPowerTable, 0.1f};
const SMomentData testMoment = {{18, 0.1f, 24, 0.6666667f}, 0, 0};
const SSteerData testSteer = {{1.2f, 19444.44f, 0.9f, 66666.66f}, 0.15f, 1.0466667f};
const float Brake_Ary[3][4] = {{30555.55f, 61111.11f, 0.35f, 0.5f},
                               {33333.33f, 72222.22f, 0.4f, 0.7f},
                               {36111.11f, 86111.11f, 0.45f, 0.9f}};
const float AntiStall_Data[6] = {111111.1f, 44444.45f, 83333.33f, 41666.66f, 1.2f, 0.5233334f};

// Interpolates on the magnitude of x and holds the end values outside the range. It may rise or
// fall: from 1 at 10 to 0 at 20, an input of -15 gives 0.5. fX0 and fX1 must differ.
float Wedge(const SWedgeData& d, float x) {
    float ax = std::fabs(x);
    float y = d.fY0 + (ax - d.fX0) * (d.fY1 - d.fY0) / (d.fX1 - d.fX0);
    float lo = d.fY0 < d.fY1 ? d.fY0 : d.fY1, hi = d.fY0 < d.fY1 ? d.fY1 : d.fY0;
    return Clamp(y, lo, hi);
}

float FoldQuarter(geo::CAngle a) {
    float q = a.Get() / 16384.0f;
    // Past a quarter turn the value comes back down: 135 degrees is 24576 units, or 1.5 quarters,
    // and folds to 0.5.
    if (q > 1) q = 2 - q;
    if (q < -1) q = -2 - q;
    return q;
}

namespace {
float SignedTable(const STableData& t, float q) {
    // The table is read by magnitude and the sign put back, so left and right slip act alike.
    float v = CTable::GetCut(t, std::fabs(q));
    return q < 0 ? -v : v;
}
}  // namespace

float CHandling::GetCounterDriftRate(const SCounterDriftData& d, float input, float speed) {
    return Wedge(d.Rise, speed) * input * Wedge(d.Fall, speed);
}

float CHandling::GetCounterPowerRate(const SCounterPowerData& d, geo::CAngle slip, float input) {
    return input * d.fGain * SignedTable(*d.pTable, FoldQuarter(slip));
}

float CHandling::GetMoment(const SMomentData& d, geo::CAngle slip) {
    return Wedge(d.Wedge, std::fabs(FoldQuarter(slip)));
}

float CHandling::GetSteer(const SSteerData& d, float input, float speed, float brake) {
    return input * d.fScale * Wedge(d.Wedge, speed) * (brake * d.fBrakingR + 1) * SpeedGate(speed);
}

float CHandling::GetN2(float steer, float damping, geo::CAngle slip, float speed, float drift1, float drift2,
                       float power, float braking, float brake) const {
    const float av = std::fabs(speed);
    const float q = FoldQuarter(slip);
    float drift = drift1 * drift2 * Wedge(pDrift->Rise, av) * Wedge(pDrift->Fall, av);
    float pw = power * pPower->fGain * SignedTable(*pPower->pTable, q);
    float br = braking * pBraking->fGain * SignedTable(*pBraking->pTable, q);
    float moment = Wedge(pMoment->Wedge, std::fabs(q));
    float factor =
        pSteer->fScale * Wedge(pSteer->Wedge, av) * (brake * pSteer->fBrakingR + 1) * SpeedGate(speed);
    // Damping stays outside the factor: at low speed the gate makes the factor zero and the
    // damping still acts.
    return moment * ((steer + drift + pw + br) * factor - damping);
}

float CBrake::GetG(float v) const {
    const float lo = pData[0], hi = pData[1], glo = pData[2], ghi = pData[3];
    float t = Clamp((v - lo) / (hi - lo), 0, 1);
    float u = 2 * (1 - t);
    // As speed climbs, u falls from 2 to 0 and the fraction rises from 0.2 to 1; the offset and
    // 1.25 stretch that to 0 to 1. Halfway, u is 1 and the share is 0.375.
    return glo + (ghi - glo) * (1 / (u * u + 1) - 0.2f) * 1.25f;
}

void CBrakeSw::Drive(bool pressed) {
    if (!pressed) {
        fTime = fValue = 0;
        return;
    }
    fTime += CElapse::fdT;
    fValue = 0.33f + 0.67f * (1 - AreaRevSin(fTime, 0.8f, 0));
}

geo::CVector2 CAntiStall::GetForce(geo::CAngle a, float p, float s, float v) const {
    p = Clamp(p, 0, 1);
    float end = pData[2] + (pData[0] - pData[2]) * p;
    float start = pData[3] + (pData[1] - pData[3]) * p;
    // Full below start and gone above end, both blended by p. With AntiStall_Data and p at 0, the
    // fade runs from 41666.66 to 83333.33, so 62500 gives 0.5 times 1.2, or 0.6.
    float k = Clamp((end - v) / (end - start), 0, 1) * pData[4];
    float lim = geo::CAngle::FromRad(pData[5]).Sin();
    float h = Clamp(a.Sin(), -lim, lim);
    float D = k * s * h * a.Cos();
    // The negated magnitude makes the force point to negative x whichever way the angle leans.
    return {-std::fabs(D), 0};
}

void CSlide::Drive(geo::CAngle a) {
    float d = a.Get() * 180.0f / 32768.0f;
    float lo = pData[0], hi = pData[1];
    float r = Smooth(std::fabs(d), lo + 4, hi - 12, hi, lo);
    // The curve works on the size of the angle in degrees, so its sign is restored here and
    // carries into fA and fB.
    fRate = d < 0 ? -r : r;
    fA = pData[2] * fRate;
    fB = pData[3] * fRate;
    fZero = 0;
    fRateCopy = fRate;
}

}  // namespace ek
