// The race timer with the split points, the places by distance and every
// car's goal time, each crossing interpolated within its step.
#pragma once

#include <cstdint>

namespace ek {

// Owns its arrays through raw pointers that End frees, which is why copying is deleted: two copies
// would free the same memory.
class CTimeKeeper {
public:
    int32_t nSplitNum = 0;
    // Odometer of each split in ascending race order; the last of the nSplitNum entries is the
    // goal.
    float* pSplitOdo = nullptr;
    float* pSplitTime = nullptr;
    float fTimer = 0;
    float* pPlayerSplit = nullptr;
    // Index of the next split the player must cross, so it equals nSplitNum once the goal is
    // passed.
    int32_t nSplitPassed = 0;
    int32_t nNextExtend = 0;
    float fPendingExtend = 0;
    int32_t nCarNum = 0;
    float* pGoalTime = nullptr;
    float* pOdo = nullptr;
    float* pOdoPrev = nullptr;
    // Place by grid index, 0 for the leader.
    int32_t* pPlace = nullptr;

    CTimeKeeper() = default;
    CTimeKeeper(const CTimeKeeper&) = delete;
    CTimeKeeper& operator=(const CTimeKeeper&) = delete;
    ~CTimeKeeper() { End(); }

    void Init(const float* splitOdo, const float* splitTime, int n, int m);
    void End();
    void RegistOdo(int grid, int odo);
    void DriveExtend();
    void DriveGoal();
    void DriveRank();
    void DriveSplit(int playerGrid);
    void DriveTimer(bool run);
    float GetExtendTime();
    float GetLimitTime() const { return nSplitNum > 0 ? pSplitTime[0] : 0; }
    float GetGoalOdo() const { return nSplitNum > 0 ? pSplitOdo[nSplitNum - 1] : 0; }
    bool IsPlayerGoal() const { return nSplitNum > 0 && nSplitPassed >= nSplitNum; }
    static float Sub_GetLineCrossRate(float now, float before, float line);
    void Print() const;

private:
    float CrossTime(int grid, float line) const;
};

}  // namespace ek
