// The lookups over the course set's stage, area and course-name tables.
#include "engine/area/ekStageData.h"

#include <cstring>

namespace ek {

const char* Course_To_CourseName(int course) {
    return (course >= 0 && course <= 8) ? CourseNameAry[course] : nullptr;
}

// Area lists end with a null pointer, which stops the sum; an empty list has length 0.
float GetStageLength(int stage) {
    if (stage < 0 || stage >= EStage_TERMINAL) return 0;
    float sum = 0;
    for (SAreaData* const* a = StageAry[stage].pAreaAry; *a; ++a) sum += (*a)->fLength;
    return sum;
}

// An unknown name gives 0, the same as a match on row 0.
int Stage_FromStageName(const char* name) {
    if (!name) return 0;
    for (int i = 0; i < EStage_TERMINAL; ++i)
        if (std::strcmp(StageAry[i].pName, name) == 0) return i;
    return 0;
}

const char* StageName_FromStage(int stage) {
    return (stage >= 1 && stage < EStage_TERMINAL) ? StageAry[stage].pName : nullptr;
}

// Returns the area's id rather than 1. An areaId of 0 asks for the stage's first area, and stages
// that are neither loop nor straight always give 0.
int AreaIsInStage(int stage, int areaId) {
    if (stage < 1 || stage >= EStage_TERMINAL) return 0;
    const SStageEntry& s = StageAry[stage];
    if (s.eJctOperation != EJctOperation_Loop && s.eJctOperation != EJctOperation_Straight) return 0;
    if (areaId == 0) return s.pAreaAry[0] ? s.pAreaAry[0]->eAreaId : 0;
    for (SAreaData* const* a = s.pAreaAry; *a; ++a)
        if ((*a)->eAreaId == areaId) return areaId;
    return 0;
}

int AreaId_FromAreaName(const char* name) {
    if (!name) return 0;
    // Starts at 1 because 0 means not found; ids without an area have a null entry and are
    // skipped.
    for (int i = 1; i <= 8; ++i)
        if (pAreaAry[i] && std::strcmp(pAreaAry[i]->pName, name) == 0) return i;
    return 0;
}

const char* AreaName_FromAreaId(int areaId) {
    return (areaId >= 1 && areaId <= 8 && pAreaAry[areaId]) ? pAreaAry[areaId]->pName : nullptr;
}

}  // namespace ek
