/*
 * Shows a car that another cabinet drives, without computing any motion. PreDrive takes the packet
 * record of the frame and builds mRot from it; the hit, sound, band and display functions then
 * read the record through pRecord, so it must stay alive and unchanged until they are done. Before
 * the first PreDrive they do nothing or give default values.
 */
#include "engine/ekCLxRival.h"

#include "engine/ekCBody.h"
#include "engine/ekCElapse.h"
#include "engine/ekCarPose.h"
#include "engine/ekDebug.h"
#include "engine/ekIGInterface.h"
#include "engine/ekSEffectFlags.h"

namespace ek {

void CLxRivalSetting::CopyDefault() {
    SLxRivalSettingSet& s = Set;
    s.eCarId = 0;
    s.nFrameRate = 60;
    s.fdT = 0.016666668f;
    s.fGravity = 9800;
    s.fMass = 1500;
    s.Body = {1460, 1390, 1230, 1170, 890, 0.5f, 450000, 0, 860, 300, 0.314f, 300, 300, 3};
    // Entry 0 must exist: it is dereferenced without a test and serves cars that have no box of
    // their own.
    s.HitBox = *pHitBox[0];
    s.Band = CBandSetting::GetNone();
}

void CLxRivalSetting::SetDimension(const STireDimension& d, int car) {
    SBodyData& b = Set.Body;
    SetBodyDimension(b, d);
    if (car >= 0 && car < 13 && pHitBox[car]) Set.HitBox = *pHitBox[car];
}

// Returns the one Set this object holds: a second call overwrites it, and CLxRival::Init keeps a
// pointer to its Body. Each car therefore needs a setting object that outlives it.
SLxRivalSettingSet& CLxRivalSetting::GetSettingPt(int car, const STireDimension& dim) {
    CopyDefault();
    SetDimension(dim, car);
    return Set;
}

void CLxRival::Init(short vid, const SLxRivalSettingSet& set, bool burnOut) {
    nVId = vid;
    eCarId = set.eCarId;
    bBurnOut = burnOut;
    nFrameRate = set.nFrameRate;
    fdTSet = set.fdT;
    fGravity = set.fGravity;
    fMass = set.fMass;
    pBody = &set.Body;
    Hit.Init(set.HitBox, vid, set.eCarId);
    Band.Init(set.Band, 1);
    SE.vPos = geo::CVector3();
    fSE[0] = 1.0f;
    fSE[1] = 0;
}

void CLxRival::SetFirst() {
    bActive = 0;
    Band.Reset();
}

void CLxRival::PreDrive(const SLxPacketRival& record) {
    bActive = 1;
    pRecord = &record;
    mRot.Set(record.Rot, geo::CVector3());
}

void CLxRival::PrepHit() {
    if (!pRecord) return;
    Hit.Prep(mRot, pRecord->vPos, pRecord->vVel);
}

void CLxRival::PostDrive() {
    if (!pRecord) return;
    SE.vPos = pRecord->vPos;
    fSE[0] = 1.0f;
    fSE[1] = pRecord->fEngine;
}

void CLxRival::PrepBand() {
    if (pRecord) Band.fOdo = pRecord->fOdo;
}

// Wheels 0 and 1 are the front pair, on +x and -x, and 2 and 3 the rear pair; the front lies
// towards -z. Height is left 0 for the caller to fill.
geo::CVector3 CLxRival::WheelPoint(int i) const {
    const SBodyData& B = *pBody;
    switch (i) {
        case 0:
            return {B.fTrackF / 2, 0, -B.fAxleF};
        case 1:
            return {-B.fTrackF / 2, 0, -B.fAxleF};
        case 2:
            return {B.fTrackR / 2, 0, B.fAxleR};
        default:
            return {-B.fTrackR / 2, 0, B.fAxleR};
    }
}

void CLxRival::GetInfoCarDisp(SInfoCarDisp* d) const {
    if (!IsActive()) {
        MesPrint("warning (CLxRival::GetCarDispInfo) Link does not work yet.\n");
        return;
    }
    const SLxPacketRival& r = *pRecord;
    const SBodyData& B = *pBody;
    d->bVisible = 1;
    geo::CMatrix half;
    // 32768 is half of the 65536 units of a turn: the body is turned about the vertical axis,
    // while the wheels below use mRot as it is.
    half.Set(geo::CAngle(32768), 1, geo::CVector3());
    geo::CMatrix body = mRot.GetMul(half);
    body.SetRow(3, r.vPos * 0.01f);
    d->mBody = ConvMat(body);
    for (int i = 0; i < 4; ++i) {
        float shift;
        geo::CAngle camber;
        // The stroke is measured from the ride height; the signs below mirror shift and camber for
        // the two sides.
        Stroke2WheelAlignment(&shift, &camber, r.fStroke[i] - B.fRide);
        geo::CMatrix local;
        if (i < 2)
            local.Set(geo::CEuler(geo::CAngle(0), geo::CAngle(r.aSteer), i == 0 ? -camber : camber,
                                  geo::CEuler::XYZ),
                      geo::CVector3());
        else
            local.Set(i == 2 ? -camber : camber, 2, geo::CVector3());
        geo::CVector3 p = WheelPoint(i);
        p.x += (i == 0 || i == 2) ? -shift : shift;
        p.y = (i < 2 ? B.fRadiusF : B.fRadiusR) - r.fStroke[i];
        const geo::CVector3 world = mRot.GetMul(p) + r.vPos;
        geo::CMatrix spin;
        spin.Set(geo::CAngle(-(i < 2 ? r.aSpinF : r.aSpinR)), 0, geo::CVector3());
        // Spin is innermost, so the wheel turns about its own axle before steering and camber tilt
        // it. mWheel is in world space; mTire below leaves out the spin and the body pose.
        geo::CMatrix wheel = mRot.GetMul(local).GetMul(spin);
        wheel.SetRow(3, world * 0.01f);
        d->mWheel[i] = ConvMat(wheel);
        geo::CMatrix tire = local;
        tire.SetRow(3, p * 0.01f);
        d->mTire[i] = ConvMat(tire);
        // The factor is 2 pi / 65536 and gives radians: 16384 becomes about 1.571.
        d->fSpinAngle[i] = (i < 2 ? r.aSpinF : r.aSpinR) * 9.58738e-5f;
    }
    SEffectFlags f;
    f.nFlags = r.nFlags;
    d->bBrakeLamp = static_cast<uint8_t>(f.GetBrakeLamp());
    d->bLamp2 = 0;
    d->bHeadLamp = 1;
}

void CLxRival::GetInfoCarEffect(SInfoCarEffect* e) const {
    *e = SInfoCarEffect{};
    if (!IsActive()) return;
    const SLxPacketRival& r = *pRecord;
    // The output numbers the two sides the other way round but keeps the front in 0..1 and the
    // rear in 2..3, so the marks below belong to the rear wheels.
    static const int kSlot[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        geo::CVector3 p = WheelPoint(i);
        // This is the road contact, hence no wheel radius as in GetInfoCarDisp.
        p.y = -r.fStroke[i];
        e->vWheelPos[kSlot[i]] = ConvVec((mRot.GetMul(p) + r.vPos) * 0.01f);
    }
    e->vVelocity = ConvVec(r.vVel);
    SEffectFlags f;
    f.nFlags = r.nFlags;
    e->fBlackMark[2] = e->fBlackMark[3] = f.GetBlackMark();
    e->fFireMark[2] = e->fFireMark[3] = f.GetFireMark();
    e->fTireSmoke[2] = e->fTireSmoke[3] = f.GetTireSmoke();
    e->bBackFire = static_cast<uint8_t>(f.GetBackFire());
    e->bBackFireWAccel = static_cast<uint8_t>(f.GetBackFireWAccel());
    e->bBackFireNitro = static_cast<uint8_t>(f.GetBackFireNitro());
    SEffectFlags2 f2;
    f2.nFlags = r.nFlags2;
    // The burn-out state in the packet counts only for a car that Init was told may do one.
    e->fStartSmoke = bBurnOut ? f2.GetBurnOut() : 0;
}

void CLxRival::GetInfoCarHit(SInfoCarHit* h) const {
    h->nCount = Hit.Num();
    // The two components of a hit point change places on the way out; entries past nCount are
    // zeroed.
    for (int i = 0; i < 8; ++i)
        h->vPoint[i] =
            i < h->nCount ? clVector3f(Hit.vVrt[i].y * 0.01f, 0, Hit.vVrt[i].x * 0.01f) : clVector3f(0, 0, 0);
    if (!pRecord) {
        h->vVelocity = clVector3f(0, 0, 0);
        return;
    }
    const geo::CVector3 v = pRecord->vVel;
    // Dot products with the rows turn the world velocity into car axes.
    const geo::CVector3 local(v.Dot(mRot.Row(0)), v.Dot(mRot.Row(1)), v.Dot(mRot.Row(2)));
    h->vVelocity = ConvVec(local * 0.005f);
}

SSampleInfo091028 CLxRival::GetSampleInfo() const {
    SSampleInfo091028 s;
    if (!IsActive()) {
        MesPrint("warning (CLxRival::GetSampleInfo) Link does not work yet.\n");
        return s;
    }
    const SLxPacketRival& r = *pRecord;
    s.fOdo = r.fOdo;
    s.fPX = r.fPX;
    s.fHeight = r.fHeight;
    s.fSpeed = r.vVel.Length();
    s.Rot = r.Rot;
    s.nAreaId = r.nAreaId;
    s.fBoost = CElapse::fMul;
    s.fWall = 0;
    s.fHit = Hit.Car.fStrength;
    s.nHitId = 0x7FFF;
    s.nFlags = 0;
    return s;
}

}  // namespace ek
