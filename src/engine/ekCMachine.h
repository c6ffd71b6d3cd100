// The player's car: a rigid body on the road under tyre, drag, slope and aid
// forces with a spring heave and a yaw motion, bound to a road frame, with its
// drive train, nitro, start model, body layers, hit body, rubber band and the
// sound, effect, camera and steering-reaction values it reports.
// Car frame rows: side, up, rear (forward motion has negative local z).
#pragma once

#include <cstdint>

#include "engine/ekCBand.h"
#include "engine/ekCBody.h"
#include "engine/ekCBody_Sub.h"
#include "engine/ekCCamEff.h"
#include "engine/ekCEuler.h"
#include "engine/ekCHandling.h"
#include "engine/ekCHit.h"
#include "engine/ekCIO.h"
#include "engine/ekCNitro.h"
#include "engine/ekCPassing.h"
#include "engine/ekCSE.h"
#include "engine/ekCSetting.h"
#include "engine/ekCSlit.h"
#include "engine/ekCSpeedNavi.h"
#include "engine/ekCStart.h"
#include "engine/ekCSus.h"
#include "engine/ekCTire.h"
#include "engine/ekCTouch.h"
#include "engine/ekCTrans.h"
#include "engine/ekCTurbo.h"
#include "engine/ekCWAccel.h"
#include "engine/ekSEffectFlags.h"
#include "engine/ekSInfo.h"
#include "engine/ekSLxPacket.h"
#include "engine/ekSPlay.h"
#include "engine/ekSSampleInfo091028.h"

namespace ek {

// Where a car is along and across the road, for the rivals' avoidance chart.
struct SPotentialInfo {
    int32_t nVId;
    int32_t nZero;
    float fOdo;
    float fdOdo;
    float fPX;
    float fdPX;
};

enum EHitReaction { EHitReaction_Full = 0, EHitReaction_SideOnly = 1 };
enum EWallReaction { EWallReaction_Speed = 0, EWallReaction_KeepPressed = 1 };

// Strength of the last curve's grip bonus, 0..1; kept across races.
extern float fRateMuRate;

struct CMulti {
    float fSpeed, fSide, fTrac, fBrake, fSlope, fPlanarT, fWheelT, fYawT, fVertT, fBodyT;
    void Init(const STuneData& t, const SPowerData& p);
};

float GetArrangedSteer(float s, float k, float d);

class CMachine {
public:
    const float* pSteerRatio = nullptr;
    const SYawLimit* pYawLimit = nullptr;
    const float* pAntiStall = nullptr;
    const float* pGripRate = nullptr;
    const float* pRoadSide = nullptr;
    int32_t eHitReaction = 0;
    int32_t eWallReaction = 0;
    int32_t nVId = 0;
    int32_t nHitNum2 = 0;
    float fGravity = 0;
    float fSlopeSpeed = 0;
    const SPowerData* pPower = nullptr;
    const SBodyData* pBody = nullptr;
    int32_t nTypeByte = 0;
    int32_t nPowerLevel = 0, nHandlingLevel = 0;
    float fHandlingArg = 0;
    float fLoadBlend = 0;
    float fSlopeLongFactor = 0;
    float fAntiStallFull = 0, fAntiStallNone = 0;
    float fCamDist = 0, fCamHeight = 0, fCamAim = 0;
    CMulti Multi{};
    CHit Hit;
    CBand Band;
    const float* pDrag = nullptr;
    const float* pAero = nullptr;
    CSus Sus;
    CTire Tire;
    CTransmission Trans;
    CBrake Brake;
    CBrakeSw BrakeSw;
    CAutoAccel AutoAccel;
    CAccelLag AccelLag;
    CEngPitchLag EngPitchLag;
    CTurbo Turbo;
    CFire Fire;
    CPassing Passing;
    CWAccel WAccel;
    CWAccelSwitch WAccelSw;
    CNitro Nitro;
    CNitroSwitch NitroSw;
    CStart Start;
    CBody Body;
    CBody Body2;
    CBodyWrap Wrap;
    CBodyBump Bump;
    CBodyBurnOut BurnOut;
    geo::CMatrix mDisp;
    geo::CVector3 vDisp;
    geo::CMatrix mDisp2;
    geo::CVector3 vDisp2;
    CHandling Handling;
    CEulerGeo1D Vert;
    CEulerGeo2D Planar;  // (local z, local x)
    CEulerGeoAngle Yaw;
    CSlitAdv Slit;
    CTouch Touch;
    geo::CMatrix mRot;
    geo::CMatrix mInv;
    float fHeight = 0;
    float fPlaneDelta = 0;
    geo::CAngle aHeading;
    geo::CVector3 vPos;
    geo::CVector3 vPosPrev;
    geo::CVector3 vVel;
    geo::CVector3 vStep;
    geo::CVector3 vLocalVel;
    uint8_t bAidOff = 0;
    uint8_t bReverseLimited = 0;
    float fSteer = 0;
    float fPlanarSpeed = 0;
    float fSpeed = 0;
    float fLoadRatio = 1;
    float fRatio65 = 0;
    float fRatio7 = 0;
    float fLimitedSlip = 0;
    float fRoadRadius = 0;
    STireInput TireIn{};
    CIOBase IO;
    float fMark[4] = {};
    float fSmoke[2] = {};
    float fSurface[4] = {};
    uint8_t bAfterFire = 0;
    geo::CVector3 vWallSparkPos, vWallSparkDir;
    float fWallSpark = 0;
    geo::CVector3 vCarSparkPos, vCarSparkDir;
    float fCarSpark = 0;
    CCamEff CamEff;
    CCamSway CamSway;
    CInfoSEMc SE{};
    SReactiveParam Reactive;
    SEffectFlags Flags{};
    CPaceMaker Pace;

    // Working values of the sound requests, kept from step to step.
    struct SSEWork {
        int32_t nStep = 0;
        uint8_t bAccelOn = 0;
        float fTurbinRev = 0;
        float fPump = 0, fAirLevel = 0, fAirPrevA = 0;
        float fBrakeRamp = 0, fBrakeImpulse = 0, fBrakePrev = 0;
        int32_t nLastSurface2 = -1000;
        int32_t nHitStart = 0, nHitLast = -1000, nHitPartner = -1;
    } SEWork;

    CMachine();
    void Init(int vid, const SSettingSet& set, CAreaProcessorBase* proc, int hit, int wall, int nitro,
              bool aidOff);
    void SetFirstPos(const SFirstPoint& fp, float speed);
    void SetFirstPos(SAreaData* area, float odo, float px, float speed);
    void PreDrive(const CIOBase& in);
    void PrepHit();
    void HitReaction();
    void WallReaction();
    void PostDrive();
    void SetNextSystem();
    // The followers' rate multipliers from the band rate, the frame-rate
    // factor and the nitro speed factor.
    void SetBoost();
    // The vertical spring step; returns the spring force.
    float DriveBump();
    // The bump stop: a car sunk below it is lifted onto it.
    void LimitBump();
    void PrepBand() { Band.fOdo = Slit.fOdo; }
    void End() {}

    geo::CVector2 AntiStallForce(geo::CAngle a, float blend, float side, float speed) const;
    float GetMuRate(const CSlitAdv& frame) const;
    geo::CVector3 RoadSidePush() const;
    float RoadDirect(float radius) const;
    float AntiReverse() const;
    void ForceBindOdoPX(float odo, float px);

    void GetInfoCarDisp(SInfoCarDisp* d) const;
    void GetInfoCarEffect(SInfoCarEffect* e) const;
    void GetInfoCarHit(SInfoCarHit* h) const;
    void GetInfoCarCamera(SInfoCarCamera* c, int view, bool roadEdgeNear);
    void GetInfoCarMirror(SInfoCarCamera* c) const;
    SSampleInfo091028 GetSampleInfo() const;
    SPotentialInfo GetPotentialInfo() const;
    void GetLxPacket(SLxPacketRival* p) const;
    int GetRevLamp() const { return Trans.GetRevRate() > 0.86f ? 1 : 0; }
    // Moving backwards along the road.
    bool IsReversing() const { return Slit.GetdOdo() < -1000.0f; }
    float GetMass() const { return pBody->fV5; }
    float GetBandRate() const { return Band.fOut; }
    float GetAZ() const { return Slit.fOdo - Slit.fOdoBase; }

private:
    void DriveYaw(float load, float c);
    void Set_SE_Effect_Reactive();
    void RebuildFlags();
};

}  // namespace ek
