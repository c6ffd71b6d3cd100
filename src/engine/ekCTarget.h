// A target car: another player's recorded run driven as a solid car. It
// follows the run at a play time, is pressed aside by collisions and pulled
// back by a spring, loses replay time when pushed back by the player, and runs
// its replay at the rubber band's rate.
#pragma once

#include <cstdint>

#include "engine/ekCBand.h"
#include "engine/ekCBody.h"
#include "engine/ekCBody_Sub.h"
#include "engine/ekCEuler.h"
#include "engine/ekCGhost.h"
#include "engine/ekCHit.h"
#include "engine/ekCMachine.h"
#include "engine/ekCSE.h"
#include "engine/ekCSampler.h"
#include "engine/ekCSetting.h"
#include "engine/ekCSlit.h"
#include "engine/ekCStart.h"
#include "engine/ekCSus.h"
#include "engine/ekCTouch.h"
#include "engine/ekSInfo.h"
#include "engine/ekSLxPacket.h"
#include "engine/ekSTireDimension.h"

namespace ek {

struct STargetSettingSet {
    int32_t eCarId;
    int32_t nFrameRate;
    float fdT;
    float fGravity;
    float fMass;
    SBandData Band;
    SBodyData Body;
    SHitBoxData HitBox;
    SSwayData Sway;
    SSusData Sus;
};

class CTargetSetting {
public:
    STargetSettingSet Set{};
    void CopyDefault();
    void SetDimension(const STireDimension& dim, int car);
    STargetSettingSet& GetSettingPt(int car, const STireDimension& dim);
};

class CTarget {
public:
    CSampler Sampler;
    CSampler SamplerCopy;
    int32_t nVId = 0;
    int32_t eCarId = 0;
    float fPlaySec = 0;
    float fStartSec = 8.16f;
    CAreaProcessorStraight AreaProc;
    CSlitAdv SlitSample;
    CSlitAdv Slit;
    int32_t nFrameRate = 60;
    float fdTSet = 0;
    float fGravity = 9800;
    float fMass = 1500;
    CHit Hit;
    CBand Band;
    const SBodyData* pBody = nullptr;
    CBodyBasic Body;
    CBodyWrap Wrap;
    CBodyBump Bump;
    CBodyBurnOut BurnOut;
    CTouch Touch;
    geo::CAngle aWheelRot;
    CStartAuto Start;
    CRivalSE SE;
    float fBlend = 1.0f;
    geo::CVector3 vSamplePos, vSamplePosPrev, vSampleVel;
    geo::CEuler SampleRot;
    CEulerHelio2D Press;
    CPlaySpeedController PlaySpeed;
    CEulerHelio1D Side;
    geo::CVector3 vPos, vPosPrev, vVel;
    geo::CMatrix mRot;
    geo::CMatrix mRoad, mRoadInv;
    geo::CMatrix mDisp;
    geo::CVector3 vDisp;
    SSampleInfo091028 CurSample;

    bool Init(int vid, const STargetSettingSet& set, const char* runFile, float gridOdo, float gridPx,
              float startSec, bool burnOut);
    void SetFirst();
    void PreDrive();
    void PrepHit();
    void HitReaction();
    void WallReaction();
    void PostDrive();
    void PrepBand();
    void End();
    void DriveSideOfs(float x);

    // The replay has passed its last sample: the car stands and takes no more pushes.
    bool IsEnded() const { return fPlaySec >= Sampler.GetEndSec(); }
    float GetOdo() const { return Slit.fOdo; }
    SSampleInfo091028 GetSample_Dual(float t, float blend) const;
    static float GetSampleBoostInv(const SSampleInfo091028& s);

    void GetInfoCarDisp(SInfoCarDisp* d) const;
    void GetInfoCarEffect(SInfoCarEffect* e) const;
    void GetInfoCarHit(SInfoCarHit* h) const;
    void GetInfoCarCamera(SInfoCarCamera* c, int view) const;
    void GetLxPacket(SLxPacketRival* p) const;
    SSampleInfo091028 GetSampleInfo() const;
    SPotentialInfo GetPotentialInfo() const;

private:
    void SetBoost();
    void DrivePress();
    void SetRoad();
};

}  // namespace ek
