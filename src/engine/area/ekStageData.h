// Stages: which areas make up a course and how the area walker moves through
// them; the course and area name lookups.
#pragma once

#include "engine/ekCArea.h"
#include "game/GameEnum.h"

namespace ek {

// The values index StageAry, and EStage_TERMINAL (9) is its row count. A new stage goes before it
// and needs its row at the same position in the table, or later stages pick up the wrong row.
enum EStage {
    EStage_NONE = 0,
    EStage_Chicago,
    EStage_London,
    EStage_SanFrancisco,
    EStage_NewYork,
    EStage_RESERVED01,
    EStage_RESERVED02,
    EStage_RESERVED03,
    EStage_TEST,
    EStage_TERMINAL
};

// Zero has no name here, yet rows without a course store 0, so a reader of eJctOperation must
// expect it.
enum EJctOperation {
    EJctOperation_Loop = 1,
    EJctOperation_Straight = 2,
    EJctOperation_Junction = 3,
    EJctOperation_FreeRun = 4,
    EJctOperation_UniDirectionalLeft = 5,
    EJctOperation_UniDirectionalRight = 6
};

struct SStageEntry {
    const char* pName;
    SAreaData* const* pAreaAry;  // null-terminated
    int32_t eCourse;             // enGameCourseId
    int32_t eJctOperation;
};

extern const SStageEntry StageAry[EStage_TERMINAL];
extern SAreaData* const Loop_Chicago[];
extern SAreaData* const Loop_London[];
extern SAreaData* const Loop_SanFrancisco[];
extern SAreaData* const Loop_NewYork[];
// Has null slots, so test an entry before use.
extern SAreaData* const pAreaAry[9];
extern const char* const CourseNameAry[9];

const char* Course_To_CourseName(int course);
float GetStageLength(int stage);
int Stage_FromStageName(const char* name);
const char* StageName_FromStage(int stage);
int AreaIsInStage(int stage, int areaId);
int AreaId_FromAreaName(const char* name);
const char* AreaName_FromAreaId(int areaId);

}  // namespace ek
