// The single test race on the real engine and scene, driven by the engine's
// auto-pilot: one log record per race frame, and a goal that ends the race
// only once the finish camera has played.
#include "seq/RaceDriveFixture.h"

#include "debug/PerformanceLogger.h"
#include "debug/run/SeqRaceRunSingle.h"

namespace {

class RaceRunSingleTest : public nsTest::clRaceDriveTest {};

TEST_F(RaceRunSingleTest, TheGoalWaitsForTheFinishCameraAndEveryFrameIsLogged) {
    StartGame(3);
    l_perf_logger.Clear();
    auto* race = m_app->CreateFiber<clSeqRaceRunSingleThread>();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(int(m_game->m_scene), 22);
    int frames = 0, goalFrame = -1, finishFrames = 0, lastFinish = 0;
    while (!race->IsKilled() && frames < 30 * 400) {
        Drive();
        m_app->Update();
        ++frames;
        if (race->IsKilled()) break;
        if (goalFrame < 0 && race->IsGoal()) goalFrame = frames;
        finishFrames = race->GetFinishFrame();
        lastFinish = race->GetLastFinishFrame();
    }
    for (int i = 0; i < 3; ++i) m_app->Run();
    ASSERT_GT(goalFrame, 0) << "the pilot never reached the goal";
    EXPECT_GT(lastFinish, 0);
    // The race ended on the first frame past the path's last one.
    EXPECT_EQ(finishFrames, lastFinish + 1);
    // One record a race frame (the frame loop's first pass only starts the fiber).
    const size_t n = l_perf_logger.GetLog().size();
    EXPECT_GE(n + 2, size_t(frames));
    EXPECT_LE(n, size_t(frames));
}

}  // namespace

