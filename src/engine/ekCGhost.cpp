/*
 * Replays a recorded run by placing a car on the road from samples at a given time, without
 * simulating it. Init loads the samples and connects them to the road frame, SetFirst places the
 * car, and Drive then moves it to any time, with DriveBody doing the work for both. Position and
 * rotation come from the samples, while steering and wheel roll are derived from the distance
 * moved since the last call. The GetInfo methods read the resulting pose, so they belong after a
 * drive.
 */
#include "engine/ekCGhost.h"

#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCarPose.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"
#include "engine/ekIGInterface.h"

namespace ek {

namespace {

constexpr float kAngPerRad = 32768.0f / 3.14159265f;

// The volume spanned by the three rows; it drops to zero when they no longer span space and the
// matrix has no inverse.
float Det3(const geo::CMatrix& m) {
    const geo::CVector3 a = m.Row(0), b = m.Row(1), c = m.Row(2);
    return a.Dot(b.Cross(c));
}

}  // namespace

// The view matrix of a camera frame; a degenerate frame gives the zero matrix.
void StoreCamera(SInfoCarCamera* c, const geo::CMatrix& rot, const geo::CVector3& eye, float fov) {
    if (std::fabs(Det3(rot)) < 1e-5f) {
        c->mCamera = clMatrix44f();
        for (float& v : c->mCamera.m) v = 0;
    } else {
        c->mCamera = ConvMat(Placed(rot, eye)).inverse();
    }
    c->fFov = fov;
    c->fNear = 5.0f;
    c->fNitro[0] = c->fNitro[1] = 0;
    c->fZero[0] = c->fZero[1] = c->fZero[2] = 0;
}

void CPlaySpeedController::Config(float levelMin, float recoverSec) {
    fRecoverSec = recoverSec > 0.01f ? recoverSec : 0.01f;
    fLevelMin = levelMin < 0.05f ? 0.05f : (levelMin > 1 ? 1 : levelMin);
}

void CPlaySpeedController::Drive() {
    // Closes the gap between the hit level and 1 by the curve's value: a level of 0.9 with the
    // curve at 0.5 gives 0.95.
    fRate = fLevelHit + (1 - fLevelHit) * AreaCos(fSecPulse, fRecoverSec, 0);
    fSecPulse += CElapse::fdT;
}

void CPlaySpeedController::InputHitPulse(float k) {
    // Multiplies the current rate, so hits in quick succession add up: with k at 0.95 and no
    // recovery between, the rate goes 0.95, 0.9025, then stops at 0.86.
    float v = fRate * k;
    v = v < 0.86f ? 0.86f : (v > 1 ? 1 : v);
    fLevelHit = fRate = v;
    fSecPulse = 0;
}

// Returns a reference to the member Set, so the next call changes what an earlier caller still
// holds.
const SGhostSettingSet& CGhostSetting::GetSettingPt(int carId, const STireDimension& dim, float offset) {
    Set.eCarId = static_cast<uint32_t>(carId);
    SBodyData& b = Set.Body;
    b.fTrackF = 2 * dim.vFront.x;
    b.fTrackR = 2 * dim.vRear.x;
    b.fAxleF = dim.vFront.z;
    b.fAxleR = -dim.vRear.z;
    b.fRide = dim.vFront.y + offset;
    b.fRadiusF = b.fRadiusR = dim.vFront.y;
    b.nSpork = dim.nSpork < 1 ? 1 : dim.nSpork;
    Set.fHeightOfs = offset;
    return Set;
}

bool CGhost::Init(int ghostId, const SGhostSettingSet& set, const char* runFile) {
    Sampler.Reset(runFile);
    nGhostId = ghostId;
    eCarId = set.eCarId;
    // Keeps a pointer into the caller's set, which must therefore outlive the ghost's use.
    pBodyData = &set.Body;
    fHeightOfs = set.fHeightOfs;
    if (!Sampler.Load()) return false;
    const int M = Sampler.nSampleNum;
    if (M < 3) {
        MesPrint(" ########## ERROR ! sample num is less than 0 in CGhost \n");
        MesPrint(" ## file : %s \n", runFile ? runFile : "");
        MesPrint(" ## SampleNum= %d \n", M);
        // Replay reads the sample pairs 1..M-2 and M-1: too short a run cannot be driven.
        return false;
    }
    AreaProc.Init(Sampler.pSampleAreaAry);
    Slit.Init(&AreaProc);
    Body.Init(*pBodyData, -90, 120, pBodyData->fRadiusF);
    Touch.Init();
    const float top = Sampler.GetMaxSpeed();
    SE.Init(top > 1 ? top : 1, 8900, 0.35f);
    SE.SetFirst(Sampler.pSampleAry[0].fSpeed);
    return true;
}

void CGhost::SetFirst(float t) {
    const SSampleInfo091028& a = Sampler.pSampleAry[0];
    MesPrint(" ### CGhost::SetFirst Sampler info: area: %d,  az: %f, px : %f \n", a.nAreaId, a.fOdo, a.fPX);
    Slit.SetFirst(pAreaAry[a.nAreaId], a.fOdo, 0, a.fPX);
    // Both times go to zero so that DriveBody walks from the first sample, where the slit has just
    // been put, up to t.
    fPlaySec = fPlaySecPrev = 0;
    DriveBody(t);
    vPosPrev = vPos;
    Body.SetFirst(mRot, vPos);
    Touch.SetFirst(mRot, Slit.GetWorld());
    Touch.SetPlain(mRot, vPos, *pBodyData, Slit);
    // The placement above counted the jump to the start as distance travelled and rolled the
    // wheels by it, so the roll starts over here.
    nWheelRot = geo::CAngle(0);
}

void CGhost::Drive(float t) { DriveBody(t); }

void CGhost::DriveBody(float t) {
    fPlaySecPrev = fPlaySec;
    fPlaySec = t;
    nWalkSteps = 0;
    // The frame moves at most 0.075 s of run at a time, so no area or section is skipped.
    if (t > fPlaySecPrev + 0.075f) {
        // From 1.0 to 1.2 s this visits 1.075 and 1.15, and the move after the loops covers the
        // rest. The other loop does the same for a time that runs back.
        for (float tau = fPlaySecPrev + 0.075f; tau < t; tau += 0.075f) {
            const SSampleInfo091028 s = Sampler.GetSample(tau);
            Slit.Consist(s.fOdo, s.fPX);
            ++nWalkSteps;
        }
    } else if (t < fPlaySecPrev - 0.075f) {
        for (float tau = fPlaySecPrev - 0.075f; tau > t; tau -= 0.075f) {
            const SSampleInfo091028 s = Sampler.GetSample(tau);
            Slit.Consist(s.fOdo, s.fPX);
            ++nWalkSteps;
        }
    }
    const SSampleInfo091028 s = Sampler.GetSample(t);
    Slit.Consist(s.fOdo, s.fPX);
    vPosPrev = vPos;
    vPos = Slit.GetWorld();
    vPos.y = Slit.GetY() + s.fHeight;
    mRot.Set(s.Rot, geo::CVector3());
    // Lifts along the car's own axis, so the rotation must be set first.
    vPos += mRot.Row(1) * fHeightOfs;

    const geo::CVector3 m = vPos - vPosPrev;
    const float d = m.Length();
    if (d > 0) {
        const float lateral = m.Dot(mRot.Row(0)) / d;
        const float g = UnivWedge(d, 0, 3 * CElapse::fdT * 277.77777f, 0, 1);
        float x = lateral * g;
        // Rounding can push the ratio slightly past 1, where asin has no result.
        x = x < -1 ? -1 : (x > 1 ? 1 : x);
        nSteer = geo::CAngle(static_cast<int>(std::asin(x) * kAngPerRad));
    } else {
        nSteer = geo::CAngle(0);
    }
    const float r = pBodyData->fRadiusF > 0 ? pBodyData->fRadiusF : 1;
    // Distance over radius is the roll in radians: 300 mm on a 300 mm wheel turns it 1 radian, or
    // 10430 angle units.
    nWheelRot = geo::CAngle(nWheelRot.Get() + static_cast<int>(static_cast<int64_t>(d * kAngPerRad / r)));

    Touch.SetPlain(mRot, vPos, *pBodyData, Slit);
    Body.PreDrive_Basic(mRot, vPos);
    // The plane is taken from Touch, so SetPlain must have run for this pose.
    const CPlain plane{Touch.vN, Touch.vCenter};
    Body.PostDrive_Basic(plane);
    Body.DriveWheel(geo::CAngle(0), nWheelRot, nWheelRot);
    SE.Drive(geo::CVector3(), s.fSpeed);
}

void CGhost::End() {
    Sampler.SetFileName(nullptr);
    Sampler.FreeSamples();
    Sampler.FreeAreas();
}

void CGhost::GetInfoCarDisp(SInfoCarDisp* d) const {
    SetCarPose(d, mRot, vPos, Body);
    d->bBrakeLamp = 0;
    d->bLamp2 = 0;
    d->bHeadLamp = 1;
    d->bVisible = 1;
}

void CGhost::GetInfoCarEffect(SInfoCarEffect* e) const {
    *e = SInfoCarEffect{};
    const float deg = nSteer.Get() * (360.0f / 65536.0f);
    const float v = UnivWedge(deg, 8, 22, 0, 0.75f);
    // The pair the player car fills from its wheel spin.
    e->fTireSmoke[2] = e->fTireSmoke[3] = v;
}

void CGhost::GetInfoCarCamera(SInfoCarCamera* c, int view) const {
    if (view == 0) {
        // The offset is turned by the car's rotation, so this view tilts along with the car.
        const geo::CVector3 eye = vPos + mRot.GetMul(geo::CVector3(0, 1800.3f, 5000));
        StoreCamera(c, mRot, eye, 73 * 0.017453292f);
    } else {
        const geo::CVector3 eye = vPos + mRot.Row(1) * 800;
        StoreCamera(c, mRot, eye, 66 * 0.017453292f);
    }
}

}  // namespace ek
