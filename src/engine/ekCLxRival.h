// A linked car: another cabinet's player car or computer-driven car, shown
// from the compensated record of that cabinet's race packet. It has no
// physics of its own; it stands in the collision pass as an immovable body
// and feeds the rubber band and the time keeper.
#pragma once

#include <cstdint>

#include "engine/ekCBand.h"
#include "engine/ekCHit.h"
#include "engine/ekCSE.h"
#include "engine/ekSBodyData.h"
#include "engine/ekSInfo.h"
#include "engine/ekSLxPacket.h"
#include "engine/ekSSampleInfo091028.h"
#include "engine/ekSTireDimension.h"

namespace ek {

struct SLxRivalSettingSet {
    int32_t eCarId;
    int32_t nFrameRate;
    float fdT;
    float fGravity;
    float fMass;
    SBodyData Body;
    SHitBoxData HitBox;
    SBandData Band;
};

class CLxRivalSetting {
public:
    SLxRivalSettingSet Set{};
    void CopyDefault();
    void SetDimension(const STireDimension& dim, int car);
    SLxRivalSettingSet& GetSettingPt(int car, const STireDimension& dim);
};

class CLxRival {
public:
    int16_t nVId = 0;
    int32_t eCarId = 0;
    uint8_t bBurnOut = 0;
    uint8_t bActive = 0;
    int32_t nFrameRate = 60;
    float fdTSet = 0, fGravity = 0, fMass = 0;
    const SBodyData* pBody = nullptr;
    CHit Hit;
    CBand Band;
    CEngSE SE;
    float fSE[2] = {1.0f, 0};
    const SLxPacketRival* pRecord = nullptr;
    geo::CMatrix mRot;

    void Init(short vid, const SLxRivalSettingSet& set, bool burnOut);
    void SetFirst();
    void PreDrive(const SLxPacketRival& record);
    void PrepHit();
    void PostDrive();
    void PrepBand();
    void End() {}
    bool IsActive() const { return bActive && pRecord; }
    float GetOdo() const { return pRecord ? pRecord->fOdo : 0; }

    void GetInfoCarDisp(SInfoCarDisp* d) const;
    void GetInfoCarEffect(SInfoCarEffect* e) const;
    void GetInfoCarHit(SInfoCarHit* h) const;
    SSampleInfo091028 GetSampleInfo() const;

private:
    geo::CVector3 WheelPoint(int i) const;
};

}  // namespace ek
