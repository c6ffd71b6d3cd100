// The rival's driver: its script's state machine, its own rubber band against
// the player and the steering chart.
#include <cfloat>
#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCRival.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"

namespace ek {

namespace {

float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

}  // namespace

// ---------------- the rival's own band ----------------

void CExtBand::Init() {
    fMatch = fPos = 1;
    Config(0.8f, 1.2f, 0.85f, 1.15f);
    bConverged = 1;
}

// The floor of 0.025 keeps fPos above zero, which Drive relies on when it divides by it.
void CExtBand::Config(float lo1, float hi1, float lo2, float hi2) {
    fLo1 = Clamp(lo1, 0.025f, 2.5f);
    fHi1 = Clamp(hi1, 0.025f, 2.5f);
    fLo2 = Clamp(lo2, 0.025f, 2.5f);
    fHi2 = Clamp(hi2, 0.025f, 2.5f);
}

// Compares how far both cars moved in this frame and nudges fMatch by 0.08 per second. Differences
// below 277.78 mm/s, which is 1 km/h, change nothing, so the factor does not hunt around the
// player's speed.
void CExtBand::Drive(float odo, float step, float targetOdo, float otherStep) {
    (void)odo;
    bConverged = 0;
    const float dt = CElapse::fdT;
    // fPos still holds the last frame's value here. Dividing by it takes the position correction
    // out of the rival's step, so the two factors do not work against each other.
    const float x = step / fPos - otherStep;
    if (x <= -277.77777f * dt)
        fMatch += 0.08f * dt;
    else if (x >= 277.77777f * dt)
        fMatch -= 0.08f * dt;
    // Limits narrowed by Config take effect at once: an fMatch of 1.5 drops to 1.2 on the first
    // call under a limit of 1.2.
    fMatch = Clamp(fMatch, fLo1, fHi1);
    // Each 100 m behind the target adds 0.25 and each 100 m ahead takes 0.25 away. At 100 m behind
    // the result is 1.25, which the default limits cut to 1.15.
    fPos = Clamp(1 - (odo - targetOdo) * 2.5e-6f, fLo2, fHi2);
}

// Moves the value by one step and returns true only when it sits exactly on the target. A
// remainder smaller than the step is snapped, so the value cannot swing around the target.
bool CExtBand::ConvergeValue(float* v, float target, float step) {
    if (*v - target >= step) {
        *v -= step;
        return false;
    }
    if (*v - target <= -step) {
        *v += step;
        return false;
    }
    *v = target;
    return true;
}

void CExtBand::DriveConverge() {
    const float step = 0.08f * CElapse::fdT;
    const bool m = ConvergeValue(&fMatch, 1, step);
    const bool p = m && ConvergeValue(&fPos, 1, step);
    bConverged = m && p;
}

// ---------------- the driver ----------------

void CRivalAI::Init(const SRivalSettingSet& set) {
    // Must come before EnterStart, which may set IO.bStop.
    IO = SRivalIO();
    ExtBand.Init();
    Passing = CPassing();
    Passing.fPeriod = 2.5f;
    aSpin = geo::CAngle(0);
    bSide = 0;
    fEventRate = 0;
    nCnt = 0;
    fGoalOdo = set.fGoalOdo;
    // EnterStart reads Event.eStart, so the script has to be copied first.
    Event = set.Event;
    fBlockWeight = set.fBlockWeight;
    fPressureWeight = set.fPressureWeight;
    bOverTakeAvoid = set.bOverTakeAvoid;
    fWeave = set.fWeave;
    bPassing = set.bPassing;
    EnterStart();
    eStatePrev = ERival_None;
    Pace.Init(set.fPaceLevel, 0.0f);
}

// Swaps the script during play. The band, the frame counter and the spin angle carry on from where
// they were.
void CRivalAI::State_Init(const SRivalEvent& e) {
    Event = e;
    EnterStart();
}

void CRivalAI::EnterStart() {
    switch (Event.eStart) {
        case 1:
            eState = ERival_Ambush;
            IO.bStop = 1;
            break;
        case 3:
            // Wait leaves IO.bStop as it was, and Chase needs no value here because Drive sets it
            // on each chase frame.
            eState = ERival_Wait;
            break;
        case 2:
            eState = ERival_Chase;
            Prep_Chase();
            break;
        default:
            eState = ERival_Race;
            IO.bStop = 0;
            break;
    }
}

// Covers Chase through HalfSpin, so a chasing rival can be hit although PictureIsOn is still false
// for it, and a stopped one is shown but cannot be hit.
bool CRivalAI::HitIsEnable() const { return eState >= ERival_Chase && eState <= ERival_HalfSpin; }

bool CRivalAI::PictureIsOn() const { return eState >= ERival_Race && eState <= ERival_Stop; }

float CRivalAI::McOdo() const { return pMcSlit ? pMcSlit->fOdo : 0; }
float CRivalAI::MyOdo() const { return pCar ? pCar->Slit.fOdo : 0; }

bool CRivalAI::Ck_Ambush_2_Race() const { return McOdo() > Event.fStartOdo; }
// The second test ends the chase early once the rival leads by more than 28 m, the lead the chase
// band aims for.
bool CRivalAI::Ck_Chase_2_Race() const { return McOdo() > Event.fStartOdo || MyOdo() > McOdo() + 28000; }
// Opens the last 1.25 km before the event point. With event kind 0 the rival stays in Race until
// it is 500 m past its goal.
bool CRivalAI::Ck_Race_2_Ahead() const { return Event.eEvent != 0 && McOdo() > Event.fEventOdo - 1250000; }
bool CRivalAI::Ck_Race_2_Stop() const { return MyOdo() > fGoalOdo + 500000; }
bool CRivalAI::Ck_X_2_Stop() const { return MyOdo() > Event.fEventOdo; }
bool CRivalAI::Ck_Ahead_2_Event(int kind) const {
    // The 250 m here must agree with the factor 4e-6 in DriveEvent, which makes progress start at
    // 0 on entry.
    return Event.eEvent == kind && MyOdo() > Event.fEventOdo - 250000;
}

// A rival at negative PX leaves towards the left edge, the side of smaller PX; otherwise it goes
// right.
void CRivalAI::Prep_Dropout() { bSide = pCar && pCar->Slit.fPX < 0; }

// Here the side comes from the sign of the road's curve, not from the position on the road.
void CRivalAI::Prep_Spin() { bSide = pCar && pCar->Slit.GetApproxInvR_Sporadically(0, 30000) < 0; }

// State_Drive calls this only on a real change, so each preparation runs once per entry and a side
// chosen there holds for the whole state.
void CRivalAI::Enter(int s) {
    eState = s;
    switch (s) {
        case ERival_Ambush:
            Prep_Ambush();
            break;
        case ERival_Wait:
            Prep_Wait();
            break;
        case ERival_Chase:
            Prep_Chase();
            break;
        case ERival_Race:
            Prep_Race();
            break;
        case ERival_Ahead:
            Prep_Ahead();
            break;
        case ERival_Dropout:
            Prep_Dropout();
            break;
        case ERival_Blow:
            Prep_Blow();
            break;
        case ERival_Spin:
            Prep_Spin();
            break;
        case ERival_HalfSpin:
            Prep_HalfSpin();
            break;
        case ERival_Stop:
            Prep_Stop();
            break;
        case ERival_Hidden:
            Prep_Hidden();
            break;
        default:
            break;
    }
}

// Takes at most one transition per call. Wait, Stop and Hidden have no exit here.
void CRivalAI::State_Drive() {
    eStatePrev = eState;
    int next = eState;
    switch (eState) {
        case ERival_Ambush:
            if (Ck_Ambush_2_Race()) next = ERival_Race;
            break;
        case ERival_Chase:
            if (Ck_Chase_2_Race()) next = ERival_Race;
            break;
        case ERival_Race:
            if (Ck_Race_2_Ahead()) next = ERival_Ahead;
            // Tested second on purpose of order: when both conditions hold, Stop overrides Ahead.
            if (Ck_Race_2_Stop()) next = ERival_Stop;
            break;
        case ERival_Ahead:
            if (Ck_Ahead_2_Dropout())
                next = ERival_Dropout;
            else if (Ck_Ahead_2_Blow())
                next = ERival_Blow;
            else if (Ck_Ahead_2_Spin())
                next = ERival_Spin;
            else if (Ck_Ahead_2_HalfSpin())
                next = ERival_HalfSpin;
            break;
        case ERival_Dropout:
        case ERival_HalfSpin:
            // These two end hidden, while Blow and Spin end in Stop, where the car is still shown.
            if (Ck_X_2_Stop()) next = ERival_Hidden;
            break;
        case ERival_Blow:
        case ERival_Spin:
            if (Ck_X_2_Stop()) next = ERival_Stop;
            break;
        default:
            break;
    }
    if (next != eState) Enter(next);
}

// With d = 6000 and r = -2000 the rival needs 3 s to close the gap, which gives Pressure. At d =
// 5000 it needs 2.5 s and at d = 10000 it is beyond 7 m, so both give OverTake.
int CRivalAI::GetToMcState(float d, float r) {
    if (d >= 25000 || d <= -20000) return EToMc_Nop;
    if (d <= 0) return r > 0 ? EToMc_Block : EToMc_Nop;
    if (r >= 0) return EToMc_Nop;
    // The return above has removed r >= 0, so the divisor is positive.
    const float t = d / -r;
    return (t <= 2.5f || d >= 7000) ? EToMc_OverTake : EToMc_Pressure;
}

void CRivalAI::DriveEvent(float* speed) {
    // Halfway through the stretch, 125 m before fEventOdo, this gives 0.5.
    const float p = Clamp(1 - (Event.fEventOdo - MyOdo()) * 4e-6f, 0, 1);
    fEventRate = p;
    if (eState == ERival_Spin) {
        // The factor is 1 / 0.55, so the input to the turn reaches its end at 55 percent of the
        // stretch. 32768 is half a turn in angle units, of which 65536 make a full one.
        const float a = Clamp(p * 1.8181818f, 0, 1);
        int v = static_cast<int>(AreaCos(a, 1, 0) * 32768);
        aSpin = geo::CAngle(bSide ? -v : v);
    } else if (eState == ERival_HalfSpin) {
        // The swing starts at 0.698 rad, or 40 degrees, and fades to nothing at p = 0.5. The phase
        // runs at three cycles over the full stretch. At p = 0.25 the sine is -1 and the amplitude
        // half, giving -20 degrees before the side is applied.
        const float amp = Clamp(1 - 2 * p, 0, 1);
        const geo::CAngle w(static_cast<int>(p * 18.849556f * 10430.378f));
        int v = static_cast<int>(amp * 0.6981317f * w.Sin() * 10430.378f);
        aSpin = geo::CAngle(bSide ? -v : v);
    }
    // Raising p to the power 1.5 delays the early part: p = 0.25 becomes 0.125. The added 0.01
    // leaves some speed where the curve falls to zero, as the rival must still pass fEventOdo to
    // leave the state.
    const float f = (eState == ERival_Dropout || eState == ERival_Blow)
                        ? AreaCos(1 - p * std::sqrt(p), 1, 0) + 0.01f
                        : AreaSin(1 - p, 1, 0) + 0.01f;
    *speed *= f;
}

void CRivalAI::Drive(const CRivalCar* car, const CMachine* player, CRivalCar* const* cars, int n) {
    ++nCnt;
    pCar = car;
    // Both pointers have to be set before State_Drive, whose checks read the odometers through
    // them.
    pMcSlit = &player->Slit;
    const SPotentialInfo mc = player->GetPotentialInfo();
    const CSlitAdv& slit = car->Slit;
    SAreaData* area = slit.Info.pArea;
    const float az = slit.fOdo - slit.fOdoBase;
    // Off any area there is no pace to look up, so the last target speed is kept.
    float speed = area ? Pace.GetPace(area->GetSpeedCell(az)) : IO.fSpeed;
    const float mcOdoPrev = fMcOdoPrev, myOdoPrev = fOdoPrev;
    fMcOdoPrev = McOdo();
    fOdoPrev = MyOdo();
    // The first frame has no earlier reading, so both steps count as 0 instead of the whole
    // odometer value.
    const bool first = nCnt == 1;
    const float myStep = first ? 0 : MyOdo() - myOdoPrev, mcStep = first ? 0 : McOdo() - mcOdoPrev;
    // Runs before the switch, so a newly entered state already controls the band in this frame.
    State_Drive();
    switch (eState) {
        case ERival_Chase: {
            float target;
            // While the player is more than 1.4 km short of the start point, the rival aims to
            // stay 300 m behind and is held whenever the gap is smaller. After that it is let go
            // and aims 28 m ahead.
            if (McOdo() < Event.fStartOdo - 1400000) {
                IO.bStop = (McOdo() - MyOdo()) < 300000;
                target = McOdo() - 300000;
            } else {
                IO.bStop = 0;
                target = McOdo() + 28000;
            }
            ExtBand.Drive(MyOdo(), myStep, target, mcStep);
            break;
        }
        case ERival_Ahead:
            ExtBand.Drive(MyOdo(), myStep, McOdo() + 28000, mcStep);
            break;
        case ERival_Race:
            ExtBand.DriveConverge();
            break;
        case ERival_Dropout:
        case ERival_Blow:
        case ERival_Spin:
        case ERival_HalfSpin:
            // The band is not driven during an event, so the boost stays at its last value while
            // the event scales the speed.
            DriveEvent(&speed);
            break;
        default:
            break;
    }
    const float d = McOdo() - MyOdo();
    const float r = player->Slit.GetdOdo() - slit.GetdOdo();
    eToMc = GetToMcState(d, r);

    const SPotentialInfo own = car->GetPotentialInfo();
    CPotential chart;
    chart.Prep(own);
    if (slit.fLeftPX > slit.fRightPX)
        MesPrint("#### potentialErr : slit  Odo = %f, fAZ= %f, eArea=%s,  fPX=%f \n",
                 static_cast<double>(slit.fOdo), static_cast<double>(az), area ? area->pName : "",
                 static_cast<double>(slit.fPX));
    const float left = slit.fLeftPX, right = slit.fRightPX;
    const bool laneChange = area && area->CheckLaneChangeEnable(az);
    float c = 0;
    switch (eState) {
        case ERival_Spin:
            chart.AddChart_Tracking(bSide ? left : right, 0.5f);
            break;
        case ERival_HalfSpin:
            chart.AddChart_Tracking(bSide ? left + 1200 : right - 1200, 0.2f);
            break;
        case ERival_Blow:
            // Steering to the side begins after 30 percent of the stretch, which is 75 m; a
            // dropout waits for 40 percent, or 100 m.
            if (fEventRate > 0.3f) chart.AddChart_Tracking(bSide ? left + 1200 : right - 1200, 0.7f);
            break;
        case ERival_Dropout:
            if (fEventRate > 0.4f) chart.AddChart_Tracking(bSide ? left + 1200 : right - 1200, 0.8f);
            break;
        default:
            if (laneChange) {
                const SPathInfo path{area, az};
                chart.AddChartLaneSide(path);
                chart.AddChartLaneOn(path, 0.07f);
                for (int i = 0; i < n; ++i) {
                    const CRivalCar* o = cars[i];
                    if (!o || o == car) continue;
                    const SPotentialInfo oi = o->GetPotentialInfo();
                    // Only slower rivals are obstacles; a faster one will pull away.
                    if (oi.fdOdo < own.fdOdo) chart.AddChart_Avoid(oi, false);
                }
                if (eToMc == EToMc_OverTake && bOverTakeAvoid) chart.AddChart_Avoid(mc, false);
                // Read after the obstacles are added and before a possible Clear, because the
                // speed cut, the pressure test and the weave all use this value.
                c = chart.fChart[CPotential::kCentre];
                // Braking starts at a chart value of 900 and is capped at 50 km/h from 1900 on. A
                // value of 1100 takes off 2777.8 mm/s, or 10 km/h.
                speed -= Clamp((c - 900) * 13.888889f, 0, 13888.889f);
                // Blocking discards the whole chart, obstacles included, so it is allowed only if
                // the chart peak at the player's position is below 500.
                if (eToMc == EToMc_Block && chart.GetChartPeak(mc.fPX) < 500) {
                    chart.Clear();
                    chart.AddChart_Tracking(mc, fBlockWeight);
                } else if (eToMc == EToMc_Pressure && c < 300) {
                    chart.Clear();
                    chart.AddChart_Tracking(mc, fPressureWeight);
                }
            } else {
                chart.AddChartLaneSide(left, right);
                if (area) chart.AddChartLaneOn(SPathInfo{area, az}, 1.0f);
            }
            break;
    }
    float weave = 0;
    // Weaves only while the player is behind. In event states c is still 0, so the last test
    // passes there.
    if (laneChange && d < 0 && c < 400)
        weave = GetInvFreq(CElapse::fdT * static_cast<float>(nCnt) / 12) * fWeave * car->fSteerSpeed;
    if (bPassing) Passing.Drive(eToMc == EToMc_Pressure);
    IO.fSteer = Clamp(weave + chart.GetSteer(), -1, 1);
    IO.fSpeed = speed;
    IO.fBoost = ExtBand.GetBoost();
    IO.aSpin = aSpin;
    IO.bPassing = Passing.bBlink;
    IO.bBlow = eState == ERival_Blow;
}

// Steers towards a given px without the state machine, the band or the frame counter. A rival to
// the right of px gets negative steering, and one exactly on it gets none.
void CRivalAI::Rolling(const CRivalCar* car, float px, float speed) {
    IO.fSpeed = speed;
    const float e = car->Slit.fPX - px;
    const float s = e > 0 ? 1.0f : (e < 0 ? -1.0f : 0.0f);
    IO.fSteer = Clamp(-s * Parabolic(std::fabs(e), 800, 0), -1, 1);
}

}  // namespace ek
