/*
 * Checks how clGhost fills its block of opponents, seven slots for a single race and six for a
 * battle, from registered players, guests, this cabinet's last players and the defaults. Most
 * tests set up the store, the game state and the humans, run OptionSingle or OptionBattle and read
 * the slots through GetExtract. One test calls the setup steps and a single pick itself, to see
 * the window of that pick alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Config.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostChoiceSupport.h"

namespace {

using T = clGhostId;

class GhostOptionTest : public nsGhostTest::clChoiceTest {};

TEST_F(GhostOptionTest, WithoutAPinPlayerTheFillAsksTheLeastCoveredLevels) {
    DefaultRuns();
    // Asking 8, 6, 4 and 2 puts each of the eight levels on or next to an asked one; 1, 7 and 5
    // follow, and 3 is left out. The second row ends with 3 because that is the stored player's
    // level.
    struct Case {
        const char* what;
        bool nearest, raced;
        std::vector<int> skills;
        enGhostDB last;
    } cases[] = {
        {"no nearest player: level 5 last", false, false, {8, 6, 4, 2, 1, 7, 5}, GHOST_DB_DEFAULT},
        {"a nearest player of any level last", true, false, {8, 6, 4, 2, 1, 7, 3}, GHOST_DB_NEAREST_PIN},
        {"course raced: no nearest players", true, true, {8, 6, 4, 2, 1, 7, 5}, GHOST_DB_DEFAULT},
    };
    for (const Case& c : cases) {
        // Emptying the store keeps the player of one row from being a candidate in the next.
        db.clear();
        SetUp();
        if (c.nearest) LastPlay(Pin(40, 3).GetId(), true);
        // The nearest player is still stored in the third row; the raced flag alone brings back
        // the defaults.
        game.m_courseRaced[kCourse - 1] = c.raced;
        ghost.OptionSingle();
        EXPECT_EQ(Skills(), c.skills) << c.what;
        EXPECT_EQ(ghost.GetExtract(6)->m_db, c.last) << c.what;
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(ghost.GetExtract(k)->m_db, GHOST_DB_DEFAULT) << c.what;
            EXPECT_EQ(ghost.GetExtract(k)->m_type, GHOST_TYPE_DEFAULT) << c.what;
            EXPECT_EQ(ghost.GetExtract(k)->m_pcb, 0) << c.what;
        }
    }
}

TEST_F(GhostOptionTest, AVipNearTheHumanClearsTheLevelAndTheGuardTakesTheNeighbourWeight) {
    DefaultRuns();
    stGhostPinPlayerData& human = Pin(1, 8);
    const T vip = Pin(2, 7).GetId();
    const T mate = Pin(3, 2).GetId();
    // The human's course mates: the VIP (also this cabinet's last player) and a mate.
    human.m_course_mate[kCourse - 1][0].m_id = vip;
    human.m_course_mate[kCourse - 1][0].m_count = 2;
    human.m_course_mate[kCourse - 1][1].m_id = mate;
    human.m_course_mate[kCourse - 1][1].m_count = 1;
    human.m_course_mate[kCourse - 1][2].m_id = human.GetId();  // itself: a duplicate, never written
    human.m_course_mate[kCourse - 1][2].m_count = 1;
    LastPlay(vip, true);
    PinPlayer(human.GetId());
    ghost.OptionSingle();

    const stGhostExtract& first = *ghost.GetExtract(0);
    EXPECT_EQ(first.m_id, vip);
    EXPECT_EQ(first.m_type, GHOST_TYPE_VIP);
    EXPECT_EQ(first.m_db, GHOST_DB_PIN);
    // The human at 8 and the VIP at 7: level 8's neighbourhood holds two, so no mate pick there.
    EXPECT_FALSE(ghost.GetOptionSkill(8).m_norm);
    // Level 9 is a guard beyond the eight real ones: it counts no players, yet carries a weight
    // taken from its neighbour.
    EXPECT_FLOAT_EQ(ghost.GetOptionSkill(9).m_weight, 0.499f);
    EXPECT_EQ(ghost.GetOptionSkill(9).m_count, 0);
    EXPECT_EQ(ghost.GetExtractSize(), 7);
    // The mate at level 2 is far from both other players and must be picked, but for one slot
    // only; the inner loop checks the same uniqueness for each id in the block.
    int mates = 0;
    for (int k = 0; k < 7; ++k) {
        EXPECT_NE(ghost.GetExtract(k)->m_id, human.GetId()) << k;
        if (ghost.GetExtract(k)->m_id == mate) ++mates;
        for (int j = k + 1; j < 7; ++j) EXPECT_NE(ghost.GetExtract(k)->m_id, ghost.GetExtract(j)->m_id);
    }
    EXPECT_EQ(mates, 1);
}

TEST_F(GhostOptionTest, AtMostOneDefaultPlayerPerLevelComesFromTheFill) {
    DefaultRuns();
    ghost.OptionSingle();
    std::vector<int> s = Skills();
    // Sorting puts equal levels side by side. The test stores no other players, so the seven picks
    // come from the defaults and must name seven different levels.
    std::sort(s.begin(), s.end());
    EXPECT_EQ(std::adjacent_find(s.begin(), s.end()), s.end());
}

TEST_F(GhostOptionTest, ABattleFillsItsShareAroundBothHumans) {
    DefaultRuns();
    stGhostPinPlayerData& a = Pin(1, 3);
    const stGhostPinPlayerData b = Pin(2, 4);
    // A VIP at the first human's level: were the norms still set, the VIP pass would take it first.
    const T vip = Pin(3, 3).GetId();
    a.m_course_mate[kCourse - 1][0].m_id = vip;
    a.m_course_mate[kCourse - 1][0].m_count = 1;
    LastPlay(vip, true);
    game.m_battlePcbBits = 0x3;
    for (int i = 0; i < 2; ++i) {
        int8_t pin[12];
        for (int d = 0; d < 12; ++d) pin[d] = int8_t((i ? b : a).m_pin[d]);
        clGame::SetStGamePlayerPinCode(&game.m_player[i], pin);
    }
    ghost.OptionBattle();
    EXPECT_TRUE(ghost.GetOptionPlayer(0).m_used);
    EXPECT_TRUE(ghost.GetOptionPlayer(1).m_used);
    // Two humans at neighbouring levels: both norms are cleared before any pick.
    EXPECT_EQ(ghost.GetOptionNorm(), 0);
    EXPECT_EQ(ghost.GetExtractSize(), 6);
    // Of the eight levels, 8 lies farthest from the humans at 3 and 4, so a first slot of 8 comes
    // from the fill; a VIP pick would have put level 3 there.
    EXPECT_EQ(ghost.GetExtract(0)->m_skill, 8);
    EXPECT_NE(ghost.GetExtract(0)->m_id, vip);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NE(ghost.GetExtract(k)->m_id, a.GetId());
        EXPECT_NE(ghost.GetExtract(k)->m_id, b.GetId());
    }
}

TEST_F(GhostOptionTest, TheSameSeedCursorAndStoreGiveTheSameBlock) {
    DefaultRuns();
    // n % 8 + 1 spreads the players over levels 1 to 8; player 10, for example, gets 3.
    for (int n = 10; n < 40; ++n) Pin(n, n % 8 + 1);
    for (int n = 50; n < 70; ++n) Guest(n, n % 8 + 1);
    for (bool battle : {false, true}) {
        game.m_battlePcbBits = battle ? 0x5 : 0;
        std::string blocks[2];
        for (std::string& b : blocks) {
            // Seed and cursor are both set again before each run; with one left as the first run
            // moved it, the blocks could differ.
            ghost.SetRandom(2024);
            ghost.SetDefaultFacePoint(5);
            battle ? ghost.OptionBattle() : ghost.OptionSingle();
            b = Block();
        }
        EXPECT_EQ(blocks[0], blocks[1]) << battle;
        EXPECT_EQ(ghost.GetExtractSize(), battle ? 6 : 7);
    }
}

// A broad pick around level s takes a candidate one grade either side of s,
// not two, from each of the three pools: a course mate of the human, this
// cabinet's last player (nearest), and one that is both (VIP).
TEST_F(GhostOptionTest, TheBroadWindowTakesOneGradeEitherSide) {
    struct stPool {
        const char* name;
        bool mate, nearest;
        bool (clGhost::*pick)(char);
    };
    const stPool pools[] = {{"mate", true, false, &clGhost::GetOptionMateSkillBroadArea},
                            {"nearest", false, true, &clGhost::GetOptionNearestSkillBroadArea},
                            {"VIP", true, true, &clGhost::GetOptionVipSkillBroadArea}};
    const int candidate = 5;
    const struct {
        int s;
        bool taken;
    } asks[] = {{candidate + 1, true}, {candidate, true}, {candidate - 1, true}, {candidate - 2, false}};
    for (const stPool& pool : pools) {
        for (const auto& ask : asks) {
            SCOPED_TRACE(std::string(pool.name) + " at level " + std::to_string(candidate) + ", asked for " +
                         std::to_string(ask.s));
            db.clear();
            SetUp();
            DefaultRuns();
            stGhostPinPlayerData& human = Pin(1, 8);
            const T id = Pin(2, candidate).GetId();
            // The two flags decide the pool: a course mate entry, a last play, or both for the
            // VIP.
            if (pool.mate) {
                human.m_course_mate[kCourse - 1][0].m_id = id;
                human.m_course_mate[kCourse - 1][0].m_count = 1;
            }
            if (pool.nearest) LastPlay(id, true);
            PinPlayer(human.GetId());
            game.m_battlePcbBits = 1;
            // The steps are called one by one and stop before any pick, so slot 0 can hold only
            // what the one pick under test writes.
            for (int k = 0; k < 7; ++k) ghost.ExtractClear(k);
            ghost.InitOptionAll();
            ghost.LoadOptionNearest();
            ghost.ExtractSetPlayerPin();
            ghost.LoadOptionPlayer();
            ghost.LoadOptionMate();
            EXPECT_EQ((ghost.*pool.pick)(static_cast<char>(ask.s)), ask.taken);
            if (ask.taken) {
                EXPECT_EQ(ghost.GetExtract(0)->m_id, id);
            } else {
                EXPECT_TRUE(ghost.GetExtract(0)->IsFree());
            }
        }
    }
}

TEST_F(GhostOptionTest, RecordsThatCannotRaceAreNeverChosen) {
    DefaultRuns();
    clConfig config;
    config.USE_CAMERA_DEVICE = false;
    // Each of the first three players fails for a reason of its own: no active photo, no run file,
    // and a car number that is not accepted.
    stGhostPinPlayerData& noPhoto = Pin(1, 4);
    noPhoto.m_photo.m_active = 0;
    Pin(2, 5, 0, false);  // no run file
    Stored(Pin(3, 6).GetId()).m_history.m_car = int8_t(9);
    Pin(4, 7);  // no photo file: only refused while the camera is in use
    // The camera setting decides about player 4 alone: in use, all seven slots go to defaults;
    // switched off, player 4 is the one registered player chosen, exactly once.
    config.USE_CAMERA_DEVICE = true;
    ghost.OptionSingle();
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ghost.GetExtract(k)->m_db, GHOST_DB_DEFAULT) << k;
    config.USE_CAMERA_DEVICE = false;
    ghost.OptionSingle();
    int pins = 0;
    for (int k = 0; k < 7; ++k)
        if (ghost.GetExtract(k)->m_db == GHOST_DB_PIN) {
            EXPECT_EQ(ghost.GetExtract(k)->m_id, T(T::PPL, 4, 1));
            ++pins;
        }
    EXPECT_EQ(pins, 1);
}

}  // namespace
