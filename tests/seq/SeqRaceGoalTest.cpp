// The single race fiber driven to the goal on the real engine: the test is
// the frame loop, and the engine's auto-pilot drives the car through the
// input hub (a fake joypad), as a player at the wheel would. Checked: the
// finish camera's frame counts at 30 fps, the stars of a goal without a
// finish path (the engine has no result yet then), and a kill in each phase
// ending the race exactly once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "draw/DrawManager.h"
#include "seq/RaceDriveFixture.h"

namespace {

using SeqRaceGoalTest = nsTest::clRaceDriveTest;
using nsTest::stSeen;

TEST_F(SeqRaceGoalTest, GoalAtThirtyFramesASecondRunsTheFinishPathToItsEnd) {
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        nsAudio::nsSNDCallLog::Clear();
        m_pad.Restart();
        StartGame(course);
        clFiber* race = CreateSeqRaceSingle();
        ASSERT_NE(race, nullptr);
        ASSERT_FALSE(m_game->m_initStatus.bError);
        const stSeen seen = RunRace(race);
        ASSERT_TRUE(race->IsKilled()) << "the race ended within " << seen.frames << " frames";
        ASSERT_GE(seen.goalFrame, 0) << "the auto-pilot reached the goal";
        EXPECT_FALSE(m_game->m_timeUp);
        EXPECT_TRUE(m_game->m_raceFinished);
        // A 600-record path at 30 fps: L = 298, the fade 40 frames before it, the
        // end 10 frames before it, and the race ends on the 289th finish frame.
        EXPECT_EQ(seen.fadeStartFrame, 258);
        EXPECT_EQ(seen.endFrame, 288);
        EXPECT_EQ(seen.finishFrames, 289);
        // The start signal once, the goal's music dip once, the engine ended once.
        using nsAudio::nsSNDCallLog::Count;
        EXPECT_EQ(Count("SNDOneshotPlay(35)"), 1);
        EXPECT_EQ(Count("SNDOneshotPlay(36)"), 1);
        EXPECT_EQ(Count("SNDStreamFade(500,0.85)"), 1);
        EXPECT_EQ(Count("SNDOneshotPlay(238)"), 0) << "no time-up call";
        EXPECT_EQ(Count("SNDEngineRelease(0)"), 1);
        // Stars from this race's place, within their ranges.
        const int place = m_game->m_playResult.nPlace;
        EXPECT_GE(place, 0);
        EXPECT_LE(place, 7);
        EXPECT_EQ(static_cast<int>(m_game->m_starsGained), clGame::GetRankStar(place, false));
        // The last after-race screen run, the nitro information, left its join state.
        EXPECT_EQ(static_cast<int>(m_game->m_scene), 24);
        EXPECT_EQ(LiveFibers(), 0);
    }
}

// A car left standing runs into the time-up: the voice once, then the hold of
// 2.5 s at 0.016 a frame (157 frames at any frame rate) after the frame that
// stops waiting for the time-up state, and one star.
TEST_F(SeqRaceGoalTest, TimeUpHoldsForItsFramesThenEndsWithOneStar) {
    clDrawManager draw;
    StartGame(2);
    m_drive = false;
    clFiber* race = CreateSeqRaceSingle();
    ASSERT_NE(race, nullptr);
    int timeUpFrames = 0;
    // The race halves the fog colour; the after-race screens, drawn while the
    // race scene still exists, must not inherit it.
    int halfFogRacing = 0, halfFogAfter = 0, afterFrames = 0;
    bool raced = false;
    const stSeen seen = RunRace(
        race, [](const stSeen&, int) { return false; },
        [&] {
            const bool racing = static_cast<int>(m_game->m_scene) == 22;
            if (racing && m_game->m_playState.eState == ek::EPlayState_TimeUp) ++timeUpFrames;
            raced |= racing;
            const clDrawManager* dm = clDrawManager::getInstance();
            const bool half = dm && dm->fogHalfColor;
            if (racing) halfFogRacing += half;
            if (raced && !racing) ++afterFrames, halfFogAfter += half;
        });
    EXPECT_GT(halfFogRacing, 0);
    EXPECT_GT(afterFrames, 0);
    EXPECT_EQ(halfFogAfter, 0);
    ASSERT_TRUE(race->IsKilled()) << seen.frames;
    EXPECT_LT(seen.goalFrame, 0);
    EXPECT_TRUE(m_game->m_timeUp);
    // The frame that sets the hold and the one that ends the wait, then the
    // hold's frames, the last of which ends the race (scene 23 by then).
    EXPECT_EQ(timeUpFrames - 2 + 1, 157);
    // The time-up voice once from the race (not every hold frame) and once
    // from the console's own time-up.
    EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(238)"), 2);
    EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDEngineRelease(0)"), 1);
    EXPECT_EQ(static_cast<int>(m_game->m_starsGained), 1);
}

// Without a finish path the race ends in the first frame in Goal, before the
// engine has a result: the stars must not come from the place ClearAll left
// (first, ten stars); with no result of this race and no time-up it pays none.
TEST_F(SeqRaceGoalTest, GoalWithoutAFinishPathPaysNoStalePlace) {
    for (const char* f : clSeqRaceSingleThread::FINISH_CAMERA_FILE) std::remove(f);
    StartGame(1);
    m_game->m_playResult.nPlace = 0;  // what an earlier race or ClearAll leaves
    clFiber* race = CreateSeqRaceSingle();
    ASSERT_NE(race, nullptr);
    const stSeen seen = RunRace(race);
    ASSERT_TRUE(race->IsKilled());
    ASSERT_GE(seen.goalFrame, 0);
    EXPECT_EQ(seen.pathRecords, 0);
    EXPECT_EQ(seen.finishFrames, 0) << "no camera frames without a path";
    const int gained = m_game->m_starsGained;
    EXPECT_NE(gained, clGame::GetRankStar(0, false)) << "the stale first place was paid";
    EXPECT_FALSE(m_game->m_timeUp);
    EXPECT_EQ(gained, 0);
}

// Killed from outside in each phase: the race ends once (the engine's end
// releases its engine sound once), the race-over scene is set and every
// after-race screen leaves its slot.
TEST_F(SeqRaceGoalTest, KilledInEachPhaseEndsTheRaceOnce) {
    const struct {
        const char* phase;
        bool (*kill)(const stSeen&, int state);
    } cases[] = {
        {"count-down", [](const stSeen& s, int) { return s.frames == 20; }},
        {"run", [](const stSeen&, int state) { return state == ek::EPlayState_Run; }},
        {"finish camera", [](const stSeen& s, int) { return s.finishFrames == 100; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        nsAudio::nsSNDCallLog::Clear();
        m_pad.Restart();
        StartGame(1);
        clFiber* race = CreateSeqRaceSingle();
        ASSERT_NE(race, nullptr);
        const stSeen seen = RunRace(race, c.kill);
        ASSERT_TRUE(race->IsKilled()) << seen.frames;
        EXPECT_FALSE(m_game->m_raceActive);
        EXPECT_EQ(static_cast<int>(m_game->m_scene), 23);
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDEngineRelease(0)"), 1);
        EXPECT_EQ(LiveFibers(), 0);
        EXPECT_TRUE(seen.sawCountDown);
        if (std::string(c.phase) == "count-down") {
            EXPECT_FALSE(seen.sawRun);
            EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(36)"), 0) << "never started";
        } else {
            EXPECT_TRUE(seen.sawRun);
        }
    }
}

}  // namespace
