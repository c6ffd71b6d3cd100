/*
 * Checks how a race set-up becomes car numbers and grid places, which set-ups are refused, which
 * grid cars burn out, and the values of the timing and start tables. CIdExc keeps its results in
 * static members, so each Init replaces those of the one before and must be checked before the
 * next call. The burn-out picks draw from the engine's global random state.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/ekCIdExc.h"
#include "engine/ekCRandom.h"
#include "engine/ekSeqTable.h"

namespace {

ek::SConfigPlay Config() {
    ek::SConfigPlay c;
    c.SetDefault();
    return c;
}

}  // namespace

TEST(ekCIdExc, BattleAndTargetSlots) {
    ek::SConfigPlay c = Config();
    // Car numbers 0 to 3 belong to the cabinets and 4 + e to target entry e, so entry 2 becomes
    // car 6. Grid places run without gaps instead: rival 0, own car 1, own target 2, linked target
    // 3.
    c.Friend.nMyPcbId = 2;
    c.Friend.nFriendNum = 1;
    c.Friend.bPcbAry[0] = c.Friend.bPcbAry[2] = 1;
    c.Target.nOwnerPcbAry[2] = 2;  // own slot after two empty entries
    c.Target.nOwnerPcbAry[3] = 0;  // driven by the other cabinet
    ASSERT_TRUE(ek::CIdExc::Init(c.Friend, c.Target));
    EXPECT_EQ(ek::CIdExc::VIdInfoAry[0].eKind, ek::EVId_LxRival);
    EXPECT_EQ(ek::CIdExc::nGridLxRivalAry[0], 0);
    EXPECT_EQ(ek::CIdExc::nPcbIdLxRivalAry[0], 0);
    EXPECT_EQ(ek::CIdExc::VIdInfoAry[1].eKind, ek::EVId_None);
    EXPECT_EQ(ek::CIdExc::VIdInfoAry[2].eKind, ek::EVId_MyCar);
    EXPECT_EQ(ek::CIdExc::nVIdMyCar, 2);
    EXPECT_EQ(ek::CIdExc::nGridMyCar, 1);
    EXPECT_EQ(ek::CIdExc::VIdInfoAry[4].eKind, ek::EVId_None);  // owner 4: empty
    EXPECT_EQ(ek::CIdExc::VIdInfoAry[6].eKind, ek::EVId_Target);
    EXPECT_EQ(ek::CIdExc::nConfigCurTargetAry[0], 2);
    EXPECT_EQ(ek::CIdExc::nGridTargetAry[0], 2);
    EXPECT_EQ(ek::CIdExc::nGridLxTargetAry[0], 3);
    EXPECT_EQ(ek::CIdExc::nLxTargetNum_PerCurAry[0], 1);

    ek::SConfigPlay single = Config();
    single.Friend.bPcbAry[0] = 1;
    // With one player, all seven entries can be driven here, and they fill grid places 1 to 7
    // behind the own car.
    for (int e = 0; e < 7; ++e) single.Target.nOwnerPcbAry[e] = 0;
    ASSERT_TRUE(ek::CIdExc::Init(single.Friend, single.Target));
    EXPECT_EQ(ek::CIdExc::nGridMyCar, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ek::CIdExc::nGridTargetAry[i], i + 1);
}

TEST(ekCIdExc, SetUpsBeyondTheLimitsAreRefused) {
    struct {
        const char* name;
        void (*edit)(ek::SConfigPlay&);
    } cases[] = {
        {"own cabinet not present", [](ek::SConfigPlay& c) { c.Friend.bPcbAry[0] = 0; }},
        {"cabinet above 3", [](ek::SConfigPlay& c) { c.Friend.nMyPcbId = 4; }},
        {"four linked cars",
         [](ek::SConfigPlay& c) {
             c.Friend.bPcbAry[1] = c.Friend.bPcbAry[2] = c.Friend.bPcbAry[3] = 1;
             c.Friend.bPcbAry[0] = 0;
             c.Friend.nMyPcbId = 0;
         }},
        {"nine cars",
         [](ek::SConfigPlay& c) {
             c.Friend.bPcbAry[1] = 1;
             // Three own and four linked targets plus two players make nine cars, one more than
             // the full single race above.
             for (int e = 0; e < 7; ++e) c.Target.nOwnerPcbAry[e] = e < 3 ? 0 : 1;
         }},
        {"five linked targets",
         [](ek::SConfigPlay& c) {
             c.Friend.bPcbAry[1] = c.Friend.bPcbAry[2] = 1;
             // Three players and five targets make only eight cars; what goes over is the number
             // of targets driven by the other cabinets.
             for (int e = 0; e < 5; ++e) c.Target.nOwnerPcbAry[e] = e < 3 ? 1 : 2;
         }},
        {"four own targets in a battle",
         [](ek::SConfigPlay& c) {
             c.Friend.bPcbAry[1] = 1;
             // Only six cars, and the same owner may drive seven targets when alone, so this limit
             // applies because a second cabinet is present.
             for (int e = 0; e < 4; ++e) c.Target.nOwnerPcbAry[e] = 0;
         }},
    };
    for (const auto& k : cases) {
        ek::SConfigPlay c = Config();
        c.Friend.bPcbAry[0] = 1;
        k.edit(c);
        EXPECT_FALSE(ek::CIdExc::Init(c.Friend, c.Target)) << k.name;
        EXPECT_LE(ek::CIdExc::nLxRivalNum, 3) << k.name;
    }
}

TEST(ekCBurnOutGrid, Picks) {
    ek::CBurnOutGrid g;
    const uint32_t before = ek::RandomGlobal;
    g.Prep(0, 0);
    uint32_t x = before;
    // Two picks cost exactly two steps of the shared generator, repeated here in uint32_t so that
    // the product wraps at 32 bits.
    for (int i = 0; i < 2; ++i) x = x * 1664525u + 1013904223u;
    EXPECT_EQ(ek::RandomGlobal, x);
    int set = 0;
    for (int i = 0; i < 8; ++i) {
        set += g.bFlag[i];
        if (g.bFlag[i]) {
            EXPECT_TRUE(i == 6 || i == 5 || i == 2 || i == 1) << i;
        }
    }
    EXPECT_EQ(set, 2);
    g.Prep(1, 1);
    EXPECT_TRUE(g.bFlag[0] && g.bFlag[4]);
    // Flag 4 was set by the call before, so its absence now shows that Prep clears the old picks
    // first.
    g.Prep(1, 3);
    EXPECT_TRUE(g.bFlag[0] && g.bFlag[3] && !g.bFlag[4]);
}

TEST(ekSeqTable, SkillSplitsAndStarts) {
    struct {
        float t;
        // A longer time gives a higher grade, and a time on a boundary belongs to the slower side:
        // 145.9 is grade 1 but 146.0 is grade 2. FLT_MAX, the largest float, still ends in grade
        // 8.
        int grade;
    } skills[] = {{145.9f, 1}, {146.0f, 2}, {163.1f, 7}, {169.1f, 7}, {169.2f, 8}, {FLT_MAX, 8}};
    for (const auto& s : skills) EXPECT_EQ(ek::GetPlayerSkill(GAME_COURSE_CHICAGO, s.t), s.grade) << s.t;
    const ek::SSplitTime single =
        ek::GetSplitTime(GAME_MODE_SINGLE, ek::EStage_London, 0, false, 11158555, 10000);
    EXPECT_EQ(single.nNum, 2);
    EXPECT_EQ(single.fTime[0], 172);
    EXPECT_EQ(single.fOdo[1], 11158555);
    EXPECT_EQ(ek::GetSplitTime(static_cast<enGameMode>(3), ek::EStage_London, 0, false, 1, 0).fTime[0], 999);
    EXPECT_EQ(ek::GetSplitTime(static_cast<enGameMode>(4), ek::EStage_Chicago, 0, false, 1, 0).fTime[0], 999);
    EXPECT_EQ(ek::GetSeqStartOfs_Universal(3).fPX, 5000);
    EXPECT_EQ(ek::GetSeqStartOfs_Universal(5).fOdo, 6240);
    EXPECT_EQ(ek::GetStageDetail(GAME_COURSE_SAN_FRANCISCO).fStartOdo, 100000);
}
