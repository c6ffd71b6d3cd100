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
};

}  // namespace ek
