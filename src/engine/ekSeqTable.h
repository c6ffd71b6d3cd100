// Fixed race tables: start offsets per grid place, the course details, the
// split points and time limit of a race, and the skill grade of a goal time.
#pragma once

#include <cstdint>

#include "engine/area/ekStageData.h"
#include "game/GameEnum.h"

namespace ek {

struct SSeqStartOfs {
    float fOdo;    // along the course from the start odometer, mm
    float fPX;     // lateral offset, mm
    float fSpeed;  // every start is a standing start
};

struct SStageDetail {
    int32_t eStage;
    int32_t nArea;
    float fStartOdo;
    float fStartPX;
    float fGoalOdo;
};

struct SSplitTime {
    int32_t nNum;
    float fTime[9];
    float fOdo[9];
};

extern const SSeqStartOfs vStartOfs_Universal[8];
extern const SStageDetail StageDetailAry[5];
extern const float fRestTimeAry[9];
extern const float fGoalSecLevelAry[5][7];

// Grids outside 0..7 and courses outside 0..4 read the first row.
SSeqStartOfs GetSeqStartOfs_Universal(int grid);
SStageDetail GetStageDetail(enGameCourseId course);
SSplitTime GetSplitTime(enGameMode mode, EStage stage, int, bool, float goalOdo, float startOdo);
int GetPlayerSkill(enGameCourseId course, float seconds);

}  // namespace ek
