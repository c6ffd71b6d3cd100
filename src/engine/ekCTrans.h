// The drive train: engine torque with rev limiter and engine braking, and a
// gearbox (automatic or manual) whose clutch couples engine and wheels.
// Angular speeds in radians per second, revs in rpm, speeds in mm/s.
#pragma once

#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

struct SEngineData {
    float fTorque[33];  // relative torque at revs i/nNum of the limit
    int32_t nNum;
    float fTorqueMax;
    float fRevLimit;  // rpm
    float fFrictionBase;
    float fFrictionSlope;
    float fInertia;
};

struct SGearData {
    float fRatio[6];
    int32_t nGearNum;
    float fFinal;
    float fClutchTorque;
    float fUpRev;    // up-shift fraction of the rev limit
    float fDownRev;  // down-shift fraction
};

struct SWheelData {
    float fRadius;
    float fInertia;
};

extern const SEngineData EngineData;
extern const SGearData GearBox_Ary[3];
extern const SWheelData normalWheel;
extern const float fShiftDownSpeedMarginAry[10];

constexpr float kRadPerSecToRpm = 9.549296f;

// Torque of the engine at angular speed w; updates the limiter flag.
float EngineTorque(const SEngineData& e, uint8_t& limiter, float w, float throttle);

class CEngine {
public:
    const SEngineData* pData = nullptr;
    uint8_t bLimiter = 0;
    float fW = 0;

    float GetTorque(float throttle) { return EngineTorque(*pData, bLimiter, fW, throttle); }
    float GetRevRate() const;
};

class CTransmission {
public:
    enum EClutch { Clutch_Off = 0, Clutch_Open = 1, Clutch_Slip = 2, Clutch_Lock = 4 };
    static constexpr float kNever = 277777760.0f;

    const SEngineData* pEngine = nullptr;
    uint8_t bLimiter = 0;
    float fEngW = 0;
    float fEngWPrev = 0;
    const SWheelData* pWheel = nullptr;
    float fWheeldT = 1.0f / 60.0f;
    float fWheelRate = 1;
    geo::CAngle aWheel;
    float fWheelW = 0;
    float fWheelWPrev = 0;
    const SGearData* pGear = nullptr;
    float fEngdT = 1.0f / 60.0f;
    float fEngRate = 1;
    int32_t bAT = 0;
    int32_t eClutch = Clutch_Off;
    int32_t nGear = 0;  // -1 reverse, 0 neutral, 1..count
    int32_t nGearPrev = 0;
    float fUpSpeed[7] = {};    // by gear 1..6
    float fDownSpeed[7] = {};  // by gear 1..6; gear 1 never shifts down
    uint8_t bATRequest = 0;    // one step of the automatic rule in a manual car

    void Init(const SEngineData& e, const SWheelData& w, const SGearData& g, bool automatic, float dt);
    void InitATSpeed(const SEngineData& e, const SWheelData& w, const SGearData& g);
    void SetFirst(float speed);
    void Drive(float road, float brake, float throttle, int gear, float speed, bool reverse);

    void TransOn();
    void TransOff() { eClutch = Clutch_Off; }
    void ClutchMeet() {
        if (eClutch != Clutch_Off) eClutch = Clutch_Lock;
    }
    void SetState();
    void MTShift(int gear);
    int ATShift(float speed, bool reverse);
    int SearchGearPos(float speed) const;
    float GetGearRatio() const;
    bool CheckClutchMeet() const;
    float GetClutchTorque() const;
    float GetTopSpeed() const;
    float GetRevRate() const;
    float GetRpm() const { return fEngW * kRadPerSecToRpm; }
};

}  // namespace ek
