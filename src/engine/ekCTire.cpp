/*
 * Computes tyre force in two steps: GetTireInput reduces the motion to a folded slip angle, a slip
 * ratio and a rolling direction, and GetForce looks these up in the tables and scales by load.
 * BrakedStep advances a wheel's angular speed under friction and is what CWheel::Drive integrates
 * with.
 */
#include "engine/ekCTire.h"

#include <cmath>

namespace ek {

namespace {
// A quarter turn in 16-bit angle units, where 32768 is half a turn.
constexpr float kQuarter = 16384.0f;
}

const STireData TireAry = {{{{0, 0.04f, 0.24f, 0.5f, 1.0f}, 4, {0.166667f, 0.074359f}},
                            {0, 0.355f, 0.805f, 1.0f, 1.1f},
                            {{-1, 0, 1}, 2, {0.112821f, 0.107692f}},
                            {1, 1, 1},
                            1.833f},
                           {{{0, 0.04f, 0.2415f, 1.0f}, 3, {0.166667f, 0.074359f}},
                            {0.9897f, 0.85f, 0.4505f, 0.0974f},
                            {{-1, -0.1485f, 0, 0.1179f, 1}, 4, {0.112821f, 0.107692f}},
                            {-0.9897f, -0.574f, 0, 1.35f, 1.5f},
                            1.0f},
                           4909.8f,
                           1500.0f};

void CTire::Init(const STireTable* side, const STireTable* trac, float load, float blend) {
    pSide = side;
    pTrac = trac;
    fLoad = load;
    fBlend = blend;
}

// Returns the upper breakpoint of the segment holding x, from 1 to nNum. Values outside the axis
// get the first or last segment, so GetAxisValue extrapolates there.
int CTire::GetTargetCur(const STireDiver& axis, float x) {
    for (int i = 1; i < axis.nNum; ++i)
        if (x < axis.fDiv[i]) return i;
    return axis.nNum;
}

// With the side table, angle 0.14 lies halfway between 0.04 and 0.24, giving 0.355 + 0.45 * 0.5 =
// 0.58. Breakpoints must differ, or the division fails.
float CTire::GetAxisValue(const STireDiver& axis, const float* f, float x) {
    int i = GetTargetCur(axis, x);
    float x0 = axis.fDiv[i - 1], x1 = axis.fDiv[i];
    return f[i - 1] + (f[i] - f[i - 1]) * (x - x0) / (x1 - x0);
}

float CTire::GetTableValue(const STireTable& t, float angle, float slip) {
    return GetAxisValue(t.Angle, t.fAngle, angle) * GetAxisValue(t.Slip, t.fSlip, slip);
}

STireInput CTire::GetTireInput(geo::CAngle slipAngle, float v, float w, float g, float load) const {
    STireInput in{};
    float s, r;
    if (w != 0) {
        in.nDir = w > 0 ? 1 : 0;
        // Ground speed is taken along the wheel's own direction; ground moving the other way
        // counts as 0, which yields full spin, -1.
        float gr = w > 0 ? g : -g;
        if (gr < 0) gr = 0;
        float aw = std::fabs(w);
        // Dividing by the larger speed keeps the ratio within -1..1: wheel 5000 on ground 10000
        // gives 0.5, the reverse gives -0.5.
        s = (gr - aw) / (aw > gr ? aw : gr);
        r = gr > aw ? gr : aw;
    } else {
        s = g != 0 ? 1.0f : 0.0f;
        in.nDir = g >= 0 ? 1 : 0;
        r = std::fabs(g);
    }
    // Near standstill the ratio would jump between extremes, so it fades with speed: at half of
    // fBlend it is halved.
    if (r < fBlend) s *= r / fBlend;
    in.fSlip = s;

    int a = slipAngle.Get();
    // Folds backward travel onto the forward range: 20000 becomes 12768, and -20000 becomes
    // -12768.
    if (a > kQuarter) a = 32768 - a;
    if (a < -kQuarter) a = -32768 - a;
    float av = std::fabs(v);
    if (av <= fBlend) a = static_cast<int>(a * (av / fBlend));
    in.aSlip = static_cast<int16_t>(a);
    in.fLoad = load;
    return in;
}

geo::CVector3 CTire::GetForce(const STireInput& in) const {
    float d = std::fabs(static_cast<float>(in.aSlip)) / kQuarter;
    float trac = pTrac->fGain * in.fLoad * GetTableValue(*pTrac, d, in.fSlip);
    // Slip was measured relative to the rolling direction, so a backward wheel needs the sign
    // turned.
    if (in.nDir != 1) trac = -trac;
    float side = pSide->fGain * in.fLoad * GetTableValue(*pSide, d, in.fSlip);
    side = in.aSlip < 0 ? side : -side;
    return {side, in.fLoad, trac};
}

namespace {
float SoundStrength(float x, float t) {
    // A threshold of 1 or more leaves no range to scale, so it is silent.
    if (1 - t <= 0) return 0;
    float r = (x - t) / (1 - t);
    return r < 0 ? 0 : r;
}
}  // namespace

float CTire::GetSoundSlip(float slip) const { return SoundStrength(std::fabs(slip), pTrac->Slip.fSnd[1]); }

float CTire::GetSoundAngle(geo::CAngle a) const {
    return SoundStrength(std::fabs(static_cast<float>(a.Get())) / kQuarter, pSide->Angle.fSnd[1]);
}

float BrakedStep(float w, float c, float f, float inertia, float dt) {
    f = std::fabs(f);
    float fr;
    if (w == 0) {
        // At rest, friction stronger than the drive holds the wheel; otherwise it opposes the
        // torque.
        if (f > std::fabs(c)) return 0;
        fr = c > 0 ? -f : f;
    } else {
        fr = w > 0 ? -f : f;
    }
    float n = w + (c + fr) / inertia * dt;
    // Friction may stop the wheel but not push it through zero: w 0.01, c 0, f 3000, inertia 3000
    // and dt 1/60 would give about -0.007 and becomes 0. A stronger drive torque may still reverse
    // it.
    if (((w > 0 && n < 0) || (w < 0 && n > 0)) && f > std::fabs(c)) n = 0;
    return n;
}

geo::CAngle CWheel::Drive(float inertia, float drive, float brake, float road) {
    float r = pData[0];
    float dt = fdT * fRate;
    float c = drive - r * road;
    // Uses fWPrev, not fW, so the owner must store the previous speed before each call.
    if (fWPrev == 0 && std::fabs(r * brake) > std::fabs(c)) {
        fW = 0;
        return geo::CAngle(0);
    }
    fW = BrakedStep(fWPrev, c, r * brake, inertia, dt);
    geo::CAngle step = geo::CAngle::FromRad(fW * dt);
    aRot += step;
    return step;
}

}  // namespace ek
