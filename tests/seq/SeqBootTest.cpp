// The boot sequence on the real frame loop: its check steps and what they
// leave on screen, for a table of cabinet settings, and the steering check
// against the drive simulator on a pseudo-terminal, ticked by the 60 Hz
// service as the JVS poll ticks it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>

#include "drivesim/DriveSim.h"
#include "seq/SceneFixture.h"
#include "seq/SeqBoot.h"
#include "seq/SeqBootDevice.h"
#include "seq/SeqBootNet.h"
#include "seq/SeqBootRun.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/CoinErrorProc.h"
#include "system/DrawError.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"

namespace {

// What the boot showed, sampled every frame by a fiber beside it.
struct stSeen {
    int frames = 0;
    int steerState = -1, cameraState = -1;
    int panel = 0;  // the last error panel number raised
    bool panelShown = false;
    int panelFrames = 0;  // frames with the panel shown
    bool bootFlagInSteering = false, bootFlagAfter = true;
    bool stillRunning = false;
    bool pleaseWaitFirst = false;
    // Frames drawn while the steering drive was still coming up after its
    // port opened, and the longest wall time between two frames.
    int settlingFrames = 0;
    double longestFrame = 0;
};

class clBootWatch : public clFiber {
public:
    clBootWatch(clSeqBootThread* boot, stSeen* seen, int limit, int sleepMicros)
        : m_seen(seen), m_limit(limit), m_sleep(sleepMicros) {
        m_boot.set(boot);
    }
    void Run(void*) {
        const clApplication* app = clApplication::getInstance();
        const clDrawError* err = clDrawError::getInstance();
        for (;;) {
            clSeqBootThread* b = m_boot.live() ? m_boot.get() : nullptr;
            if (!b) return;
            if (m_seen->frames == 0) m_seen->pleaseWaitFirst = b->m_ghostLoadPending;
            m_seen->steerState = b->m_steerState;
            m_seen->cameraState = b->m_cameraState;
            if (b->m_step == clSeqBootThread::STEP_STEERING && app->m_no_error_check)
                m_seen->bootFlagInSteering = true;
            if (b->m_step == clSeqBootThread::STEP_LINK) m_seen->bootFlagAfter = app->m_no_error_check;
            if (err->m_disp) {
                m_seen->panel = err->m_error_no;
                ++m_seen->panelFrames;
            }
            m_seen->panelShown = err->m_disp;
            if (++m_seen->frames > m_limit) {
                m_seen->stillRunning = true;
                b->Kill();
                return;
            }
            const auto now = std::chrono::steady_clock::now();
            if (m_seen->frames > 1)
                m_seen->longestFrame =
                    std::max(m_seen->longestFrame, std::chrono::duration<double>(now - m_last).count());
            m_last = now;
            // The drive's second: a frame every 10 ms, so it takes frames but few.
            if (clKickback* kb = clKickback::getInstance(); kb && !kb->settled()) {
                ++m_seen->settlingFrames;
                usleep(10000);
            }
            if (m_sleep) usleep(static_cast<useconds_t>(m_sleep));
            Yield();
        }
    }

private:
    teBootFiberRef<clSeqBootThread> m_boot;
    std::chrono::steady_clock::time_point m_last;
    stSeen* m_seen;
    int m_limit, m_sleep;
};

class SeqBootTest : public nsTest::clSceneTest {
protected:
    void SetUp() override {
        nsTest::clSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* d : {"save0/testmode", "save1/testmode", "save0/tmp", "save1/tmp"})
            ASSERT_EQ(system(("mkdir -p " + m_dir.file(d)).c_str()), 0);
        clAppSystem::create();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_BOOT_RUN = false;
        m_config->USE_JAMMA_DEVICE = false;
        m_config->USE_CAMERA_DEVICE = false;
        m_store = std::make_unique<clTestMode>();
        m_store->m_powerOn = 0;
        clDrawError::create();
        clCoinErrorProc::create();
        m_app = new clApplication;
        m_app->m_draw = false;
    }
    void TearDown() override {
        delete m_app;
        clKickback::destroy();
        delete clCameraDeviceManager::getInstance();
        delete clCoinErrorProc::getInstance();
        delete clDrawError::getInstance();
        m_store.reset();
        clAppSystem::destroy();
        nsTest::clSceneTest::TearDown();
    }

    // Runs one boot through SeqBoot with a watch beside it; the boot is
    // killed when it is still running after `limit` frames.
    int Boot(stSeen* seen, int limit = 2000, int sleepMicros = 0) {
        clSeqBootThread* boot = nullptr;
        clBootWatch* watch = nullptr;
        m_hook = [&]() {
            for (clFiber* f : m_app->m_draw_fiber)
                if (auto* b = dynamic_cast<clSeqBootThread*>(f)) boot = b;
            if (boot && !watch) watch = m_app->CreateFiber<clBootWatch>(boot, seen, limit, sleepMicros);
        };
        (void)watch;
        return RunBoot();
    }
    int RunBoot();

    clApplication* m_app = nullptr;
    std::unique_ptr<clTestMode> m_store;
    std::function<void()> m_hook;
};

// The watch has to start once the boot is in its slot: a one-frame fiber
// started first asks the application for the boot it finds in the draw table.
class clStarter : public clFiber {
public:
    explicit clStarter(std::function<void()>* hook) : m_hook(hook) {}
    void Run(void*) {
        for (int i = 0; i < 3; ++i) {
            (*m_hook)();
            Yield();
        }
    }

private:
    std::function<void()>* m_hook;
};

int SeqBootTest::RunBoot() {
    m_app->CreateFiber<clStarter>(&m_hook);
    return SeqBoot();
}

TEST_F(SeqBootTest, SettingsDecideTheChecksAndTheirPanels) {
    struct stCase {
        const char* what;
        bool jamma, power, cameraDevice;
        int cameraMode, cameraChoice;
        int steerState, cameraState, panel;
    } cases[] = {
        {"no board, power on", false, true, false, 1, 1, 0, 0, 0},
        {"no board, power off", false, false, false, 1, 1, 0, 0, 0},
        {"camera wanted, none there", false, true, true, 1, 1, 0, 2, 14},
        {"camera wanted by hand, none there", false, true, true, 0, 1, 0, 2, 14},
        // Switched off by the operator: the emergency text, not a failure;
        // the camera error panel still follows.
        {"camera off by hand", false, true, true, 0, 0, 0, 3, 19},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_config->USE_JAMMA_DEVICE = c.jamma;
        m_config->USE_CAMERA_DEVICE = c.cameraDevice;
        m_store->m_steeringPower = c.power;
        m_store->m_cameraMode = static_cast<uint8_t>(c.cameraMode);
        m_store->m_manualCamera = static_cast<uint8_t>(c.cameraChoice);
        clDrawError::getInstance()->m_error_no = 0;
        stSeen seen;
        EXPECT_EQ(Boot(&seen), 0);
        EXPECT_FALSE(seen.stillRunning);
        EXPECT_EQ(seen.steerState, c.steerState);
        EXPECT_EQ(seen.cameraState, c.cameraState);
        EXPECT_EQ(seen.panel, c.panel);
        // The test switch is ignored in the steering step, and works after it.
        EXPECT_TRUE(seen.bootFlagInSteering);
        EXPECT_FALSE(seen.bootFlagAfter);
        EXPECT_FALSE(m_app->m_no_error_check);
        EXPECT_TRUE(m_game->m_mergeIdleScreen);
        // The boot hides its panels when it ends.
        EXPECT_FALSE(clDrawError::getInstance()->m_disp);
    }
}

TEST_F(SeqBootTest, AnIoBoardErrorShowsTheConnectionPanelAndHolds) {
    // The board is configured but never answers: its start-up latches the
    // I/O error, which lasts for this process.
    nsSystemR5Setting::Set(stSystemR5Setting{m_dir.file("no-board")});
    nsKickbackSetting::Set(stKickbackSetting{m_dir.file("no-drive")});
    ASSERT_FALSE(clSystemR5::init(true, false));
    ASSERT_TRUE(clSystemR5::isError());
    m_config->USE_JAMMA_DEVICE = true;
    // The steering check runs even with the steering power off; it fails on
    // the board's error and the boot shows "E30" and skips the other checks.
    // Only with the steering power on does it hold the boot screen.
    for (int power : {1, 0}) {
        SCOPED_TRACE(power);
        m_store->m_steeringPower = static_cast<uint8_t>(power);
        m_app->m_error_pending = false;
        clDrawError::getInstance()->m_error_no = 0;
        stSeen seen;
        EXPECT_EQ(Boot(&seen, 400), 0);
        EXPECT_EQ(seen.stillRunning, power == 1);
        EXPECT_TRUE(m_app->m_error_pending);
        EXPECT_TRUE(seen.bootFlagAfter);  // the camera and link steps never came
        if (power == 1) {
            EXPECT_EQ(seen.steerState, clSeqBootThread::CHECK_ERROR);
            EXPECT_EQ(seen.panel, 13);  // "E30", shown while the boot holds
        } else {
            // Raised in the boot's last frame, hidden as it ended.
            EXPECT_EQ(clDrawError::getInstance()->m_error_no, 13);
        }
    }
    nsSystemR5Setting::Set(stSystemR5Setting{});
    nsKickbackSetting::Set(stKickbackSetting{});
}

TEST_F(SeqBootTest, PleaseWaitOnlyOnTheFirstBootAfterPowerOn) {
    for (int powerOn : {1, 0}) {
        m_store->m_powerOn = static_cast<uint8_t>(powerOn);
        stSeen seen;
        EXPECT_EQ(Boot(&seen), 0);
        EXPECT_EQ(seen.pleaseWaitFirst, powerOn == 1) << powerOn;
    }
}

// The steering drive: created by the boot, checked against the simulator.
class SeqBootDriveTest : public SeqBootTest {
protected:
    void SetUp() override {
        SeqBootTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        ASSERT_TRUE(m_sim.start());
        // The board's power output as the tick that writes it left it (the
        // simulator polls from its own thread).
        PowerOut() = false;
        m_sim.setPowerSource([] { return PowerOut().load(); });
        nsKickbackSetting::Set(stKickbackSetting{m_sim.devicePath()});
        ASSERT_TRUE(clSignalService::create());
        clSignalService::getInstance()->add(&Tick, nullptr, &m_key);
        m_config->USE_JAMMA_DEVICE = true;
    }
    void TearDown() override {
        if (clSignalService* s = clSignalService::getInstance()) {
            s->del(m_key);
            delete s;
        }
        SeqBootTest::TearDown();
        m_sim.stop();
        nsKickbackSetting::Set(stKickbackSetting{});
    }
    static void Tick(void*) {
        if (clKickback* kb = clKickback::getInstance()) kb->exec();
        PowerOut() = (r5jvio[1].gout[0] & 0x80) != 0;
    }
    static std::atomic<bool>& PowerOut() {
        static std::atomic<bool> on{false};
        return on;
    }
    clDriveSim m_sim;
    int m_key = -1;
};

TEST_F(SeqBootDriveTest, DriveSelfCheckPassesAndTheDriveStays) {
    m_store->m_steeringPower = 1;
    stSeen seen;
    // Two milliseconds a frame: the drive answers at the service's 60 Hz.
    EXPECT_EQ(Boot(&seen, 20000, 2000), 0);
    EXPECT_EQ(seen.steerState, clSeqBootThread::CHECK_OK);
    EXPECT_EQ(seen.panel, 0);
    // The check passes on the drive's power-on answer; its thread reads the
    // service's first commands off the line a moment later.
    EXPECT_TRUE(m_sim.waitCommands(1, 10000));
    ASSERT_NE(clKickback::getInstance(), nullptr);
    EXPECT_EQ(clKickback::getInstance()->getTRQPowerType(), 2);
}

// The drive's second to come up after its port opens once held one boot
// frame for all of it; the boot screen now keeps drawing through it.
TEST_F(SeqBootDriveTest, TheDrivesSecondToComeUpPassesFrameByFrame) {
    m_store->m_steeringPower = 1;
    stSeen seen;
    EXPECT_EQ(Boot(&seen, 20000, 2000), 0);
    EXPECT_EQ(seen.steerState, clSeqBootThread::CHECK_OK);
    // About a hundred at 10 ms a frame; none when the second is one frame.
    EXPECT_GT(seen.settlingFrames, 20);
    std::cout << "longest boot frame: " << seen.longestFrame * 1000 << " ms\n";
}

TEST_F(SeqBootDriveTest, SilentDriveFailsWhenItsPollsRunOutAndTheBootHolds) {
    m_sim.setSilent(true);
    m_store->m_steeringPower = 1;
    stSeen seen;
    EXPECT_EQ(Boot(&seen, 3600 + 400 + 150), 0);  // and the drive's second
    EXPECT_TRUE(seen.stillRunning);  // held on the boot screen
    EXPECT_EQ(seen.steerState, clSeqBootThread::CHECK_ERROR);
    // No code from the drive: "E20", the link-error panel.
    EXPECT_EQ(seen.panel, 12);
    EXPECT_TRUE(m_app->m_error_pending);
    // With the steering power off the check passes at once.
    m_app->m_error_pending = false;
    m_store->m_steeringPower = 0;
    stSeen off;
    EXPECT_EQ(Boot(&off), 0);
    EXPECT_FALSE(off.stillRunning);
    EXPECT_EQ(off.steerState, clSeqBootThread::CHECK_NONE);
    EXPECT_EQ(clKickback::getInstance()->getTRQPowerType(), 0);
}

}  // namespace
