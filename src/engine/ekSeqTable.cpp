/*
 * Answers race set-up and grading queries from constant tables and keeps no state; an out-of-range
 * index is turned into 0 before the table is read.
 */
#include "engine/ekSeqTable.h"

namespace ek {

const SSeqStartOfs vStartOfs_Universal[8] = {{20, -1000, 0},   {40, 2000, 0},    {0, -4000, 0},
                                             {60, 5000, 0},    {6220, -2500, 0}, {6240, 500, 0},
                                             {6200, -5500, 0}, {6260, 3500, 0}};

const SStageDetail StageDetailAry[5] = {{EStage_NONE, 0, 50000, 0, 1000000},
                                        {EStage_Chicago, 1, 10000, 0, 9845000},
                                        {EStage_London, 2, 10000, 0, 11158555},
                                        {EStage_SanFrancisco, 3, 100000, 0, 9189000},
                                        {EStage_NewYork, 4, 10000, 0, 11155760}};

const float fRestTimeAry[9] = {999, 152, 172, 152, 172, 999, 999, 999, 999};

// Each row must rise from left to right, because GetPlayerSkill stops at the first entry above the
// time.
const float fGoalSecLevelAry[5][7] = {{1, 2, 3, 4, 5, 6, 7},
                                      {146.0f, 149.0f, 152.1f, 155.3f, 158.6f, 163.1f, 169.2f},
                                      {165.2f, 168.0f, 170.9f, 174.0f, 177.3f, 181.7f, 187.5f},
                                      {139.8f, 142.8f, 145.9f, 149.1f, 152.6f, 157.2f, 163.5f},
                                      {166.3f, 169.3f, 172.4f, 175.7f, 179.2f, 183.7f, 190.0f}};

namespace {
int Course(int c) { return c < 0 || c > 4 ? 0 : c; }
}  // namespace

SSeqStartOfs GetSeqStartOfs_Universal(int grid) {
    return vStartOfs_Universal[grid < 0 || grid > 7 ? 0 : grid];
}

SStageDetail GetStageDetail(enGameCourseId course) { return StageDetailAry[Course(course)]; }

SSplitTime GetSplitTime(enGameMode mode, EStage stage, int, bool, float goalOdo, float) {
    SSplitTime s{};
    // Entry 0 is the start and carries the time limit, entry 1 the goal; the other seven stay
    // zero.
    s.nNum = 2;
    // The bound is 8, not 4 as in Course, because fRestTimeAry has nine entries.
    const int st = stage < 0 || stage > 8 ? 0 : stage;
    s.fTime[0] = (mode == GAME_MODE_SINGLE || mode == GAME_MODE_BATTLE) ? fRestTimeAry[st] : 999.0f;
    s.fTime[1] = 0;
    s.fOdo[0] = 0;
    s.fOdo[1] = goalOdo;
    return s;
}

int GetPlayerSkill(enGameCourseId course, float seconds) {
    const float* t = fGoalSecLevelAry[Course(course)];
    // On course 1, 150.0 s passes 146.0 and 149.0 and stops at 152.1, giving grade 3. An equal
    // time counts as slower: 146.0 gives 2.
    for (int i = 0; i < 7; ++i)
        if (t[i] > seconds) return i + 1;
    return 8;
}

}  // namespace ek
