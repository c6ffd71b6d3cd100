// The race state machine: countdown, run, retire, slow-down, time-up and goal,
// with the remaining time, the reversing watch and the combined goal list.
#pragma once

#include <cstdint>

#include "engine/ekSPlay.h"

namespace ek {

class CTimeKeeper;

struct SGoalTimeList {
    float fTime[8];
    int32_t nPlace[8];
    void SetTimeAry(const float* t);
    void SetRank();
    void Print() const;
};

class CState {
public:
    static EPlayState eState, eState_, eState_2;
    static float fTDec_Rest, fTDec_CountDown, fTInc_Defeat, fTInc_Goal;
    static float fTSysInc_SlowDown, fTSysInc_GoalWait, fTSysInc_Goal, fTInc_Reverse;
    static bool bRetireEnable;
    static bool bReverseBuf[3];
    static SGoalTimeList GoalTimeList;

    // What the state machine reads of the race; set by the step driver.
    static CTimeKeeper* pTimeKeeper;
    static float fPlayerSpeed;
    static int32_t nPlayerGrid;
    static bool bBattle;

    static void Init(bool retire, EPlayState start);
    static void Exec();
    static void End() {}
    static void SetReverseFlag(bool b);
    static bool IsReversing() { return bReverseBuf[0] || bReverseBuf[1] || bReverseBuf[2]; }
    static float GetRetireRestTime();
    static bool CheckSelfRankFix();
    static bool CheckFinishSelf();
    static bool CheckFinishAllHuman();
    // Every linked cabinet's last accepted packet shows StopWait, TimeUp, GoalWait or Goal.
    static bool CheckGoalOrTimeUp_All();
    static void SetGoalTimeList();
    static const char* GetStateName();

    // Entry hooks: run once on the step that enters their state.
    static void Prep_NONE();
    static void Prep_CountDown();
    static void Prep_Run();
    static void Prep_Retire();
    static void Prep_SlowDown();
    static void Prep_StopWait();
    static void Prep_TimeUp();
    static void Prep_GoalWait();
    static void Prep_Goal();
    static void Prep_Defeat();
    static void Prep_Suspend();

    // Step hooks: the state's own timers, every step spent in it.
    static void Exe_NONE();
    static void Exe_CountDown();
    static void Exe_Run();
    static void Exe_Retire();
    static void Exe_SlowDown();
    static void Exe_StopWait();
    static void Exe_TimeUp();
    static void Exe_GoalWait();
    static void Exe_Goal();
    static void Exe_Defeat();
    static void Exe_Suspend();

    // Transition checks, read after the step's timers and goal list.
    static bool Ck_NONE_2_CountDown();
    static bool Ck_CountDown_2_Run();
    static bool Ck_Run_2_Retire();
    static bool Ck_Run_2_SlowDown();
    static bool Ck_Run_2_Defeat();
    static bool Ck_SlowDown_2_Run();
    static bool Ck_SlowDown_2_StopWait();
    static bool Ck_StowWait_2_TimeUp();
    static bool Ck_X_2_GoalWait();  // the player passed the goal
    static bool Ck_GoalWait_2_Goal();
    static bool Ck_Defeat_2_Goal();
    static bool Ck_X_2_Suspend();

private:
    static void Prep(EPlayState s);
    static void Exe(EPlayState s);
    static EPlayState Next(EPlayState s);
};

}  // namespace ek
