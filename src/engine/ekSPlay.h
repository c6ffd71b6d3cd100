// The race state, the race result and the steering-reaction values that the
// game fetches from the engine after each step.
#pragma once

#include <cstdint>

namespace ek {

enum EPlayState {
    EPlayState_NONE = 0,
    EPlayState_CountDown,
    EPlayState_Run,
    EPlayState_Retire,
    EPlayState_SlowDown,
    EPlayState_StopWait,
    EPlayState_TimeUp,
    EPlayState_GoalWait,
    EPlayState_Goal,
    EPlayState_Defeat,
    EPlayState_Suspend
};

enum EPlayView { EPlayView_NONE = 0, EPlayView_InCar = 1, EPlayView_Chase = 2 };

struct SPlayState {
    int32_t eState = EPlayState_NONE;
    uint8_t bFlag0 = 1;  // set by every fetch
    uint8_t bFlag1 = 1;
};

struct SPlayResult {
    int32_t nPlace = 0;       // 0..7 in the combined goal list, 0 = first
    float fGoalTime = 0;      // s, 0 until the goal
    float fDistance = 0;      // m from the start odometer
    uint8_t bGoal = 0;        // GoalWait or Goal
    int32_t nSkillGrade = 0;  // 1..8
    float fLapTime = 0;       // s; FLT_MAX unless a recording runs and the car reached the goal
};

// Four values 0..1 that the game turns into steering-drive commands.
struct SReactiveParam {
    float fCenterOffset = 0;
    float fSpring = 0;
    float fViscosity = 0;
    float fReflect = 0;
};

}  // namespace ek
