// The single test race on the real engine and scene, driven by the engine's
// auto-pilot: one log record per race frame, a goal that ends the race only
// once the finish camera has played, the time-up's hold, the exit key before
// the start, and the player-only race.
#include "seq/RaceDriveFixture.h"

#include <functional>
#include <memory>
#include <string>

#include "debug/PerformanceLogger.h"
#include "debug/SeqPerfLoggerThread.h"
#include "debug/run/SeqRaceRunSingle.h"
#include "engine/ekSeq.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"

namespace {

constexpr int kExitButton = 11;   // the pad's raw button 11 reads as bit 0x800
constexpr int kDecideButton = 1;  // raw button 1: bit 0x2

class RaceRunSingleTest : public nsTest::clRaceDriveTest {
protected:
    bool PlayerSet(int e) const { return clGame::GetStGamePlayer(&m_game->m_player[e]) != GAME_PLAYER_NONE; }
    size_t Records() const { return l_perf_logger.GetLog().size(); }
    static int Count(const std::string& text, const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
};

// Runs a function each frame of the frame loop, before the screens after it.
class clEachFrameThread : public clFiber {
public:
    void Run(void*) {
        for (int frame = 0;; ++frame) {
            if (sm_each) sm_each(frame);
            Yield();
        }
    }
    static inline std::function<void(int)> sm_each;
};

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

// A car left standing runs into the time-up: the frame that sets the end
// timer, the frame that stops waiting for the time-up state, then 2.5 s at
// 0.016 a step, the 157th of which ends the race. Every frame is logged and
// the statistics are cleared once, after 300 frames.
TEST_F(RaceRunSingleTest, TimeUpEndsOnTheHoldsLastStep) {
    StartGame(2);
    m_drive = false;
    l_perf_logger.Clear();
    testing::internal::CaptureStdout();
    auto* race = m_app->CreateFiber<clSeqRaceRunSingleThread>();
    ASSERT_NE(race, nullptr);
    int frames = 0, timeUpAt = -1, endAt = -1;
    bool goal = false;
    while (frames < 30 * 400) {
        m_app->Update();
        ++frames;
        if (race->IsKilled()) {
            endAt = frames;
            break;
        }
        goal |= race->IsGoal();
        if (timeUpAt < 0 && m_game->m_playState.eState == ek::EPlayState_TimeUp) timeUpAt = frames;
    }
    const size_t records = Records();
    for (int i = 0; i < 3; ++i) m_app->Run();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GT(timeUpAt, 0) << "no time-up within " << frames << " frames";
    ASSERT_GT(endAt, 0) << "the race did not end";
    EXPECT_FALSE(goal);
    EXPECT_TRUE(m_game->m_timeUp);
    EXPECT_FALSE(m_game->m_raceFinished);
    EXPECT_EQ(endAt - timeUpAt, 1 + 157);
    EXPECT_GE(records + 2, size_t(endAt));
    EXPECT_LE(records, size_t(endAt));
    EXPECT_EQ(Count(out, "-------------start_race-------------\n"), 1);
    EXPECT_EQ(Count(out, "clear perf\n"), 1);
}

// X during the countdown ends the race at once; that is a normal end, so the
// graph screen follows over the records the race left, until decide.
TEST_F(RaceRunSingleTest, ExitBeforeTheStartKeepsTheRecordsAndShowsTheGraph) {
    StartGame(3);
    constexpr int kPressAt = 12;
    int raceFrames = 0, graphFrames = 0, pressState = -1;
    size_t recordsAtGraph = 0;
    bool timedOut = false;
    clEachFrameThread::sm_each = [&](int frame) {
        clSeqRaceRunSingleThread* race = nullptr;
        clSeqPerfLoggerThread* graph = nullptr;
        for (clFiber* f : m_app->m_draw_fiber) {
            if (auto* r = dynamic_cast<clSeqRaceRunSingleThread*>(f); r && !r->IsKilled()) race = r;
            if (auto* g = dynamic_cast<clSeqPerfLoggerThread*>(f); g && !g->IsKilled()) graph = g;
        }
        if (race) ++raceFrames;
        m_joy.Push(JS_EVENT_BUTTON, kExitButton, race && raceFrames == kPressAt ? 1 : 0);
        if (race && raceFrames == kPressAt) pressState = m_game->m_playState.eState;
        if (graph && ++graphFrames == 1) recordsAtGraph = Records();
        m_joy.Push(JS_EVENT_BUTTON, kDecideButton, graph && graphFrames == 5 ? 1 : 0);
        if (frame > 900 && !timedOut) {
            timedOut = true;
            for (clFiber* f : m_app->m_draw_fiber)
                if (f) f->Kill();
        }
    };
    ASSERT_NE(m_app->CreateFiber<clEachFrameThread>(), nullptr);
    testing::internal::CaptureStdout();
    const int result = SeqRaceRunSingle();
    const std::string out = testing::internal::GetCapturedStdout();
    clEachFrameThread::sm_each = nullptr;
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pressState, ek::EPlayState_CountDown);
    EXPECT_EQ(Count(out, "-------------start_race-------------"), 0);
    EXPECT_GT(graphFrames, 1) << "the graph screen did not run";
    // One record a frame until the exit frame, which leaves none; the graph
    // screen reads them and the log keeps them.
    EXPECT_GE(recordsAtGraph + 2, size_t(kPressAt));
    EXPECT_LE(recordsAtGraph, size_t(kPressAt));
    EXPECT_GT(recordsAtGraph, 0u);
    EXPECT_EQ(Records(), recordsAtGraph);
}

// Player-only: the other entries lose their cars and their ghost flag, and
// the engine's seven targets are empty (kind 4); the race runs without them.
TEST_F(RaceRunSingleTest, PlayerOnlyDropsTheOtherCars) {
    // The chooser fills the seven slots from the built-in default players.
    auto db = std::make_unique<clGhostManager>();
    auto ghost = std::make_unique<clGhost>();
    for (const bool only : {false, true}) {
        SCOPED_TRACE(only ? "player only" : "with ghosts");
        m_pad.Restart();
        StartGame(3);
        m_game->m_testOnly = only;
        l_perf_logger.Clear();
        auto* race = m_app->CreateFiber<clSeqRaceRunSingleThread>();
        ASSERT_NE(race, nullptr);
        const int own = m_game->m_pcbId;
        const clCarManager& cars = race->GetScene()->GetCarManager();
        auto carAt = [&cars](int e) { return e < cars.GetCarObjectMax() && cars.GetCarObject(e) != nullptr; };
        int others = 0, otherCars = 0, emptyTargets = 0;
        for (int e = 0; e < clGame::kPlayerNum; ++e) {
            if (!PlayerSet(e)) continue;
            if (e == own) {
                EXPECT_TRUE(carAt(e));
                continue;
            }
            ++others;
            if (carAt(e)) ++otherCars;
            EXPECT_EQ(m_game->m_player[e].m_carEntered, !only) << e;
        }
        for (int j = 0; j < ek::SConfigTarget::kNum; ++j)
            emptyTargets += ek::CSeq::pConfig.Target.nOwnerPcbAry[j] == 4;
        ASSERT_GT(others, 0) << "no ghost entries to drop";
        EXPECT_EQ(otherCars, only ? 0 : others);
        if (only)
            EXPECT_EQ(emptyTargets, ek::SConfigTarget::kNum);
        else
            EXPECT_LT(emptyTargets, ek::SConfigTarget::kNum);
        for (int i = 0; i < 60; ++i) {
            Drive();
            m_app->Update();
        }
        EXPECT_FALSE(race->IsKilled());
        EXPECT_GE(Records(), 58u);
        race->Kill();
        for (int i = 0; i < 3; ++i) m_app->Run();
    }
    ghost.reset();
    db.reset();
}

}  // namespace
