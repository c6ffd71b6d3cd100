// Whole races through the console on the real engine with the seven default
// players (London, two laps; Chicago, one), the sound calls as the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <boost/filesystem.hpp>

#include "game/ghost/Ghost.h"
#include "gamerun/GameRun.h"
#include "mkdata/DefaultTrail.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/RaceConsole.h"
#include "support/DataTree.h"

namespace {

class WholeRaceTest : public nsTest::clConsoleTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        clConsoleTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTreeOf(nsMkdata::kDefaultTrailWriter, m_dir.path(), error)) << error;
        for (const char* d : {"save0/tmp", "save1/tmp"}) boost::filesystem::create_directories(d);
        m_ghost.reset(new clGhost);
    }
    void TearDown() override {
        m_ghost.reset();
        clConsoleTest::TearDown();
    }

    struct stRace {
        bool goal = false, timeUp = false, placed = false;
        int feetFrom = -1;  // frame the feet countdown started
        float feetAt = 0;   // metres left then
        int frames = 0;
        int running = -1;  // first frame of the play state Run
    };
    // The race fiber's calls of the console at the play state's changes.
    stRace RunRace(int course, bool caution) {
        stRace r;
        m_game->ClearAll(GAME_MODE_SINGLE, enGameCourseId(course));
        m_game->m_pcbId = 0;
        m_game->m_configPlay.MyCar.nNitroSwitch = 3;
        EXPECT_TRUE(nsGameRun::FillDefaultSlots(course, 3));
        nsGameRun::stResult res;
        if (!nsGameRun::Begin(res)) {
            ADD_FAILURE() << res.trace;
            return r;
        }
        for (int i = 0; i < clGame::kPlayerNum; ++i)
            m_game->m_player[i].m_carEntered = clGame::GetStGamePlayer(&m_game->m_player[i]) != 0;
        clRaceConsole console;
        if (!caution) console.nitroCautionFeet = 0;  // the banner then comes first
        // The intro starts as the race fiber starts it: when the engine's count
        // first reads 8.083333 s or less.
        bool ready = false;
        int after = 0;
        for (int f = 1; f < 60 * 240 && after < 300; ++f) {
            nsGameRun::Frame(f, 260);
            if (!ready && m_game->m_info2DPlay.fCountDown <= 8.083333f) {
                ready = true;
                console.StartReadySet();
            }
            const int state = m_game->m_playState.eState;
            if (state == ek::EPlayState_Run && r.running < 0) r.running = f;
            if (state == ek::EPlayState_Goal && !r.goal) {
                r.goal = true;
                console.SetGoal();
            }
            if (r.goal && !r.placed && m_game->UpdateResult()) r.placed = true, console.SetGoalResultPosition();
            if (state == ek::EPlayState_TimeUp && !r.timeUp) {
                r.timeUp = true;
                console.SetTimeUp();
            }
            Frame(console);
            if (console.feetCountdown && r.feetFrom < 0) r.feetFrom = f, r.feetAt = m_game->m_info2DPlay.fMyDistance;
            if (r.goal || r.timeUp) ++after;
            r.frames = f;
        }
        m_game->m_raceFinished = true;
        m_game->m_raceActive = false;
        m_game->CSeqEnd();
        return r;
    }
    std::unique_ptr<clGhost> m_ghost;
};

TEST_P(WholeRaceTest, VoicesMarksAndBannersOfARace) {
    m_sound.playTime = {{264, 40}, {237, 90}, {116, 60}};
    const int course = std::get<0>(GetParam());
    const bool caution = std::get<1>(GetParam());
    const stRace r = RunRace(course, caution);
    ASSERT_TRUE(r.goal) << "the auto-pilot reaches the goal";
    // Start: ready, set, go in order, the music readied on the first Draw and started at go.
    const int bgm[4] = {5, 7, 3, 1};
    EXPECT_EQ(m_sound.FrameOf("ready", bgm[course - 1]), 1);
    const int ready = m_sound.FrameOf("play", 234), set = m_sound.FrameOf("play", 235), go = m_sound.FrameOf("play", 236);
    EXPECT_LT(ready, set);
    EXPECT_EQ(go - set, 100);
    EXPECT_EQ(m_sound.FrameOf("go", 0), go);
    // GO is the start: the cars are let go within a frame of the go voice.
    EXPECT_NEAR(go, r.running, 1) << "go voice at " << go << ", the race runs from " << r.running;
    // The mile marks 5..1, once each.
    EXPECT_EQ(m_sound.Count(38), 5);
    if (caution) {
        // The caution shows (the auto-pilot burns no nitro) and keeps the banner away.
        EXPECT_EQ(m_sound.Count(116), 1);
        EXPECT_EQ(m_sound.Count(264) + m_sound.Count(265), 0);
        EXPECT_EQ(r.feetFrom, -1);
    } else {
        // One banner and its voice, then the feet countdown below 700 m.
        EXPECT_EQ(m_sound.Count(264) + m_sound.Count(265), 1);
        ASSERT_GE(r.feetFrom, 0);
        EXPECT_LT(r.feetAt * 3.28084f, 2296.588f);
        EXPECT_GT(r.feetFrom, std::max(m_sound.FrameOf("play", 264), m_sound.FrameOf("play", 265)) + 179);
    }
    // The finish voice once, after the goal voice has played.
    int finish = -1;
    for (int id : {256, 257, 258, 259})
        if (m_sound.Count(id)) finish = m_sound.FrameOf("play", id);
    ASSERT_GE(finish, 0);
    EXPECT_GE(finish - m_sound.FrameOf("play", 237), 90);
    const bool won = m_game->m_playResult.nPlace == 0;
    const int voice = m_sound.Played().back();
    EXPECT_TRUE(won ? (voice == 256 || voice == 257) : (voice == 258 || voice == 259)) << voice;
}

INSTANTIATE_TEST_SUITE_P(LondonAndChicago, WholeRaceTest,
                         ::testing::Values(std::make_tuple(2, true), std::make_tuple(1, false)));

}  // namespace
