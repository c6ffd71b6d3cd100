// The body's upper layers: pulses after collisions (wrap), road bumps that tilt
// and bounce the body (bump), and the burn-out swing about the front axle.
// Each turns a body matrix and position into the next.
#pragma once

#include "engine/ekCBody.h"
#include "engine/ekCSus.h"

namespace ek {

// Two kinds of request meet here. A lift is a target angle that PreDrive clears, so it must be
// repeated each frame to last, while a pulse is a one-time push that the sways work off by
// themselves.
class CBodyWrap {
public:
    const SBodyData* pData = nullptr;
    CSway Roll;
    CSway Pitch;
    geo::CMatrix mRot;
    geo::CVector3 vOfs;
    float fPitchLift = 0;
    float fRollLift = 0;

    void Init(const SBodyData& d, const SSwayData& roll, const SSwayData& pitch, float dt, float rate,
              float scale);
    void SetFirst();
    void PreDrive() { fPitchLift = fRollLift = 0; }
    // Added to the angular speed, so several pulses in one frame sum up. They survive PreDrive,
    // which clears only the lifts.
    void RequestPulse(float rollRate, float pitchRate) {
        Roll.Follow.fW += rollRate;
        Pitch.Follow.fW += pitchRate;
    }
    void RequestLift(float roll, float pitch);
    void PostDrive();
    geo::CMatrix GetBodyMat(const geo::CMatrix& m) const { return m.GetMul(mRot); }
    // vOfs is in the body's own axes, so it is rotated by m without its translation before being
    // added.
    geo::CVector3 GetBodyVec(const geo::CMatrix& m, const geo::CVector3& v) const {
        return RotOnly(m).GetMul(vOfs) + v;
    }
};

class CBump {
public:
    CSus Sus;
    const SSusData* pSus = nullptr;
    float fMass = 0;
    float fGravity = 0;
    CEulerHelio1D Follow;  // position: bounce height
    float fIn = 0, fInPrev = 0;

    void Init(const SSusData& sus, float gravity, float mass, float dt, float rate, float scale);
    void SetFirst();
    void Drive(float x, bool hold);
    // Changes only the follower's rate, leaving its position and speed alone, so it can be called
    // in mid-bounce.
    void SetMag(float rate) { Follow.fRate = rate; }
    void SetScale(float scale) { Follow.fScale = scale; }
    // The input jumped by more than 10 mm in the last step.
    bool GetSEPulse() const;
};

class CBodyBump {
public:
    const SBodyData* pData = nullptr;
    CSway Roll;
    CSway Pitch;
    CBump Bump;
    geo::CMatrix mRot;
    float fPitchTarget = 0, fPitchTargetPrev = 0, fRollTarget = 0, fRollTargetPrev = 0;
    float fBump[4] = {};

    void Init(const SBodyData& d, const SSwayData& roll, const SSwayData& pitch, const SSusData& sus,
              float gravity, float mass, float dt, float rate, float scale);
    void SetFirst();
    void PreDrive();
    // b must point to four heights in wheel order: front left, front right, rear left, rear right.
    void RequestBump(const float* b);
    void PostDrive();
    geo::CMatrix GetBodyMat(const geo::CMatrix& m) const { return m.GetMul(mRot); }
    // The bounce moves the body along its own up axis, which is row 1 of m, and not along the
    // world's. Tilting adds no offset here.
    geo::CVector3 GetBodyVec(const geo::CMatrix& m, const geo::CVector3& v) const {
        return v + m.Row(1) * Bump.Follow.fPos;
    }
};

// Keeps no motion of its own: each Drive replaces the pose entirely, and it stays until the next
// Drive or SetFirst.
class CBodyBurnOut {
public:
    const SBodyData* pData = nullptr;
    geo::CMatrix mRot;
    geo::CVector3 vOfs;

    // Must come before Drive, which reads the front axle distance through pData.
    void Init(const SBodyData& d) {
        pData = &d;
        SetFirst();
    }
    void SetFirst() {
        mRot = geo::CMatrix();
        vOfs = geo::CVector3();
    }
    void Drive(float pitchDeg, float yawDeg, float dz);
    geo::CMatrix GetBodyMat(const geo::CMatrix& m) const { return m.GetMul(mRot); }
    geo::CVector3 GetBodyVec(const geo::CMatrix& m, const geo::CVector3& v) const {
        return RotOnly(m).GetMul(vOfs) + v;
    }
};

}  // namespace ek
