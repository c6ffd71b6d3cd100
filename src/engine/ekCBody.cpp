/*
 * Builds the displayed body from the car's motion in two steps per frame. CBody::PreDrive lets
 * roll and pitch lag behind the given matrix and shifts the position so that the body leans about
 * a point between the wheels. PostDrive_Basic then measures the wheels against the contact plane,
 * lifts the body where needed and derives contacts, hubs and wheel matrices. The off-ground flag
 * it leaves behind is what PreDrive uses in the following frame, so the two must alternate.
 * DriveWheel supplies the steer angle and advances the spin.
 */
#include "engine/ekCBody.h"

#include <cmath>

#include "engine/ekCRandom.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
geo::CAngle Deg(float d) { return geo::CAngle(static_cast<int>(d * geo::CAngle::DEG2ANG)); }
}  // namespace

const float fLenSwing = 390.0f;
const geo::CAngle aAngBase = geo::CAngle::FromRad(std::atan2(150.0f, 360.0f));

geo::CMatrix RotOnly(const geo::CMatrix& m) {
    geo::CMatrix r = m;
    r.SetRow(3, {0, 0, 0});
    return r;
}

void Stroke2WheelAlignment(float* shift, geo::CAngle* camber, float stroke) {
    // The clamp keeps asin within its domain for strokes outside -240 .. 540. A stroke of 150
    // gives s = 0, hence a level arm: shift 360 - 390 = -30 and camber about +10.2 degrees.
    float s = Clamp((150 - stroke) / fLenSwing, -1, 1);
    geo::CAngle a = geo::CAngle::FromRad(std::asin(s));
    *camber = geo::CAngle(static_cast<int>((a - aAngBase).Get() * -0.45f));
    *shift = 360 - fLenSwing * std::cos(a.Rad());
}

void GetWheelAlignment(float* shift, float* camber, float stroke) {
    geo::CAngle c;
    // The sign flips on the way in, so here a positive stroke is compression. One game unit is 100
    // mm, and the shift is scaled back by 0.01.
    Stroke2WheelAlignment(shift, &c, -100 * stroke);
    *shift *= 0.01f;
    *camber = c.Get() * geo::CAngle::ANG2DEG;
}

void CSway::Init(const SSwayData& d, float dt, float rate, float scale) {
    pData = &d;
    pTable = d.pTable;
    Follow = CEulerHelioAngle();
    Follow.fdT = dt;
    Follow.fRate = rate;
    Follow.fScale = scale;
    Follow.fGain = 1;
    fLean = 0;
}

// Speed, step and acceleration are cleared along with the angle, or the sway would carry on with
// its old motion from the new pose.
void CSway::SetAngle(geo::CAngle a) {
    Follow.aTh = a;
    Follow.fW = 0;
    Follow.aStep = geo::CAngle(0);
    Follow.fAccel = 0;
    fLean = 0;
}

void CSway::Drive(geo::CAngle T, float c, bool hold) {
    const SSwayData& d = *pData;
    const float A = d.fMax;
    // The input moves the resting angle to T minus this bias, by at most fMax radians either way,
    // because e is zero there.
    const geo::CAngle bias(static_cast<int>(Clamp(c * d.fGain, -1, 1) * A * geo::CAngle::RAD2ANG));
    const float e = (Follow.aTh - T + bias).Rad();
    const float w = Follow.fW;
    float spring, damping;
    // While held there is no pull towards the target, only light damping, so the body keeps
    // turning much as it did. CBody holds both sways while all four wheels are off the ground.
    if (hold) {
        spring = 0;
        damping = 0.1f * w;
    } else {
        // The spring grows with the error up to fMax and then stays at fK * fMax; the two cases
        // meet at that point, so the force has no jump.
        spring = std::fabs(e) > A ? d.fK * A * (e < 0 ? -1.0f : 1.0f) : d.fK * e;
        // The table is read with the size of the speed only, so the sign of w is put back
        // afterwards to make the damping oppose the motion.
        float t = CTable::Get(*pTable, std::fabs(w / d.fQ)) * d.fQ;
        damping = w < 0 ? -t : t;
    }
    Follow.Drive(-(spring + damping) * d.fS);
    Follow.LimitTh(geo::CAngle(10012));
    // The offset from the target as a share of fMax: 0.05 rad off with an fMax of 0.1 gives about
    // 0.5.
    fLean = static_cast<int16_t>(static_cast<int>((Follow.aTh - T).Get() / A)) * geo::CAngle::ANG2RAD;
}

void CBodyBasic::Init(const SBodyData& d, float lift, float hang, float radius) {
    pData = &d;
    fLiftMargin = lift;
    fHangMargin = hang;
    fRadius = radius;
}

void CBodyBasic::SetFirst(const geo::CMatrix& m, const geo::CVector3& pos) {
    // Both positions start equal, so the first frame shows no movement.
    vPos = vPosPrev = pos;
    mRot = RotOnly(m);
    aSteer = geo::CAngle(0);
    for (int i = 0; i < 4; ++i) {
        vHub[i] = vContact[i] = geo::CVector3();
        aSpin[i] = aTurn[i] = geo::CAngle(0);
        bGround[i] = 0;
        fHeight[i] = 0;
    }
    vLift = geo::CVector3();
    bOffGround = bOffGroundPrev = bLanding = 0;
}

void CBodyBasic::PreDrive_Basic(const geo::CMatrix& m, const geo::CVector3& pos) {
    vPosPrev = vPos;
    vPos = pos;
    mRot = RotOnly(m);
}

geo::CVector3 CBodyBasic::PostDrive_Basic(const CPlain& plane) {
    const SBodyData& b = *pData;
    const geo::CVector3 X = mRot.Row(0), Y = mRot.Row(1), Z = mRot.Row(2);
    const geo::CVector3& n = plane.vN;
    geo::CVector3 W[4] = {
        vPos - Z * b.fAxleF - X * (b.fTrackF / 2), vPos - Z * b.fAxleF + X * (b.fTrackF / 2),
        vPos + Z * b.fAxleR - X * (b.fTrackR / 2), vPos + Z * b.fAxleR + X * (b.fTrackR / 2)};
    // Dividing a distance along the plane's normal by this cosine gives the distance along the
    // body's own up axis. The body must not stand at a right angle to the plane, where it would be
    // zero.
    const float ny = n.Dot(Y);
    float m = 100000;
    for (int i = 0; i < 4; ++i) {
        fHeight[i] = (W[i] - plane.vP).Dot(n) / ny;
        if (fHeight[i] < m) m = fHeight[i];
    }
    const float floor = b.fRide + fLiftMargin;
    if (floor > m) {
        const float d = floor - m;
        // Moving by ny * d along the normal raises every height along Y by exactly d, so the
        // lowest wheel ends at the floor value and the heights below need only d added.
        vLift = n * (Y.Dot(n) * d);
        vPos += vLift;
        for (int i = 0; i < 4; ++i) {
            W[i] += vLift;
            fHeight[i] += d;
        }
    } else {
        vLift = geo::CVector3();
    }
    const float hang = b.fRide + fHangMargin;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        // Taken before the height is cut to the hang limit, so the contact point lies on the plane
        // even for a wheel that hangs in the air.
        vContact[i] = W[i] - Y * fHeight[i];
        if (fHeight[i] > hang) {
            fHeight[i] = hang;
            bGround[i] = 0;
        } else {
            bGround[i] = 1;
            any = true;
        }
    }
    float shift[4];
    geo::CAngle camber[4];
    for (int i = 0; i < 4; ++i) Stroke2WheelAlignment(&shift[i], &camber[i], fHeight[i] - b.fRide);

    // Camber is mirrored between left and right. Only the front pair takes the steer angle; the
    // rear pair turns about the Z axis alone.
    mLocalWheel[0].Set(geo::CEuler(0, aSteer, -camber[0], geo::CEuler::XYZ), geo::CVector3());
    mLocalWheel[1].Set(geo::CEuler(0, aSteer, camber[1], geo::CEuler::XYZ), geo::CVector3());
    mLocalWheel[2].Set(-camber[2], 2, geo::CVector3());
    mLocalWheel[3].Set(camber[3], 2, geo::CVector3());
    for (int i = 0; i < 4; ++i) mWheel[i] = mRot.GetMul(mLocalWheel[i]);

    // The x values have the opposite sign to the hub positions computed below: front left is
    // positive here, while its hub lies towards -X.
    vWheelOfs[0] = {b.fTrackF / 2 - shift[0], b.fRadiusF - fHeight[0], -b.fAxleF};
    vWheelOfs[1] = {-b.fTrackF / 2 + shift[1], b.fRadiusF - fHeight[1], -b.fAxleF};
    vWheelOfs[2] = {b.fTrackR / 2 - shift[2], b.fRadiusR - fHeight[2], b.fAxleR};
    vWheelOfs[3] = {-b.fTrackR / 2 + shift[3], b.fRadiusR - fHeight[3], b.fAxleR};

    // W minus Y times the height is the foot of the wheel; adding the radius gives its centre. A
    // positive shift moves each wheel towards the middle of the car.
    vHub[0] = W[0] - Y * (fHeight[0] - b.fRadiusF) + X * shift[0];
    vHub[1] = W[1] - Y * (fHeight[1] - b.fRadiusF) - X * shift[1];
    vHub[2] = W[2] - Y * (fHeight[2] - b.fRadiusR) + X * shift[2];
    vHub[3] = W[3] - Y * (fHeight[3] - b.fRadiusR) - X * shift[3];

    bOffGroundPrev = bOffGround;
    bOffGround = any ? 0 : 1;
    // Landing starts when some wheel touches after a frame with none, and ends once all four
    // touch. It lasts at least until the next call, even if all four come down together.
    if (bLanding) {
        if (bGround[0] && bGround[1] && bGround[2] && bGround[3]) bLanding = 0;
    } else if (bOffGroundPrev && !bOffGround) {
        bLanding = 1;
    }
    return vLift;
}

void CBodyBasic::DriveWheel(geo::CAngle steer, geo::CAngle front, geo::CAngle rear) {
    aSteer = steer;
    // The old angles must be saved before the new ones overwrite them, as the difference between
    // the two is this frame's turn.
    aTurn[1] = aTurn[0];
    aTurn[0] = front;
    aTurn[3] = aTurn[2];
    aTurn[2] = rear;
    const int spokes = pData->nSpork < 1 ? 1 : pData->nSpork;
    const float P = geo::CAngle::PIF2 / spokes;
    for (int pair = 0; pair < 2; ++pair) {
        const float t = (aTurn[2 * pair] - aTurn[2 * pair + 1]).Rad();
        float r = std::fabs(t);
        // A turn of half a spoke gap or more would look slow or backward, and near a whole gap the
        // wheel would seem to stand still. With 5 spokes the gap is 72 degrees: a turn of 80
        // leaves 8, under 10.8, and is shown as 27; a turn of 70, over 61.2, is shown as -27.
        if (r >= P / 2) {
            r = std::fmod(r, P);
            if (r < 0.15f * P)
                r = 0.375f * P;
            else if (r > 0.85f * P)
                r = -0.375f * P;
        }
        const geo::CAngle step = geo::CAngle::FromRad(t < 0 ? -r : r);
        aSpin[2 * pair] += step;
        aSpin[2 * pair + 1] += step;
    }
}

geo::CVector3 CBodyBasic::GetScratchPos() const {
    const float b = 0.2f + 0.6f * Random();
    // One grounded rear wheel is enough to pick the rear axle; otherwise the front contacts serve,
    // grounded or not.
    if (bGround[2] || bGround[3]) return vContact[2] + (vContact[3] - vContact[2]) * b;
    return vContact[0] + (vContact[1] - vContact[0]) * b;
}

void CBody::Init(const SBodyData& d, float lift, float hang, float radius, const SSwayData& roll,
                 const SSwayData& pitch, float dt, float rate, float scale) {
    CBodyBasic::Init(d, lift, hang, radius);
    Roll.Init(roll, dt, rate, scale);
    Pitch.Init(pitch, dt, rate, scale);
}

void CBody::SetFirst(const geo::CMatrix& m, const geo::CVector3& pos) {
    CBodyBasic::SetFirst(m, pos);
    geo::CEuler e;
    // Seeding the sways with the matrix's own roll and pitch avoids a swing at the start.
    e.Set(m, geo::CEuler::ZXY);
    Roll.SetAngle(e.a[2]);
    Pitch.SetAngle(e.a[0]);
}

void CBody::PreDrive(const geo::CMatrix& m, const geo::CVector3& pos, const CPlain& plane,
                     const geo::CVector2& acc, float rollDeg, float pitchDeg) {
    vPosPrev = vPos;
    geo::CEuler E;
    E.Set(m, geo::CEuler::ZXY);
    Roll.Drive(E.a[2] + Deg(rollDeg), -acc.y, bOffGround != 0);
    Pitch.Drive(E.a[0] + Deg(pitchDeg), acc.x, bOffGround != 0);
    // Heading is taken straight from the motion; only roll and pitch go through the sways.
    mRot.Set(geo::CEuler(Pitch.Angle(), E.a[1], Roll.Angle(), geo::CEuler::ZXY), geo::CVector3());

    const SBodyData& b = *pData;
    const float L = Clamp(Clamp(0.2f * rollDeg, -0.9f, 0.9f) - acc.y * Roll.pData->fGain, -0.9f, 0.9f);
    const float P = Clamp(Clamp(0.2f * pitchDeg, -0.9f, 0.9f) + acc.x * Pitch.pData->fGain, -0.9f, 0.9f);
    const float w = (b.fTrackF * b.fAxleR + b.fTrackR * b.fAxleF) / (b.fAxleF + b.fAxleR) * (1 - P);
    geo::CVector3 pivot;
    if (P < 0) {
        pivot.x = -L * (w + b.fTrackF * P) / 2;
        pivot.z = b.fAxleF * P;
    } else {
        pivot.x = -L * (w + b.fTrackR * P) / 2;
        pivot.z = b.fAxleR * P;
    }
    pivot.y = plane.vN.Dot(pos - plane.vP);
    // Chooses vPos so that the pivot lands on the same world point under the leaned rotation as
    // under the original one. Without this the body would turn about its origin and slide off its
    // wheels.
    vPos = RotOnly(m).GetMul(pivot) + pos - mRot.GetMul(pivot);
}

}  // namespace ek
