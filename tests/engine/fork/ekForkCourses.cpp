// A course set for the tests, in place of the cities (same symbols): course 1
// is a junction network with a fork 1 km after the start and one 245 m before
// the goal, course 2 a free-run network over the same roads. The branches of a
// fork share one straight line, so a car's way shows in its area ids only; the
// run-outs after the second fork lead back to the approach far behind the goal,
// a joint no race reaches.
#include "engine/AreaFixture.h"
#include "engine/area/ekStageData.h"

namespace ek {
namespace {

using nsAreaFixture::Link;
using nsAreaFixture::stArea;

// Millimetres along the one line, from the start of area 1.
constexpr float kEarly = 1500000, kLate = 9000000, kRunOut = 9700000;

stArea s_approach{8, -500000, 0, 0, 500000, 10};
stArea s_start{1, 0, 0, 0, kEarly, 30};
stArea s_freeStart{2, 0, 0, 0, kEarly, 30};
stArea s_earlyL{3, kEarly, 0, 0, kLate - kEarly, 150};
stArea s_earlyR{4, kEarly, 0, 0, kLate - kEarly, 150};
stArea s_late{5, kLate, 0, 0, kRunOut - kLate, 14};
stArea s_lateL{6, kRunOut, 0, 0, 6000000, 120};
stArea s_lateR{7, kRunOut, 0, 0, 6000000, 120};

struct stWire {
    stWire() {
        Link(s_approach, 0, s_start, 0);
        s_freeStart.a.pPrev[0] = &s_approach.a;
        for (stArea* fork : {&s_start, &s_freeStart}) {
            fork->a.pNext[0] = &s_earlyL.a;
            fork->a.pNext[1] = &s_earlyR.a;
        }
        s_earlyL.a.pPrev[0] = s_earlyR.a.pPrev[0] = &s_start.a;
        Link(s_earlyL, 0, s_late, 0);
        Link(s_earlyR, 0, s_late, 1);
        Link(s_late, 0, s_lateL, 0);
        Link(s_late, 1, s_lateR, 0);
        s_lateL.a.pNext[0] = s_lateR.a.pNext[0] = &s_approach.a;
        // Decision points: 1000 m and 9600 m from the start; a car near the
        // centre is right of both thresholds.
        s_start.a.fDecideAZ = 1000000, s_start.a.fDecidePrepAZ = 900000;
        s_late.a.fDecideAZ = 600000, s_late.a.fDecidePrepAZ = 500000;
        s_start.a.fBranchThreshold = s_late.a.fBranchThreshold = -0.9f;
        const char* names[] = {"Approach",   "ForkStart", "FreeStart", "EarlyLeft",
                               "EarlyRight", "LateFork",  "LateLeft",  "LateRight"};
        stArea* all[] = {&s_approach, &s_start, &s_freeStart, &s_earlyL,
                         &s_earlyR,   &s_late,  &s_lateL,     &s_lateR};
        for (int i = 0; i < 8; ++i) {
            for (auto& m : all[i]->sec) m.fHeight = 0, m.fSlope = 0;  // flat, so the joints are level
            all[i]->Finish();
            all[i]->a.pName = names[i];
        }
    }
} s_wire;

SAreaData* const Fork_Ary[] = {&s_start.a, nullptr};
SAreaData* const Free_Ary[] = {&s_freeStart.a, nullptr};
SAreaData* const NONE_Ary[] = {nullptr};

}  // namespace

const SStageEntry StageAry[EStage_TERMINAL] = {
    {"NONE", NONE_Ary, 0, 0},
    {"Fork", Fork_Ary, GAME_COURSE_CHICAGO, EJctOperation_Junction},
    {"FreeRun", Free_Ary, GAME_COURSE_LONDON, EJctOperation_FreeRun},
    {"RESERVED", NONE_Ary, 0, 0},
    {"RESERVED", NONE_Ary, 0, 0},
    {"RESERVED01", NONE_Ary, 0, 0},
    {"RESERVED02", NONE_Ary, 0, 0},
    {"RESERVED03", NONE_Ary, 0, 0},
    {"TEST", NONE_Ary, 0, 0},
};

SAreaData* const pAreaAry[9] = {nullptr,   &s_start.a, &s_freeStart.a, &s_earlyL.a,  &s_earlyR.a,
                                &s_late.a, &s_lateL.a, &s_lateR.a,     &s_approach.a};

const char* const CourseNameAry[9] = {"NONE",       "Fork",       "FreeRun",    "NONE", "NONE",
                                      "RESERVED01", "RESERVED02", "RESERVED03", "Test"};

}  // namespace ek
