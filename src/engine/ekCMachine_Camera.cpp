/*
 * Builds the view matrix, field of view and near plane for the chosen view and for the mirror.
 * Each view composes a camera placement in the world from the car's matrices, mixes in shake,
 * sway, nitro and acceleration effects, scales the eye to output units and hands it to Store. The
 * main camera call also advances the sway and rebuilds the effect flags, so it changes state,
 * while the mirror call only reads.
 */
#include <cmath>

#include "engine/ekCMachine.h"
#include "engine/ekFunx.h"
#include "engine/ekIGInterface.h"

namespace ek {

namespace {

geo::CAngle Deg(float d) {
    return geo::CAngle(static_cast<int>(d * geo::CAngle::DEG2RAD * geo::CAngle::RAD2ANG));
}
geo::CAngle Atan2(double y, double x) {
    return geo::CAngle(static_cast<int>(std::atan2(y, x) * geo::CAngle::RAD2ANG));
}
geo::CVector3 Unit(const geo::CVector3& v) {
    const float l = v.Length();
    return l > 0 ? v * (1.0f / l) : v;
}
geo::CMatrix Euler(geo::CAngle x, geo::CAngle y, geo::CAngle z) {
    geo::CMatrix m;
    m.Set(geo::CEuler(x, y, z, geo::CEuler::ZXY), geo::CVector3());
    return m;
}
// Callers pass where the camera stands; the renderer's matrix maps the world into the camera,
// hence the inverse.
void Store(SInfoCarCamera* c, const geo::CMatrix& placement) { c->mCamera = ConvMat(placement).inverse(); }

}  // namespace

void CMachine::GetInfoCarCamera(SInfoCarCamera* c, int view, bool roadEdgeNear) {
    // Advances the sway by one step per call, so a second call in the same step would move it
    // twice.
    CamSway.Drive(Slit.fOdo, fSpeed);
    c->fNear = 5.0f;
    c->fNitro[0] = Nitro.fFlicker;
    c->fNitro[1] = Nitro.fFlickerGain;
    c->fZero[0] = c->fZero[1] = c->fZero[2] = 0;
    const bool nitro = Nitro.IsOn();

    if (view == EPlayView_Chase) {
        // Applied to the eye offset below, so the shake swings the camera around the car instead
        // of turning it on the spot.
        const geo::CMatrix S = Euler(Deg(CamEff.fOutA), Deg(CamEff.fOutB - 1.5f * fLimitedSlip), 0);
        const geo::CVector3 s = mRot.Row(0), l = mRot.Row(2);
        // A level rear direction made from the side row: side (1, 0, 0) gives (0, 0, 1). The
        // camera leans 40% towards it and so follows only part of the car's pitch; the side row is
        // likewise taken halfway to level to halve the roll.
        const geo::CVector3 f = Unit({-s.z, 0, s.x});
        const geo::CVector3 cz = Unit(l + (f - l) * 0.4f);
        const geo::CVector3 h = Unit({l.z, 0, -l.x});
        const geo::CVector3 b = s + (h - s) * 0.5f;
        const geo::CVector3 cy = Unit(cz.Cross(b));
        const geo::CVector3 cx = cy.Cross(cz);

        geo::CVector3 G;
        // Mean of the four wheel contacts, used as a steady base under the body.
        for (const geo::CVector3& p : Body.vContact) G += p * 0.25f;
        const geo::CVector3 u = mRot.Row(1);
        // Body height above its normal ride; following 75% of it lets the body be seen to move a
        // little on its springs.
        const float d = u.Dot(Body.vPos - G) - pBody->fRide;
        const geo::CVector3 T = G + u * (0.75f * d);
        // Nitro wins over the acceleration effect when both are active.
        const float pull = nitro ? Nitro.fCamDist : (WAccel.bActive ? WAccel.fCamera : 0);
        const geo::CVector3 P = S.GetMul(geo::CVector3(0, fCamHeight, fCamDist + pull));
        geo::CVector3 eye = T + cx * P.x + cy * P.y + cz * P.z;
        if (nitro) eye.y += Nitro.fVibB;

        geo::CMatrix O;
        // Side and rear are negated to turn the frame half round, pitch and yaw are applied there,
        // and R turns it back by 32767 units, one short of a half turn.
        O.SetRow(0, -cx);
        O.SetRow(1, cy);
        O.SetRow(2, -cz);
        geo::CAngle pitch, yaw;
        if (!nitro) {
            // Aims at a point 1400 above the base: height 2400 and distance 5000 give a slope of
            // 0.2, about 11 degrees.
            pitch = Atan2(fCamHeight - 1400 - 40 * CamSway.fOut2, fCamDist);
            yaw = Atan2(15 * CamSway.fOut1, fCamDist);
        } else {
            pitch =
                Atan2(fCamHeight - 1400 - Nitro.fVibA + Nitro.fDip, fCamDist) + geo::CAngle(Nitro.aShake1);
            yaw = Atan2(0, fCamDist) + geo::CAngle(Nitro.aShake2);
        }
        geo::CMatrix R;
        R.Set(geo::CAngle(32767), 1, geo::CVector3());
        geo::CMatrix F = O.GetMul(Euler(pitch, yaw, 0)).GetMul(R);
        F.SetRow(3, eye * 0.01f);
        Store(c, F);
        c->fFov = (57.5f + 2.5f * Nitro.fGlow) * geo::CAngle::DEG2RAD;

        if (roadEdgeNear) {
            const geo::CAngle hd = Slit.aHeading;
            // Share of the car's rear direction that lies across the road, used to find the
            // camera's own sideways position o.
            const float M = l.z * hd.Sin() - l.x * hd.Cos();
            // With the car nearly in line with the road, k would be close to zero, so the default
            // near plane stays.
            if (std::fabs(M) > 0.001f) {
                const float am = std::fabs(M);
                // The two pieces meet at 0.68 for am 0.85, and k reaches 1 when the car is square
                // across the road.
                const float k = am < 0.85f ? 0.8f * am : (am - 0.85f) * 2.1333337f + 0.68f;
                const float o = fCamDist * M + Slit.fPX;
                float e = 500;
                if (o < Slit.fLeftPX)
                    e = (Slit.fLeftPX - o) / k;
                else if (o > Slit.fRightPX)
                    e = (o - Slit.fRightPX) / k;
                // Moves the near plane out past the edge: am 0.6 gives k 0.48, so an overshoot of
                // 408 gives e 850 and fNear 8.5. The floor of 500 equals the default of 5.
                c->fNear = 0.01f * std::fmax(500.0f, e);
            }
        }
    } else if (view == EPlayView_InCar) {
        const geo::CMatrix A = nitro ? Euler(Atan2(Nitro.fVibC - Nitro.fPush, fCamDist), 0, 0)
                                     : Euler(Atan2(-WAccel.fLift, fCamDist), 0, 0);
        geo::CAngle sx, sy;
        if (nitro) {
            sx = Deg(0.48f * CamEff.fOutA) + geo::CAngle(Nitro.aShake1b);
            sy = Deg(0.48f * CamEff.fOutB + fLimitedSlip) + geo::CAngle(Nitro.aShake2b);
        } else {
            sx = Deg(0.48f * CamEff.fOutA + 0.5f * CamSway.fOut2);
            sy = Deg(0.48f * CamEff.fOutB + 0.05f * CamSway.fOut1 + fLimitedSlip);
        }
        const geo::CMatrix S = Euler(sx, sy, Deg(-5.5f * fLimitedSlip));
        geo::CEuler W, D;
        W.Set(mRot, geo::CEuler::ZXY);
        D.Set(mDisp2, geo::CEuler::ZXY);
        // Takes 40% of the car's pitch off the displayed body's pitch, and lets the roll follow
        // 90% of the body's lean against the car.
        const geo::CAngle vx = D.a[0] - geo::CAngle(static_cast<int>(0.4f * W.a[0].Get()));
        const geo::CAngle vz = W.a[2] + geo::CAngle(static_cast<int>(0.9f * (D.a[2] - W.a[2]).Get()));
        const geo::CMatrix V2 = Euler(vx, W.a[1], vz).GetMul(A).GetMul(S);
        const geo::CVector3 H = RotOnly(mDisp2).GetMul(geo::CVector3(0, fCamAim, 600)) + vDisp2;
        // Rotates the eye about the point (0, 500, 1300); with no tilt in A the sum is zero and
        // the eye stays at H.
        const geo::CVector3 K = A.GetMul(geo::CVector3(0, -500, -1300)) + geo::CVector3(0, 500, 1300);
        geo::CVector3 eye = H + V2.GetMul(K);
        if (nitro) eye.y += Nitro.fVibD;
        geo::CMatrix F = V2;
        F.SetRow(3, eye * 0.01f);
        Store(c, F);
        c->fFov = (52 + 3.5f * Nitro.fGlow) * geo::CAngle::DEG2RAD;
    } else {
        // Any other view uses a fixed offset from the body, turned an eighth of a circle (8192 of
        // 65536).
        const geo::CVector3 eye =
            (Body.vPos + RotOnly(Body.mRot).GetMul(geo::CVector3(3500, 1000, 3500))) * 0.01f;
        geo::CMatrix turn;
        turn.Set(geo::CAngle(8192), 1, geo::CVector3());
        geo::CMatrix F = RotOnly(Body.mRot).GetMul(turn);
        F.SetRow(3, eye);
        Store(c, F);
        c->fFov = 1.044405f;
    }
    RebuildFlags();
}

void CMachine::GetInfoCarMirror(SInfoCarCamera* c) const {
    // Shake starts at speed 61111, is full at about 91667, and follows distance driven, so it
    // stops with the car.
    const float b = std::fmin(1.0f, std::fmax(0.0f, (0.0036f * fSpeed - 220) * 0.0090909f)) *
                    GetInvFreq(Slit.fOdo * 2.5000002e-6f);
    geo::CVector3 G;
    for (const geo::CVector3& p : Body.vContact) G += p * 0.25f;
    const geo::CMatrix R = RotOnly(mRot);
    const geo::CVector3 eye = (G + R.GetMul(geo::CVector3(0, 1300, 700))) * 0.01f;
    // Positive local z is the rear, so the mirror looks back and slightly down.
    geo::CVector3 target = eye + R.GetMul(geo::CVector3(0, -1, 10));
    target.y -= 0.18f * b;
    geo::CMatrix L;
    L.LookAt(eye, target, {0, 1, 0});
    Store(c, L);
    c->fFov = 1.0821041f;
    c->fNear = 5.0f;
    c->fZero[1] = c->fZero[2] = 0;
}

}  // namespace ek
