// The city course set: the four loop stages and the area and course-name
// tables over the generated city areas.
#include "engine/area/ekStageData.h"

namespace ek {

// The closing null is where CAreaProcessorLoop::Init stops counting. With one area, the step past
// index 0 wraps back to the same area.
SAreaData* const Loop_Chicago[] = {&Area_Chicago, nullptr};
SAreaData* const Loop_London[] = {&Area_London, nullptr};
SAreaData* const Loop_SanFrancisco[] = {&Area_SanFrancisco, nullptr};
SAreaData* const Loop_NewYork[] = {&Area_NewYork, nullptr};

namespace {
SAreaData* const Chicago_Ary[] = {&Area_Chicago, nullptr};
SAreaData* const London_Ary[] = {&Area_London, nullptr};
SAreaData* const SanFrancisco_Ary[] = {&Area_SanFrancisco, nullptr};
SAreaData* const NewYork_Ary[] = {&Area_NewYork, nullptr};
// Holds the terminator alone, so a stage without areas still has a list that can be walked and
// counts as 0 areas.
SAreaData* const NONE_Ary[] = {nullptr};
}  // namespace

// Rows are matched to EStage by position alone.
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

// Positions follow EAreaId, so London, id 2, is in slot 2. Init_AllArea walks this table: an area
// left out would not get its row counts there.
SAreaData* const pAreaAry[9] = {nullptr,       &Area_Chicago, &Area_London, &Area_SanFrancisco,
                                &Area_NewYork, nullptr,       nullptr,      nullptr,
                                nullptr};

const char* const CourseNameAry[9] = {"NONE",       "Chicago",    "London",     "SanFrancisco", "NewYork",
                                      "RESERVED01", "RESERVED02", "RESERVED03", "Test"};

}  // namespace ek
