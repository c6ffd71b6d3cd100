// The single race fiber on the real engine with the test as its frame loop:
// the engine's auto-pilot drives the car through the input hub (a fake
// joypad), as a player at the wheel would, and the loop watches the fiber.
#pragma once

#include <gtest/gtest.h>
#include <linux/joystick.h>

#include <memory>
#include <string>

#include "audio/SNDCallLog.h"
#include "engine/ekCMcPilot.h"
#include "engine/ekSeq.h"
#include "mkdata/DefaultTrail.h"
#include "seq/ProductCamera.h"
#include "seq/SceneFixture.h"
#include "seq/SeqRaceSingle.h"
#include "support/DataTree.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/DebugJoyStick.h"
#include "system/InputDevice.h"
#include "system/InputTestSupport.h"

namespace nsTest {

constexpr float kCruiseKmh = 260.0f;
constexpr int kShifterButton = 12;  // buttons 12..15 are the H-pattern's gears 1..4

// The engine's auto-pilot at a fake joypad: each frame it reads the player's
// car and sets the wheel, pedals and H-pattern gear for the next frame.
class clPilotPad {
public:
    explicit clPilotPad(stFakeJoyState* joy) : m_joy(joy) {}
    // The next race starts with a new pilot.
    void Restart() { m_started = false; }
    void Drive() {
        const ek::CMachine* car = ek::CSeq::GetMachine();
        if (!car) return;
        if (!m_started) {
            m_pilot = ek::CMcPilot();
            m_pilot.SetFirst(*car);
            m_started = true;
        }
        m_pilot.fTargetSpeed = kCruiseKmh / 0.0036f;
        m_pilot.fTargetPX = 0;
        m_pilot.Drive(*car);
        float steer = -m_pilot.fSteer;  // the engine's input record turns the sign
        steer = steer > 1.0f ? 1.0f : steer < -1.0f ? -1.0f : steer;
        m_joy->Push(JS_EVENT_AXIS, 0, static_cast<int>(steer * 32767.0f));
        m_joy->Push(JS_EVENT_BUTTON, 1, m_pilot.fAccel > 0.5f ? 1 : 0);
        m_joy->Push(JS_EVENT_BUTTON, 0, m_pilot.fBrake > 0.5f ? 1 : 0);
        for (int g = 1; g <= 4; ++g) {
            const bool on = m_pilot.nGear < 1 || m_pilot.nGear > 4 || m_pilot.nGear == g;
            m_joy->Push(JS_EVENT_BUTTON, kShifterButton + g - 1, on ? 1 : 0);
        }
    }

private:
    stFakeJoyState* m_joy;
    ek::CMcPilot m_pilot;
    bool m_started = false;
};

// What the loop saw of the race fiber while it raced (scene 22).
struct stSeen {
    int frames = 0;        // frames the loop ran
    int goalFrame = -1;    // first frame in GoalWait or Goal
    int finishFrames = 0;  // the finish camera's frame counter at the race end
    int endFrame = 0, fadeStartFrame = 0, pathRecords = -1;
    bool sawCountDown = false, sawRun = false;
};

class clRaceDriveTest : public nsTest::clSceneTest {
protected:
    void SetUp() override {
        nsTest::clSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateRenderTargets();
        m_pad.Restart();
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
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
        // A failed test can leave screens live: end and reap them first.
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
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

    void Drive() {
        if (m_drive) m_pad.Drive();
    }

    // Runs frames until the fiber ends; `killAt` may end it from outside and
    // `perFrame` runs after each frame.
    template <class tKill, class tFrame>
    stSeen RunRace(clFiber* race, tKill killAt, tFrame perFrame) {
        stSeen seen;
        const auto* single = static_cast<const clSeqRaceSingleThread*>(race);
        seen.pathRecords = single->GetProductCamera()->GetFrameCount();
        seen.fadeStartFrame = single->GetFadeStartFrame();
        seen.endFrame = single->GetEndFrame();
        constexpr int kMaxFrames = 30 * 400;
        while (!race->IsKilled() && seen.frames < kMaxFrames) {
            Drive();
            m_app->Update();
            perFrame();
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
        // The frame loop's own end: the killed fibers leave their slots (the
        // race, then its after-race screens, then the nitro information's PIN
        // screens).
        for (int i = 0; i < 3; ++i) m_app->Run();
        return seen;
    }
    stSeen RunRace(clFiber* race) {
        return RunRace(
            race, [](const stSeen&, int) { return false; }, [] {});
    }
    template <class tKill>
    stSeen RunRace(clFiber* race, tKill killAt) {
        return RunRace(race, killAt, [] {});
    }

    int LiveFibers() const {
        int live = 0;
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) ++live;
        return live;
    }

    clApplication* m_app = nullptr;
    nsTest::stFakeJoyState m_joy;
    clPilotPad m_pad{&m_joy};
    bool m_drive = true;  // false: nobody at the wheel
};

}  // namespace nsTest
