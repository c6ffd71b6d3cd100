// The single race fiber built on the real scene and engine, and ended from
// outside before it ever runs: the destructor stops the race exactly once.
#include <gtest/gtest.h>

#include <map>

#include "common/CommandRunner.h"
#include "mkdata/DefaultTrail.h"
#include "race_console/ConsoleSound.h"
#include "seq/SceneFixture.h"
#include "seq/SeqRaceSingle.h"
#include "support/DataTree.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

class SeqRaceSingleTest : public nsTest::clSceneTest {
protected:
    void SetUp() override {
        nsTest::clSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateRenderTargets();
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        clAppSystem::create();
        m_config->USE_SYNC_CONTROL = false;
        // The frame loop drops the page cache after every sequence, a root
        // command: recorded, not run on the machine the tests share.
        clCommandRunner::getInstance().setRecord(true, 0);
        m_app = new clApplication;
    }
    void TearDown() override {
        clCommandRunner::getInstance().setRecord(false);
        // A failed test can leave screens live: end and reap them first.
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        delete m_app;
        clAppSystem::destroy();
        nsTest::clSceneTest::TearDown();
    }
    clApplication* m_app = nullptr;
};

TEST_F(SeqRaceSingleTest, KilledBeforeItRunsEndsTheRaceOnce) {
    // With a camera device configured but no operator store, the camera is not
    // in use and the photo consent screen is not built.
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        const bool cameraDevice = course % 2 == 0;
        m_config->USE_CAMERA_DEVICE = cameraDevice;
        m_game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(course));
        m_game->m_pcbId = 0;
        m_game->m_configPlay.SetDefault();
        m_game->m_configPlay.RaceField.eCourse = course;
        clFiber* race = CreateSeqRaceSingle();
        ASSERT_NE(race, nullptr);
        race->Suspend();
        EXPECT_TRUE(m_game->m_raceActive);
        EXPECT_FALSE(m_game->m_raceFinished);
        // The after-race screens wait, suspended, in slots of their own; the
        // nitro information holds its PIN question and registration.
        int live = 0;
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) ++live;
        EXPECT_EQ(live, cameraDevice ? 1 + 3 + 2 : 1 + 4 + 2);
        race->Kill();
        m_app->Exec(race);
        // The frame loop's next passes reap the screens' own fibers.
        for (int i = 0; i < 3; ++i) m_app->Run();
        EXPECT_FALSE(m_game->m_raceActive);
        EXPECT_EQ(static_cast<int>(m_game->m_scene), 23);
        live = 0;
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) ++live;
        EXPECT_EQ(live, 0);
    }
}

}  // namespace

namespace {

// A whole race without input on the real engine: the car never moves, so the
// race ends in a time-up, which earns one star after the hold, and
// the after-race screens follow.
// The console's voices and effects, counted by id.
struct stSoundCount : nsRaceConsoleSound::clSink {
    std::map<int, int> played;
    void OneshotPlay(int id) override { ++played[id]; }
    bool OneshotIsPlaying(int) override { return false; }
    void OneshotStop(int) override {}
    void StreamReady(int) override {}
    void StreamGo(int) override {}
};

TEST_F(SeqRaceSingleTest, TimeUpRaceRunsToTheAfterRaceScreens) {
    stSoundCount sound;
    nsRaceConsoleSound::SetSink(&sound);
    m_game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(1));
    m_game->m_pcbId = 0;
    m_game->SetSConfigPlay(false);
    m_game->m_stars = 100;
    m_game->m_starsGained = 0;
    m_app->m_draw = false;
    clFiber* race = CreateSeqRaceSingle();
    ASSERT_NE(race, nullptr);
    ASSERT_FALSE(m_game->m_initStatus.bError);
    m_app->RegisterDrawFiber(race);
    EXPECT_EQ(m_app->Exec(race), 0);
    EXPECT_TRUE(m_game->m_timeUp);
    EXPECT_FALSE(m_game->m_raceActive);
    // The last after-race screen run, the nitro information, left its join state.
    EXPECT_EQ(static_cast<int>(m_game->m_scene), 24);
    EXPECT_EQ(static_cast<int>(m_game->m_stars), 101);
    EXPECT_EQ(static_cast<int>(m_game->m_starsGained), 1);
    nsRaceConsoleSound::SetSink(nullptr);
    EXPECT_EQ(sound.played[34], 1);   // the course intro ran once
    EXPECT_EQ(sound.played[238], 1);  // time up
    EXPECT_EQ(sound.played[237], 0);  // no goal
}

TEST(RaceStars, ByThePlaceOfThisRacesResultOnly) {
    const struct {
        bool taken;
        int place;
        bool timeUp;
        int stars;
    } cases[] = {
        {true, 0, false, 10}, {true, 3, false, 3},  {true, 7, false, 1},  {true, 8, false, 0},
        {true, 0, true, 1},   {false, 0, false, 0}, {false, 2, false, 0}, {false, 0, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clSeqRaceSingleThread::RaceStars(c.taken, c.place, c.timeUp), c.stars)
            << c.taken << " " << c.place << " " << c.timeUp;
}

}  // namespace
