// The junction choice across cabinets: every cabinet reports the cars'
// odometers and its player's side of the road; once the leader has passed the
// decision point and every cabinet has said so, all average the same reports
// and take the branch on the leading cabinet's side. Near the goal the race
// seed decides.
#pragma once

#include <cstdint>

#include "engine/ekSLxPacket.h"

namespace ek {

class CAreaProcessorJunction;
class CSlitAdv;

enum EBranchState {
    EBranchState_NONE = 0,
    EBranchState_NotCrossed = 1,
    EBranchState_SelfCrossed = 2,
    EBranchState_WaitAll = 3,
};

class CBranch {
public:
    static inline int32_t eState = EBranchState_NotCrossed;
    static inline int32_t nBattleRandom = 0;
    static inline bool bAutoDecided = false;

    // What the choice reads of the race; set by the step driver before Exec.
    static inline CAreaProcessorJunction* pJunction = nullptr;
    static inline const CSlitAdv* pPlayerSlit = nullptr;
    static inline float fGoalOdo = 0;
    static inline float fAutoDecidedOdo = -1;  // the decision odo the seed last decided

    static void Init(int seed);
    static void Exec();
    static void End() {}
    static bool CheckOtherPcb_SelfCross();
    static bool CheckOtherPcb_WaitAllPcbCrossed();
    static void GetAverage(SLxPacketBranch* b);
    static const char* Name_FromState(int state);
    static void PrintStatus();
};

}  // namespace ek
