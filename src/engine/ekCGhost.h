// A recorded run shown as a car without physics, and the time-rate controller
// that replayed cars share: a hit slows the replay and it recovers smoothly.
#pragma once

#include <cstdint>

#include "engine/ekCAreaProcessor.h"
#include "engine/ekCBody.h"
#include "engine/ekCSE.h"
#include "engine/ekCSampler.h"
#include "engine/ekCSlit.h"
#include "engine/ekCTouch.h"
#include "engine/ekSBodyData.h"
#include "engine/ekSInfo.h"
#include "engine/ekSTireDimension.h"

namespace ek {

// The view matrix of a camera frame (rotation and eye in millimetres); a
// degenerate frame gives the zero matrix.
void StoreCamera(SInfoCarCamera* c, const geo::CMatrix& rot, const geo::CVector3& eye, float fov);

class CPlaySpeedController {
public:
    float fLevelMin = 0.86f;
    float fRecoverSec = 7.5f;
    float fLevelHit = 1.0f;
    float fRate = 1.0f;
    float fSecPulse = 7.5f;

    void Init() {
        fLevelMin = 0.86f;
        fRecoverSec = 7.5f;
        fLevelHit = fRate = 1.0f;
        fSecPulse = 7.5f;
    }
    void Reset() {
        fLevelHit = fRate = 1.0f;
        fSecPulse = fRecoverSec;
    }
    void Config(float levelMin, float recoverSec);
    void Drive();
    void InputHitPulse(float k);
};

struct SGhostSettingSet {
    uint32_t eCarId;
    SBodyData Body;
    float fHeightOfs;
};

class CGhostSetting {
public:
    SGhostSettingSet Set{};
    const SGhostSettingSet& GetSettingPt(int carId, const STireDimension& dim, float offset);
};

class CGhost {
public:
    CSampler Sampler;
    int32_t nGhostId = 0;
    uint32_t eCarId = 0;
    float fPlaySec = 0;
    float fPlaySecPrev = 0;
    CAreaProcessorStraight AreaProc;
    CSlit Slit;
    geo::CVector3 vPos;
    geo::CVector3 vPosPrev;
    geo::CMatrix mRot;
    geo::CAngle nSteer;
    const SBodyData* pBodyData = nullptr;
    float fHeightOfs = 0;
    CBodyBasic Body;
    CTouch Touch;
    geo::CAngle nWheelRot;
    CRivalSE SE;
    // Road-frame moves of the last Drive, for the tests of the walk.
    int32_t nWalkSteps = 0;

    bool Init(int ghostId, const SGhostSettingSet& set, const char* runFile);
    void SetFirst(float t);
    void Drive(float t);
    void End();
    void GetInfoCarDisp(SInfoCarDisp* d) const;
    void GetInfoCarEffect(SInfoCarEffect* e) const;
    void GetInfoCarCamera(SInfoCarCamera* c, int view) const;

private:
    void DriveBody(float t);
};

}  // namespace ek
