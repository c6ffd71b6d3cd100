// A CPU rival: CRivalAI decides (a scripted state machine, its own rubber
// band and the steering chart) and CRivalCar moves kinematically along the
// road frame towards the driver's target speed and steering, with a body,
// hit box and engine sound like the other cars.
#pragma once

#include <cstdint>

#include "engine/ekCBand.h"
#include "engine/ekCBody.h"
#include "engine/ekCEuler.h"
#include "engine/ekCHit.h"
#include "engine/ekCMachine.h"
#include "engine/ekCPassing.h"
#include "engine/ekCPotential.h"
#include "engine/ekCSE.h"
#include "engine/ekCSettingRival.h"
#include "engine/ekCSlit.h"
#include "engine/ekCSpeedNavi.h"
#include "engine/ekCSus.h"
#include "engine/ekCTouch.h"
#include "engine/ekSInfo.h"
#include "engine/ekSLxPacket.h"

namespace ek {

// Carries one frame's orders from the driver to the car: CRivalAI fills it and CRivalCar::PreDrive
// receives it. It is not cleared between frames, so a field such as bStop keeps its value until a
// state entry or the Chase branch of Drive writes it again.
struct SRivalIO {
    uint8_t bStop = 0;
    float fSpeed = 1.0f;  // target speed, mm/s
    float fSteer = 0;     // -1..1, positive towards larger PX
    float fBoost = 1.0f;
    geo::CAngle aSpin;
    uint8_t bPassing = 0;
    uint8_t bBlow = 0;
};

class CRivalAcc {
public:
    const SRivalAccData* pData = nullptr;
    static float GetConvergedRate(float limit, float speed);
    static float GetConvergedAbsRate(float limit, float speed);
    float GetAcc(float target, float speed) const;
};

class CRivalCar {
public:
    int32_t nGrid = 0;
    int32_t eCarId = 0;
    int32_t nFrameRate = 60;
    float fdTSet = 1.0f / 60;
    float fGravity = 9800;
    float fMass = 1500;
    const SPowerData* pPower = nullptr;
    const SBodyData* pBody = nullptr;
    const STuneData* pTune = nullptr;
    const SSusData* pSusData = nullptr;
    CMulti Multi{};
    CHit Hit;
    CBand Band;
    CSus Sus;
    CRivalAcc Acc;
    CBody Body;
    CEulerGeo1D Bump;
    CEulerGeo2D Belt;
    CSlitAdv Slit;
    CTouch Touch;
    geo::CMatrix mBasis, mBasisInv;
    CPlain PlanePrev;
    float fBumpHeight = 0, fBumpSpeed = 0, fLift = 0;
    geo::CVector2 vBelt, vBeltPrev, vBeltVel;  // (-odo, PX); velocity in model units
    geo::CVector3 vPos, vPosPrev, vVel;
    geo::CAngle aWheelSpin, aWheelSteer, aYaw;
    float fModelSpeed = 0, fRealSpeed = 0, fSteerSpeed = 0;
    CRivalSE SE;
    uint8_t bBrakeLamp = 0, bPassing = 0, bBlow = 0;
    float fBoost = 1.0f;
    uint8_t bStop = 0;

    void Init(int grid, SRivalSettingSet& set, CAreaProcessorBase& processor);
    void SetFirst(SAreaData* area, float odo, float px, float speed);
    void SetFirst(const SFirstPoint& point, float speed);
    void PreDrive(const SRivalIO& io);
    void PrepHit();
    void HitReaction();
    void WallReaction();
    void PostDrive();
    void PrepBand();
    void DriveBelt(float speed, float steer);
    void DriveBump();
    void LimitBump();
    void SetBoost(float aiBoost);
    void ForceBindOdoPX(float odo, float px);
    SPotentialInfo GetPotentialInfo() const;
    float GetOdo() const { return Slit.fOdo; }
    void End() {}

    void GetInfoCarDisp(SInfoCarDisp* d) const;
    void GetInfoCarEffect(SInfoCarEffect* e) const;
    void GetInfoCarHit(SInfoCarHit* h) const;
    void GetInfoCarCamera(SInfoCarCamera* c, int) const;
    void GetLxPacket(SLxPacketRival* p) const;

private:
    void SetRates();
    void SetBasis();
    void ReportedMotion(geo::CVector3* vel, geo::CVector3* acc) const;
};

// Multiplies two factors into one speed boost. fMatch creeps towards matching the player's speed,
// while fPos follows directly from the distance to a target position. The limits fLo1 and fHi1
// bound fMatch, and fLo2 and fHi2 bound fPos.
class CExtBand {
public:
    float fLo1 = 0.8f, fHi1 = 1.2f, fLo2 = 0.85f, fHi2 = 1.15f;
    float fMatch = 1, fPos = 1;
    // Set once DriveConverge has brought both factors back to 1; a call to Drive clears it.
    uint8_t bConverged = 1;

    void Init();
    void Config(float lo1, float hi1, float lo2, float hi2);
    void Drive(float odo, float step, float targetOdo, float otherStep);
    void DriveConverge();
    static bool ConvergeValue(float* value, float target, float step);
    // With the chase limits the product can run from 0.3 * 0.3 = 0.09 up to 1.7 * 1.5 = 2.55.
    float GetBoost() const { return fMatch * fPos; }
};

// The order matters: HitIsEnable and PictureIsOn test ranges of these values, so a state inserted
// or moved here changes which rivals can be hit or seen.
enum ERivalState {
    ERival_None = 0,
    ERival_Ambush,
    ERival_Wait,
    ERival_Chase,
    ERival_Race,
    ERival_Ahead,
    ERival_Dropout,
    ERival_Blow,
    ERival_Spin,
    ERival_HalfSpin,
    ERival_Stop,
    ERival_Hidden
};

enum EToMcState { EToMc_Nop = 0, EToMc_Block, EToMc_OverTake, EToMc_Pressure };
extern const char* const ToMcStateStrAry[4];

class CRivalAI {
public:
    int32_t eState = ERival_None;
    // State before this frame's transition check. After State_Drive it differs from eState just in
    // the frame where a new state was entered.
    int32_t eStatePrev = ERival_None;
    SRivalEvent Event{};
    float fBlockWeight = 0, fPressureWeight = 0;
    uint8_t bOverTakeAvoid = 1;
    float fWeave = 0;
    uint8_t bPassing = 0;
    CPaceMaker Pace;
    CExtBand ExtBand;
    CPassing Passing;
    geo::CAngle aSpin;
    // Picked once on entry to an event state, then kept. It selects the road edge to steer for and
    // the sign of the spin angle.
    uint8_t bSide = 0;
    // Progress through the scripted event, 0 at 250 m before fEventOdo and 1 on reaching it.
    float fEventRate = 0;
    float fGoalOdo = 0;
    int32_t nCnt = 0;
    SRivalIO IO;
    // Borrowed pointers that Drive refreshes on each call. Until then they are null and the
    // odometer helpers return 0.
    const CSlitAdv* pMcSlit = nullptr;
    const CRivalCar* pCar = nullptr;
    int32_t eToMc = EToMc_Nop;
    // Odometer readings from the last Drive call, used to get the distance each car covered in
    // between.
    float fOdoPrev = 0, fMcOdoPrev = 0;

    void Init(const SRivalSettingSet& set);
    void State_Init(const SRivalEvent& e);
    // Both car and player must be valid, since they are read without a check. Entries of cars may
    // be null and may include the rival itself.
    void Drive(const CRivalCar* car, const CMachine* player, CRivalCar* const* cars, int n);
    void Rolling(const CRivalCar* car, float px, float speed);
    bool HitIsEnable() const;
    bool PictureIsOn() const;
    void State_Drive();
    void End() {}

    // A waiting rival does not start by itself; a new script through State_Init moves it on.
    bool Ck_Wait_2_Race() const { return false; }
    bool Ck_Ambush_2_Race() const;
    bool Ck_Chase_2_Race() const;
    bool Ck_Race_2_Ahead() const;
    // The argument is the event kind stored in Event.eEvent: 1 dropout, 2 blow, 3 spin, 4 half
    // spin.
    bool Ck_Ahead_2_Dropout() const { return Ck_Ahead_2_Event(1); }
    bool Ck_Ahead_2_Blow() const { return Ck_Ahead_2_Event(2); }
    bool Ck_Ahead_2_Spin() const { return Ck_Ahead_2_Event(3); }
    bool Ck_Ahead_2_HalfSpin() const { return Ck_Ahead_2_Event(4); }
    bool Ck_Race_2_Stop() const;
    bool Ck_X_2_Stop() const;

    void Prep_Wait() {}
    void Prep_Ambush() { IO.bStop = 1; }
    // Wider limits than in the other states, so that the rival can make up or lose a large gap.
    void Prep_Chase() { ExtBand.Config(0.3f, 1.7f, 0.3f, 1.5f); }
    // Releases a rival held by Ambush or Chase. The band limits stay as they are, because
    // DriveConverge does not use them.
    void Prep_Race() { IO.bStop = 0; }
    void Prep_Ahead() { ExtBand.Config(0.8f, 1.2f, 0.85f, 1.15f); }
    void Prep_Dropout();
    void Prep_Blow() { Prep_Dropout(); }
    void Prep_Spin();
    void Prep_HalfSpin() { Prep_Spin(); }
    void Prep_Stop() { IO.bStop = 1; }
    void Prep_Hidden() { IO.bStop = 1; }

    // The relation to the player: d = player odo - rival odo, r = player speed - rival speed.
    static int GetToMcState(float d, float r);

private:
    bool Ck_Ahead_2_Event(int kind) const;
    // Enter runs the preparation for a change during play, while EnterStart picks the first state
    // from the script's start kind.
    void Enter(int state);
    void EnterStart();
    float McOdo() const;
    float MyOdo() const;
    void DriveEvent(float* speed);
};

}  // namespace ek
