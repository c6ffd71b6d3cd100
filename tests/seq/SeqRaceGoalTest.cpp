// The single race fiber driven to the goal on the real engine: the test is
// the frame loop, and the engine's auto-pilot drives the car through the
// input hub (a fake joypad), as a player at the wheel would. Checked: the
// finish camera's frame counts at 30 fps, the stars of a goal without a
// finish path (the engine has no result yet then), and a kill in each phase
// ending the race exactly once.
#include <gtest/gtest.h>

#include <linux/joystick.h>

#include <cstdio>
#include <memory>
#include <string>

#include "audio/SNDCallLog.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekSeq.h"
#include "mkdata/DefaultTrail.h"
#include "seq/ProductCamera.h"
#include "seq/SceneFixture.h"
#include "seq/SeqRaceSingle.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/DebugJoyStick.h"
#include "system/InputDevice.h"
#include "system/InputTestSupport.h"

namespace {

constexpr float kCruiseKmh = 260.0f;
constexpr int kShifterButton = 12;  // buttons 12..15 are the H-pattern's gears 1..4

// What the loop saw of the race fiber while it raced (scene 22).
struct stSeen {
    int frames = 0;        // frames the loop ran
    int goalFrame = -1;    // first frame in GoalWait or Goal
    int finishFrames = 0;  // the finish camera's frame counter at the race end
    int endFrame = 0, fadeStartFrame = 0, pathRecords = -1;
    bool sawCountDown = false, sawRun = false;
};

class SeqRaceGoalTest : public nsTest::clSceneTest {
protected:
    void SetUp() override {
        nsTest::clSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        clAppSystem::create();
        clAppSystem::getInstance()->setFrameRate(30);
        m_config->USE_SYNC_CONTROL = false;
        m_app = new clApplication;
        m_app->m_draw = false;
        m_joy.buttons = 16;
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&m_joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
    }
    void TearDown() override {
        nsAudio::nsSNDCallLog::SetRecording(false);
        nsAudio::nsSNDCallLog::Clear();
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
        delete m_app;
        clAppSystem::destroy();
        nsTest::clSceneTest::TearDown();
    }

    void StartGame(int course) {
        m_game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(course));
        m_game->m_pcbId = 0;
        m_game->SetSConfigPlay(false);
        m_game->m_stars = 0;
        m_game->m_starsGained = 0;
    }

    // The auto-pilot's wheel, pedals and gear for the next frame, as joypad events.
    void Drive() {
        const ek::CMachine* car = ek::CSeq::GetMachine();
        if (!car) return;
        if (!m_pilotStarted) {
            m_pilot = ek::CMcPilot();
            m_pilot.SetFirst(*car);
            m_pilotStarted = true;
        }
        m_pilot.fTargetSpeed = kCruiseKmh / 0.0036f;
        m_pilot.fTargetPX = 0;
        m_pilot.Drive(*car);
        float steer = -m_pilot.fSteer;  // the engine's input record turns the sign
        steer = steer > 1.0f ? 1.0f : steer < -1.0f ? -1.0f : steer;
        m_joy.Push(JS_EVENT_AXIS, 0, static_cast<int>(steer * 32767.0f));
        m_joy.Push(JS_EVENT_BUTTON, 1, m_pilot.fAccel > 0.5f ? 1 : 0);
        m_joy.Push(JS_EVENT_BUTTON, 0, m_pilot.fBrake > 0.5f ? 1 : 0);
        for (int g = 1; g <= 4; ++g) {
            const bool on = m_pilot.nGear < 1 || m_pilot.nGear > 4 || m_pilot.nGear == g;
            m_joy.Push(JS_EVENT_BUTTON, kShifterButton + g - 1, on ? 1 : 0);
        }
    }

    // Runs frames until the fiber ends; `killAt` may end it from outside.
    template <class tKill>
    stSeen RunRace(clFiber* race, tKill killAt) {
        stSeen seen;
        const auto* single = static_cast<const clSeqRaceSingleThread*>(race);
        seen.pathRecords = single->GetProductCamera()->GetFrameCount();
        seen.fadeStartFrame = single->GetFadeStartFrame();
        seen.endFrame = single->GetEndFrame();
        constexpr int kMaxFrames = 30 * 400;
        while (!race->IsKilled() && seen.frames < kMaxFrames) {
            Drive();
            m_app->Update();
            ++seen.frames;
            if (race->IsKilled() || static_cast<int>(m_game->m_scene) != 22) continue;
            const int state = m_game->m_playState.eState;
            seen.sawCountDown |= state == ek::EPlayState_CountDown;
            seen.sawRun |= state == ek::EPlayState_Run;
            if (seen.goalFrame < 0 && (state == ek::EPlayState_GoalWait || state == ek::EPlayState_Goal))
                seen.goalFrame = seen.frames;
            seen.finishFrames = single->GetFinishCamFrame();
            if (killAt(seen, state)) race->Kill();
        }
        // The frame loop's own end: the killed fibers leave their slots.
        m_app->Run();
        m_app->Run();
        return seen;
    }
    stSeen RunRace(clFiber* race) {
        return RunRace(race, [](const stSeen&, int) { return false; });
    }

    int LiveFibers() const {
        int live = 0;
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) ++live;
        return live;
    }

    clApplication* m_app = nullptr;
    nsTest::stFakeJoyState m_joy;
    ek::CMcPilot m_pilot;
    bool m_pilotStarted = false;
};

TEST_F(SeqRaceGoalTest, GoalAtThirtyFramesASecondRunsTheFinishPathToItsEnd) {
    StartGame(1);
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
    EXPECT_EQ(static_cast<int>(m_game->m_scene), 23);
    EXPECT_EQ(LiveFibers(), 0);
}

// Without a finish path the race ends in the first frame in Goal, before the
// engine has a result: the stars must not come from the place ClearAll left
// (first, ten stars), but from a result of this race or, failing one, the one
// star of a time-up.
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
    EXPECT_EQ(gained, clGame::GetRankStar(0, true));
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
        m_pilotStarted = false;
        StartGame(1);
        clFiber* race = CreateSeqRaceSingle();
        ASSERT_NE(race, nullptr);
        const stSeen seen = RunRace(race, c.kill);
        ASSERT_TRUE(race->IsKilled()) << seen.frames;
        EXPECT_FALSE(m_game->m_raceActive);
        EXPECT_EQ(static_cast<int>(m_game->m_scene), 23);
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDEngineRelease(0)"), 1);
        EXPECT_EQ(LiveFibers(), 0);
        if (std::string(c.phase) == "count-down") {
            EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(36)"), 0) << "never started";
        }
    }
}

}  // namespace
