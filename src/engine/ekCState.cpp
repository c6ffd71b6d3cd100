/*
 * Runs the race as a state machine held in static members, so there is one race at a time. Each
 * Exec runs the current state's step hook, updates the reversing and remaining time, rebuilds the
 * combined goal list, then asks Next for a transition and runs the entry hook of a new state.
 * Finally it puts the own goal times into the link packet, from which the other cabinets build the
 * same list. Init must come first, with pTimeKeeper already set when starting at the countdown.
 */
#include "engine/ekCState.h"

#include <cfloat>

#include "engine/ekCElapse.h"
#include "engine/ekCLinx.h"
#include "engine/ekCTimeKeeper.h"
#include "engine/ekDebug.h"

namespace ek {

namespace {
const char* const sStateNameAry[11] = {"NONE",   "CountDown", "Run",  "Retire", "SlowDown", "StopWait",
                                       "TimeUp", "GoalWait",  "Goal", "Defeat", "Suspend"};
float AtLeast0(float x) { return x < 0 ? 0 : x; }
}  // namespace

// The current state, the one the last Exec began in, and the one of the Exec before that.
EPlayState CState::eState = EPlayState_NONE, CState::eState_ = EPlayState_NONE,
           CState::eState_2 = EPlayState_NONE;
float CState::fTDec_Rest = 3, CState::fTDec_CountDown = 0, CState::fTInc_Defeat = 0, CState::fTInc_Goal = 0;
float CState::fTSysInc_SlowDown = 0, CState::fTSysInc_GoalWait = 0, CState::fTSysInc_Goal = 0,
      CState::fTInc_Reverse = 0;
bool CState::bRetireEnable = true;
bool CState::bReverseBuf[3] = {};
SGoalTimeList CState::GoalTimeList{};
// Not owned and may be null: then there are no cars, no goal and a limit time of 0.
CTimeKeeper* CState::pTimeKeeper = nullptr;
float CState::fPlayerSpeed = 0;
int32_t CState::nPlayerGrid = 0;
bool CState::bBattle = false;

// Takes eight times and resets the places to grid order; SetRank must follow to make them real.
void SGoalTimeList::SetTimeAry(const float* t) {
    for (int i = 0; i < 8; ++i) {
        fTime[i] = t[i];
        nPlace[i] = i;
    }
}

// Insertion sort of the grid numbers by time. The strict comparison keeps equal times, such as
// several unfinished cars at FLT_MAX, in grid order. Times 70, 65, 80 on grids 0 to 2 with the
// rest unfinished give places 1, 0, 2.
void SGoalTimeList::SetRank() {
    int order[8];
    for (int i = 0; i < 8; ++i) order[i] = i;
    for (int i = 1; i < 8; ++i) {
        const int v = order[i];
        int j = i;
        while (j > 0 && fTime[order[j - 1]] > fTime[v]) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = v;
    }
    // order maps place to grid; this inverts it, so nPlace is read by grid and 0 is first.
    for (int i = 0; i < 8; ++i) nPlace[order[i]] = i;
}

void SGoalTimeList::Print() const {
    MesPrint("//////////////////////\n");
    MesPrint("Grid(Time)=");
    for (int i = 0; i < 8; ++i) MesPrint("%d(%7.2f),", i, fTime[i]);
    MesPrint("Rank: ");
    for (int i = 0; i < 8; ++i) MesPrint("%d,", nPlace[i]);
    MesPrint("\n");
}

namespace {
float LimitTime() { return CState::pTimeKeeper ? CState::pTimeKeeper->GetLimitTime() : 0; }
}  // namespace

// A start in any state but CountDown skips that state's entry hook and leaves the rest time at 3.
void CState::Init(bool retire, EPlayState start) {
    bRetireEnable = retire;
    eState = start;
    eState_ = eState_2 = EPlayState_NONE;
    fTDec_Rest = 3;
    fTInc_Defeat = fTInc_Goal = fTSysInc_SlowDown = fTSysInc_GoalWait = fTSysInc_Goal = fTInc_Reverse = 0;
    bReverseBuf[0] = bReverseBuf[1] = bReverseBuf[2] = false;
    for (int i = 0; i < 8; ++i) {
        GoalTimeList.fTime[i] = FLT_MAX;
        GoalTimeList.nPlace[i] = i;
    }
    if (start == EPlayState_CountDown)
        Prep_CountDown();
    else
        fTDec_CountDown = 0;
}

// Remembers the last three flags. IsReversing holds while one of them is set, so a gap of one or
// two calls does not restart the 4 s count, while three false flags in a row do.
void CState::SetReverseFlag(bool b) {
    bReverseBuf[2] = bReverseBuf[1];
    bReverseBuf[1] = bReverseBuf[0];
    bReverseBuf[0] = b;
}

// Counts down to the limit in Ck_Run_2_Retire: after 1.5 s of reversing it returns 2.5.
float CState::GetRetireRestTime() { return bRetireEnable ? AtLeast0(4 - fTInc_Reverse) : 4; }

bool CState::CheckSelfRankFix() {
    return (eState == EPlayState_GoalWait && fTSysInc_GoalWait > 0.4f) ||
           (eState == EPlayState_Goal && fTSysInc_Goal > 0.4f);
}

bool CState::CheckFinishSelf() { return pTimeKeeper && pTimeKeeper->IsPlayerGoal(); }

namespace {
// A number outside 0..7 falls back to grid 0, so that it cannot index past the list.
int GridOf(int g) { return g < 0 || g > 7 ? 0 : g; }
}  // namespace

bool CState::CheckFinishAllHuman() {
    // An unfinished grid holds FLT_MAX, so a time over 1000000 means still racing. The list read
    // here is the combined one, so a car counts as home only once every cabinet reports it.
    if (GoalTimeList.fTime[GridOf(nPlayerGrid)] > 1000000.0f) return false;
    for (int i = 0; i < CLinx::nLxNum; ++i)
        if (GoalTimeList.fTime[GridOf(CLinx::LxPcb[i].nPlayerNo)] > 1000000.0f) return false;
    return true;
}

// With no linked cabinet the loop is empty and the answer is true; the own state is not looked at.
bool CState::CheckGoalOrTimeUp_All() {
    for (int i = 0; i < CLinx::nLxNum; ++i) {
        const int s = CLinx::LxPcb[i].GetRecv().Recv.eState;
        if (s != EPlayState_StopWait && s != EPlayState_TimeUp && s != EPlayState_GoalWait &&
            s != EPlayState_Goal)
            return false;
    }
    return true;
}

// The own time keeper's list and every linked cabinet's finish record: a grid
// is finished only when every list has it finished, at the sum of its times.
void CState::SetGoalTimeList() {
    float t[8];
    const int cars = pTimeKeeper ? pTimeKeeper->nCarNum : 0;
    for (int g = 0; g < 8; ++g) {
        t[g] = FLT_MAX;
        if (g >= cars) continue;
        // Summed in cabinet order, so that every cabinet adds the same floats in
        // the same order and near ties rank alike everywhere.
        float part[4] = {0, 0, 0, 0};
        float extra = 0;
        const float own = pTimeKeeper->pGoalTime[g];
        bool done = own <= 1000000.0f;
        if (CLinx::nSelfPcbId >= 0 && CLinx::nSelfPcbId < 4)
            part[CLinx::nSelfPcbId] = own;
        else
            extra += own;
        // One list without a finish is enough to leave the grid at FLT_MAX, so the loop stops
        // there.
        for (int i = 0; i < CLinx::nLxNum && done; ++i) {
            const float o = CLinx::LxPcb[i].GetRecv().Recv.Finish.fGoalTime[g];
            done = o <= 1000000.0f;
            const int pcb = CLinx::LxPcb[i].nPcbId;
            if (pcb >= 0 && pcb < 4 && pcb != CLinx::nSelfPcbId)
                part[pcb] = o;
            else
                extra += o;
        }
        // A sum, not a race time: 61.5 here and 61.75 on one linked cabinet give 123.25, which
        // serves for ranking.
        if (done) t[g] = ((part[0] + part[1]) + part[2]) + part[3] + extra;
    }
    GoalTimeList.SetTimeAry(t);
    GoalTimeList.SetRank();
}

const char* CState::GetStateName() {
    const int s = eState;
    return s >= 0 && s <= 10 ? sStateNameAry[s] : "NONE";
}

void CState::Prep_NONE() {}
void CState::Prep_CountDown() {
    fTDec_CountDown = 8.16f;
    fTDec_Rest = LimitTime();
}
void CState::Prep_Run() {}
void CState::Prep_Retire() {}
void CState::Prep_SlowDown() {}
void CState::Prep_StopWait() {}
void CState::Prep_TimeUp() {}
// Restarts the delay after which CheckSelfRankFix holds.
void CState::Prep_GoalWait() { fTSysInc_GoalWait = 0; }
void CState::Prep_Goal() { fTSysInc_Goal = 0; }
void CState::Prep_Defeat() {}
void CState::Prep_Suspend() {}

// Exec has held both timers at 0 or above before these run.
void CState::Exe_NONE() {}
void CState::Exe_CountDown() { fTDec_CountDown = AtLeast0(fTDec_CountDown - CElapse::fdT); }
void CState::Exe_Run() { fTDec_Rest = AtLeast0(fTDec_Rest - CElapse::fdT); }
void CState::Exe_Retire() {}
void CState::Exe_SlowDown() { fTSysInc_SlowDown += CElapse::fdT; }
void CState::Exe_StopWait() {}
void CState::Exe_TimeUp() {}
void CState::Exe_GoalWait() { fTSysInc_GoalWait += CElapse::fdT; }
void CState::Exe_Goal() {
    fTInc_Goal += CElapse::fdT;
    fTSysInc_Goal += CElapse::fdT;
}
void CState::Exe_Defeat() { fTInc_Defeat += CElapse::fdT; }
void CState::Exe_Suspend() {}

// Nothing leads into NONE, Defeat or Suspend in this engine.
bool CState::Ck_NONE_2_CountDown() { return false; }
bool CState::Ck_CountDown_2_Run() { return fTDec_CountDown <= 0; }
bool CState::Ck_Run_2_Retire() { return bRetireEnable && fTInc_Reverse >= 4; }
bool CState::Ck_Run_2_SlowDown() { return fTDec_Rest <= 0; }
bool CState::Ck_Run_2_Defeat() { return false; }
// Exec adds no time during SlowDown, so for this to hold the rest time must have been set from
// outside or by Init.
bool CState::Ck_SlowDown_2_Run() { return fTDec_Rest > 0; }
// 3.5 s of slowing down, or slower than 1 km/h.
bool CState::Ck_SlowDown_2_StopWait() { return fTSysInc_SlowDown >= 3.5f || fPlayerSpeed < 277.77777f; }
// Outside a battle StopWait lasts a single step; in a battle it lasts until the linked cabinets
// have settled too.
bool CState::Ck_StowWait_2_TimeUp() { return !bBattle || CheckGoalOrTimeUp_All(); }
bool CState::Ck_X_2_GoalWait() { return CheckFinishSelf(); }
bool CState::Ck_GoalWait_2_Goal() { return !bBattle || CheckFinishAllHuman() || CheckGoalOrTimeUp_All(); }
bool CState::Ck_Defeat_2_Goal() { return true; }
bool CState::Ck_X_2_Suspend() { return false; }

void CState::Prep(EPlayState s) {
    switch (s) {
        case EPlayState_NONE:
            Prep_NONE();
            break;
        case EPlayState_CountDown:
            Prep_CountDown();
            break;
        case EPlayState_Run:
            Prep_Run();
            break;
        case EPlayState_Retire:
            Prep_Retire();
            break;
        case EPlayState_SlowDown:
            Prep_SlowDown();
            break;
        case EPlayState_StopWait:
            Prep_StopWait();
            break;
        case EPlayState_TimeUp:
            Prep_TimeUp();
            break;
        case EPlayState_GoalWait:
            Prep_GoalWait();
            break;
        case EPlayState_Goal:
            Prep_Goal();
            break;
        case EPlayState_Defeat:
            Prep_Defeat();
            break;
        case EPlayState_Suspend:
            Prep_Suspend();
            break;
        default:
            break;
    }
}

void CState::Exe(EPlayState s) {
    switch (s) {
        case EPlayState_NONE:
            Exe_NONE();
            break;
        case EPlayState_CountDown:
            Exe_CountDown();
            break;
        case EPlayState_Run:
            Exe_Run();
            break;
        case EPlayState_Retire:
            Exe_Retire();
            break;
        case EPlayState_SlowDown:
            Exe_SlowDown();
            break;
        case EPlayState_StopWait:
            Exe_StopWait();
            break;
        case EPlayState_TimeUp:
            Exe_TimeUp();
            break;
        case EPlayState_GoalWait:
            Exe_GoalWait();
            break;
        case EPlayState_Goal:
            Exe_Goal();
            break;
        case EPlayState_Defeat:
            Exe_Defeat();
            break;
        case EPlayState_Suspend:
            Exe_Suspend();
            break;
        default:
            break;
    }
}

// The rules of a state in order: a later one that holds overrides an earlier one.
EPlayState CState::Next(EPlayState s) {
    EPlayState next = s;
    switch (s) {
        case EPlayState_NONE:
            if (Ck_NONE_2_CountDown()) next = EPlayState_CountDown;
            break;
        case EPlayState_CountDown:
            if (Ck_CountDown_2_Run()) next = EPlayState_Run;
            break;
        case EPlayState_Run:
            // Goal beats running out of time, and that beats retiring: crossing the line in the
            // step the rest time reaches 0 leads to GoalWait.
            if (Ck_Run_2_Retire()) next = EPlayState_Retire;
            if (Ck_Run_2_SlowDown()) next = EPlayState_SlowDown;
            if (Ck_X_2_GoalWait()) next = EPlayState_GoalWait;
            if (Ck_Run_2_Defeat()) next = EPlayState_Defeat;
            break;
        case EPlayState_SlowDown:
            if (Ck_SlowDown_2_Run()) next = EPlayState_Run;
            if (Ck_SlowDown_2_StopWait()) next = EPlayState_StopWait;
            if (Ck_X_2_GoalWait()) next = EPlayState_GoalWait;
            break;
        case EPlayState_StopWait:
            // Here the order is the other way round: time-up overrides a goal when both hold.
            if (Ck_X_2_GoalWait()) next = EPlayState_GoalWait;
            if (Ck_StowWait_2_TimeUp()) next = EPlayState_TimeUp;
            break;
        case EPlayState_GoalWait:
            if (Ck_GoalWait_2_Goal()) next = EPlayState_Goal;
            break;
        case EPlayState_Defeat:
            if (Ck_Defeat_2_Goal()) next = EPlayState_Goal;
            break;
        default:  // Retire, TimeUp, Goal and Suspend are final
            return next;
    }
    if (Ck_X_2_Suspend()) next = EPlayState_Suspend;
    return next;
}

void CState::Exec() {
    fTDec_Rest = AtLeast0(fTDec_Rest);
    fTDec_CountDown = AtLeast0(fTDec_CountDown);
    Exe(eState);
    // Reverse time is counted in each state but tested in Run alone; the first step that is not
    // reversing sets it back to 0.
    fTInc_Reverse = IsReversing() ? fTInc_Reverse + CElapse::fdT : 0;
    // Added after the countdown in Exe_Run and before Next, so an extension won in the step the
    // time runs out keeps the car running: 0 plus 20 s stays in Run.
    if ((eState == EPlayState_CountDown || eState == EPlayState_Run) && pTimeKeeper)
        fTDec_Rest += pTimeKeeper->GetExtendTime();
    SetGoalTimeList();

    const EPlayState old = eState;
    const EPlayState next = Next(old);
    // The entry hook still sees the old eState. The new state's own step hook first runs on the
    // next Exec.
    if (next != old) Prep(next);
    eState_2 = eState_;
    eState_ = old;
    eState = next;
    const int cars = pTimeKeeper ? pTimeKeeper->nCarNum : 0;
    // Sends the own times, not the combined ones: the receivers do the adding, and sums would be
    // counted twice.
    SLxPacketFinish& f = CLinx::GetSend()->Finish;
    for (int g = 0; g < 8; ++g)
        f.fGoalTime[g] = pTimeKeeper && g < cars ? pTimeKeeper->pGoalTime[g] : FLT_MAX;
}

}  // namespace ek
