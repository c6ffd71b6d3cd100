// The displayed car body on top of the car's motion: it leans in roll and
// pitch (sways), sits on the contact plane with its four wheels' stroke,
// camber, steer and spin, and is lifted when a wheel would sink into the road.
// Car frame: faces -Z, X to the right, Y up; wheels 0 FL, 1 FR, 2 RL, 3 RR.
#pragma once

#include <cstdint>

#include "engine/ekAdvGeometry.h"
#include "engine/ekCEuler.h"
#include "engine/ekCSetting.h"
#include "engine/ekSBodyData.h"

namespace ek {

// Wheel alignment from a suspension stroke (mm, positive = extension).
void Stroke2WheelAlignment(float* shift, geo::CAngle* camber, float stroke);
// The same in game units and degrees.
void GetWheelAlignment(float* shift, float* camber, float stroke);

extern const float fLenSwing;
extern const geo::CAngle aAngBase;

// Matrix without its translation.
geo::CMatrix RotOnly(const geo::CMatrix& m);

class CSway {
public:
    const SSwayData* pData = nullptr;
    const STableData* pTable = nullptr;
    CEulerHelioAngle Follow;
    float fLean = 0;

    void Init(const SSwayData& d, float dt, float rate, float scale);
    void SetAngle(geo::CAngle a);
    void Drive(geo::CAngle target, float input, bool hold);
    geo::CAngle Angle() const { return Follow.aTh; }
};

class CBodyBasic {
public:
    const SBodyData* pData = nullptr;
    float fLiftMargin = 0;
    float fHangMargin = 0;
    float fRadius = 0;
    geo::CMatrix mRot;
    geo::CVector3 vPos;
    geo::CVector3 vPosPrev;
    geo::CAngle aSteer;
    geo::CVector3 vHub[4];
    geo::CMatrix mWheel[4];
    geo::CAngle aSpin[4];
    geo::CVector3 vContact[4];
    uint8_t bGround[4] = {};
    float fHeight[4] = {};
    geo::CMatrix mLocalWheel[4];
    geo::CVector3 vWheelOfs[4];
    geo::CAngle aTurn[4];  // front, previous front, rear, previous rear
    geo::CVector3 vLift;
    uint8_t bOffGround = 0;
    uint8_t bOffGroundPrev = 0;
    uint8_t bLanding = 0;

    void Init(const SBodyData& d, float lift, float hang, float radius);
    void SetFirst(const geo::CMatrix& m, const geo::CVector3& pos);
    void PreDrive_Basic(const geo::CMatrix& m, const geo::CVector3& pos);
    geo::CVector3 PostDrive_Basic(const CPlain& plane);
    void DriveWheel(geo::CAngle steer, geo::CAngle front, geo::CAngle rear);
    geo::CVector3 GetScratchPos() const;
    geo::CMatrix GetMatrix() const {
        geo::CMatrix m = mRot;
        m.SetRow(3, vPos);
        return m;
    }
};

class CBody : public CBodyBasic {
public:
    CSway Roll;
    CSway Pitch;

    void Init(const SBodyData& d, float lift, float hang, float radius, const SSwayData& roll,
              const SSwayData& pitch, float dt, float rate, float scale);
    void SetFirst(const geo::CMatrix& m, const geo::CVector3& pos);
    void PreDrive(const geo::CMatrix& m, const geo::CVector3& pos, const CPlain& plane,
                  const geo::CVector2& acc, float rollDeg, float pitchDeg);
    geo::CVector3 PostDrive(const CPlain& plane) { return PostDrive_Basic(plane); }
};

}  // namespace ek
