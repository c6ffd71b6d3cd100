#include "engine/area/ekStageData.h"

#include <cstring>

namespace ek {

SAreaData* const Loop_Chicago[] = {&Area_Chicago, nullptr};
SAreaData* const Loop_London[] = {&Area_London, nullptr};
SAreaData* const Loop_SanFrancisco[] = {&Area_SanFrancisco, nullptr};
SAreaData* const Loop_NewYork[] = {&Area_NewYork, nullptr};

namespace {
SAreaData* const Chicago_Ary[] = {&Area_Chicago, nullptr};
SAreaData* const London_Ary[] = {&Area_London, nullptr};
SAreaData* const SanFrancisco_Ary[] = {&Area_SanFrancisco, nullptr};
SAreaData* const NewYork_Ary[] = {&Area_NewYork, nullptr};
SAreaData* const NONE_Ary[] = {nullptr};
}  // namespace

const SStageEntry StageAry[EStage_TERMINAL] = {
    {"NONE", NONE_Ary, 0, 0},
    {"Chicago", Chicago_Ary, GAME_COURSE_CHICAGO, EJctOperation_Loop},
    {"London", London_Ary, GAME_COURSE_LONDON, EJctOperation_Loop},
    {"SanFrancisco", SanFrancisco_Ary, GAME_COURSE_SAN_FRANCISCO, EJctOperation_Loop},
    {"NewYork", NewYork_Ary, GAME_COURSE_NEW_YORK, EJctOperation_Loop},
    {"RESERVED01", NONE_Ary, 0, 0},
    {"RESERVED02", NONE_Ary, 0, 0},
    {"RESERVED03", NONE_Ary, 0, 0},
    {"TEST", NONE_Ary, 0, 0},
};

SAreaData* const pAreaAry[9] = {nullptr,       &Area_Chicago, &Area_London, &Area_SanFrancisco,
                                &Area_NewYork, nullptr,       nullptr,      nullptr,
                                nullptr};

const char* const CourseNameAry[9] = {"NONE",       "Chicago",    "London",     "SanFrancisco", "NewYork",
                                      "RESERVED01", "RESERVED02", "RESERVED03", "Test"};

const char* Course_To_CourseName(int course) {
    return (course >= 0 && course <= 8) ? CourseNameAry[course] : nullptr;
}

float GetStageLength(int stage) {
    if (stage < 0 || stage >= EStage_TERMINAL) return 0;
    float sum = 0;
    for (SAreaData* const* a = StageAry[stage].pAreaAry; *a; ++a) sum += (*a)->fLength;
    return sum;
}

int Stage_FromStageName(const char* name) {
    if (!name) return 0;
    for (int i = 0; i < EStage_TERMINAL; ++i)
        if (std::strcmp(StageAry[i].pName, name) == 0) return i;
    return 0;
}

const char* StageName_FromStage(int stage) {
    return (stage >= 1 && stage < EStage_TERMINAL) ? StageAry[stage].pName : nullptr;
}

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
    for (int i = 1; i <= 4; ++i)
        if (std::strcmp(pAreaAry[i]->pName, name) == 0) return i;
    return 0;
}

const char* AreaName_FromAreaId(int areaId) {
    return (areaId >= 1 && areaId <= 8 && pAreaAry[areaId]) ? pAreaAry[areaId]->pName : nullptr;
}

}  // namespace ek
