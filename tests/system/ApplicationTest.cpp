#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <sstream>
#include <mutex>
#include <string>
#include <vector>

#include "common/FileSystem.h"
#include "common/Locale.h"
#include "system/FrameLog.h"
#include "system/PerformanceMonitor.h"
#include "system/PlatformSetting.h"
#include "system/Application.h"
#include "system/ApplicationTestSupport.h"

using nsTest::ApplicationFixture;
using nsTest::clSeqCountThread;

namespace {

bool RecordedDropCaches() {
    for (const auto& r : clCommandRunner::getInstance().takeRecords()) {
        const auto& a = r.argv;
        if (a.size() >= 3 && a[a.size() - 3] == "sysctl" && a.back() == "vm.drop_caches=3")
            return r.outFile == "/dev/null";
    }
    return false;
}

}  // namespace

TEST(ApplicationTimingTest, PacingSleepTakesOffOnlyTheFractionOfTheFrame) {
    const long frame = 16666666;
    struct Case {
        double elapsed;
        long expected;
    } cases[] = {
        {0.0, frame},
        {0.010, frame - 10000000},
        {0.020, 0},                // a late frame does not sleep
        {1.005, frame - 5000000},  // whole seconds are not taken off
    };
    for (const Case& c : cases)
        EXPECT_NEAR(nsApplication::PacingRequestNs(frame, c.elapsed), c.expected, 1000) << c.elapsed;
}

TEST(ApplicationTimingTest, TickIsDueOncePerFrameTimeLessTwoMilliseconds) {
    const double limit = nsApplication::TickLimit(1.0f / 60.0f);
    EXPECT_NEAR(limit, 0.0146667, 1e-6);
    EXPECT_TRUE(nsApplication::IsTickDue(false, 100.0, 100.0, limit));  // unlimited before the flow starts
    EXPECT_FALSE(nsApplication::IsTickDue(true, 100.0, 100.010, limit));
    EXPECT_TRUE(nsApplication::IsTickDue(true, 100.0, 100.015, limit));
    EXPECT_TRUE(nsApplication::IsTickDue(true, 100.0, 99.0, limit));   // the clock went back
    EXPECT_FALSE(nsApplication::IsTickDue(true, -1.0, 100.0, limit));  // no tick time yet
}

TEST_F(ApplicationFixture, ExecWithoutFiberRunsNoFrameAndNoAfterSteps) {
    app->m_next_seq = 9;
    EXPECT_EQ(app->Exec(nullptr), 0);
    EXPECT_EQ(app->m_next_seq, 0);
    EXPECT_EQ(app->m_frame_count, 0);
    EXPECT_FALSE(RecordedDropCaches());
    EXPECT_FALSE(clInputDevice::getInstance()->m_joypad_clear);
}

TEST_F(ApplicationFixture, KilledFiberRunsNoFrameButTheAfterSteps) {
    clSeqCountThread* f = RunningFiber();
    f->Kill();
    EXPECT_EQ(app->Exec(f), 0);
    EXPECT_EQ(app->m_frame_count, 0);
    EXPECT_EQ(clSeqCountThread::sm_frames, 1);
    nsApplication::WaitFileSystemJobs();
    EXPECT_TRUE(RecordedDropCaches());
    EXPECT_TRUE(clInputDevice::getInstance()->m_joypad_clear);
    EXPECT_EQ(app->GetMember(), 0);  // reaped by the two passes after the loop
}

// The file-system work of a sequence runs beside the frames, in its order:
// the three syncs of its start, then a sync, the cache drop and a sync after
// it. The frame loop returns while the first sync still runs.
TEST_F(ApplicationFixture, FileSystemWorkOfASequenceRunsBesideTheFramesInItsOrder) {
    struct clSteps : FileSystem::clDiskIO {
        std::mutex mutex;
        std::condition_variable go;
        bool released = false;
        std::vector<std::string> steps;
        void takeCommands() {
            for (const auto& r : clCommandRunner::getInstance().takeRecords()) steps.push_back(r.argv.back());
        }
        void syncAll() override {
            std::unique_lock<std::mutex> lock(mutex);
            go.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
            takeCommands();
            steps.push_back("sync");
        }
    } io;
    FileSystem::SetDiskIO(&io);
    clSeqCountThread* f = RunningFiber();
    f->Kill();
    app->Exec(f);
    {
        std::lock_guard<std::mutex> lock(io.mutex);
        EXPECT_TRUE(io.steps.empty()) << "the frame loop waited for a sync";
        io.released = true;
    }
    io.go.notify_all();
    nsApplication::WaitFileSystemJobs();
    FileSystem::SetDiskIO(nullptr);
    io.takeCommands();
    EXPECT_EQ(io.steps, (std::vector<std::string>{"sync", "sync", "sync", "sync", "vm.drop_caches=3", "sync"}));
}

// A developer's frame log: each swap of a sequence's frames as a line with
// its time, the frame count and the sequence, appended after the sequence.
TEST_F(ApplicationFixture, FrameLogTimesEverySwapOfItsScreen) {
    stPlatformSetting setting = nsPlatformSetting::Get();
    setting.frame_log_file = m_dir.file("frames.txt");
    nsPlatformSetting::Set(setting);
    EXPECT_EQ(app->RunSequence<clSeqCountThread>(3, 7), 7);
    EXPECT_EQ(app->RunSequence<clSeqCountThread>(2, 7), 7);
    setting.frame_log_file.clear();
    nsPlatformSetting::Set(setting);
    nsFrameLog::Wait();
    std::istringstream in(nsTest::ReadFile(m_dir.file("frames.txt")));
    std::string line;
    std::vector<long> frames;
    double last = 0;
    while (std::getline(in, line)) {
        double t = 0;
        long frame = 0;
        char screen[128] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %ld %127[^\n]", &t, &frame, screen), 3) << line;
        EXPECT_GE(t, last) << line;
        EXPECT_STREQ(screen, "nsTest::clSeqCountThread");
        last = t;
        frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<long>{1, 2, 3, 4, 5}));
}

TEST_F(ApplicationFixture, RunFormStepsEveryLiveFiberOncePerFrameAndReturnsTheNextSequence) {
    clSeqCountThread* side = app->CreateFiber<clSeqCountThread>();
    app->RegisterDrawFiber(side);
    EXPECT_EQ(app->m_draw_fiber[1], side);
    EXPECT_EQ(app->RunSequence<clSeqCountThread>(5, 7), 7);
    // The side fiber and the sequence are each stepped once a frame until the
    // sequence ends in its fifth step; an ended fiber is not drawn.
    EXPECT_EQ(app->m_frame_count, 5);
    EXPECT_EQ(clSeqCountThread::sm_frames, 10 + 2);  // the two passes after the loop step the side fiber too
    EXPECT_EQ(clSeqCountThread::sm_draws, 5 + 4);
    EXPECT_EQ(app->m_draw_fiber[1], side);
    EXPECT_EQ(app->m_draw_fiber[2], nullptr);  // the ended one is dropped from the table
    EXPECT_EQ(app->GetMember(), 1);
}

TEST_F(ApplicationFixture, DrawTableTakesTheEntryAfterTheHighestUsedOne) {
    clSeqCountThread a, b;
    app->RegisterDrawFiber(&a);
    app->RegisterDrawFiber(&b);
    EXPECT_EQ(app->m_draw_fiber[1], &a);
    EXPECT_EQ(app->m_draw_fiber[2], &b);
    app->m_draw_fiber[1] = nullptr;
    app->RegisterDrawFiber(&a);
    EXPECT_EQ(app->m_draw_fiber[3], &a);
    app->m_draw_fiber[15] = &b;
    app->RegisterDrawFiber(&a);  // no entry after 15: not drawn
    for (clFiber*& f : app->m_draw_fiber) f = nullptr;
}

TEST_F(ApplicationFixture, DelayedMoveKillsOnExpiryAndTakesTheCreditAfterTheLoop) {
    clApplication::stDelaySequenceMove& move = *app->m_delay_move;
    move.active = true;
    move.countdown = 1;
    move.coin_mode = 2;
    move.fade_on_end = true;
    move.fade = 0.0f;
    app->m_coin_flag = true;
    peers.credit = 3;
    clSeqCountThread* f = RunningFiber();
    app->Exec(f);
    EXPECT_EQ(app->m_frame_count, 1);  // killed in the frame that counted down to 0
    EXPECT_FALSE(move.active);
    EXPECT_EQ(move.coin_mode, -1);
    EXPECT_EQ(peers.enoughCoins, 1);
    EXPECT_EQ(peers.saveCoins, 1);
    EXPECT_TRUE(peers.checkCoin);
    EXPECT_FALSE(app->m_coin_flag);
    EXPECT_EQ(app->m_coin, 3);
    EXPECT_FLOAT_EQ(peers.getFade(), 0.0f);
}

TEST_F(ApplicationFixture, IOBoardErrorRaisesItsScreenOnTheFiftiethCheckOnce) {
    clDrawError* de = clDrawError::getInstance();
    peers.kickback = true;
    peers.ioError = true;
    for (int i = 1; i <= 49; ++i) app->ShowError();
    EXPECT_FALSE(de->m_disp);
    app->ShowError();
    EXPECT_TRUE(de->m_disp);
    EXPECT_EQ(de->m_error_no, 13);
    EXPECT_EQ(de->m_line[1], "E30");
    EXPECT_EQ(peers.clearAlls, 1);  // link play left
    de->m_disp = false;
    for (int i = 0; i < 60; ++i) app->ShowError();
    EXPECT_FALSE(de->m_disp);  // once per continuous error
    EXPECT_EQ(app->m_error_count, 100);

    peers.ioError = false;
    app->ShowError();  // one clean check resets the count
    peers.ioError = true;
    for (int i = 1; i <= 49; ++i) app->ShowError();
    EXPECT_FALSE(de->m_disp);
    app->ShowError();
    EXPECT_TRUE(de->m_disp);
}

TEST_F(ApplicationFixture, ErrorsThatNeverLatch) {
    clDrawError* de = clDrawError::getInstance();
    // Without a drive object an I/O-board error is dropped in the same check.
    peers.ioError = true;
    for (int i = 0; i < 60; ++i) app->ShowError();
    EXPECT_FALSE(de->m_disp);
    EXPECT_FALSE(app->m_error_pending);

    // A drive code without a screen leaves nothing pending.
    peers.ioError = false;
    peers.kickback = true;
    peers.steeringPower = false;
    peers.driveError = "E99";
    app->ShowError();
    EXPECT_FALSE(app->m_error_pending);
    EXPECT_EQ(app->m_error_no, -1);

    // With the steering power off a drive code is shown on every check but never latched.
    peers.driveError = "E02";
    for (int i = 0; i < 60; ++i) {
        app->ShowError();
        EXPECT_TRUE(de->m_disp);
        EXPECT_FALSE(app->m_error_active);
    }
    EXPECT_EQ(peers.clearAlls, 0);
}

TEST_F(ApplicationFixture, PanelStopsTheFibersExceptInBoot) {
    clSeqCountThread* f = RunningFiber();
    clDrawError::getInstance()->setError(13, 0);
    app->Update();
    EXPECT_EQ(clSeqCountThread::sm_frames, 1);
    peers.scene = 32;
    app->Update();
    EXPECT_EQ(clSeqCountThread::sm_frames, 2);
    f->Kill();
}

TEST_F(ApplicationFixture, SyncSystemsTicksOncePerFrameTimeAndSwallowsLinkErrors) {
    app->Update();
    app->m_sync_time = nsApplication::Now() - 1.0;
    app->SyncSystems();  // not in use before the flow turns it on
    EXPECT_EQ(app->m_tick_count, 0);

    app->SetUseSyncSystems(true);
    // A one-second frame: the second call below comes well inside its tick limit.
    clAppSystem::getInstance()->setFrameRate(1);
    app->m_sync_time = nsApplication::Now() - 2.0;
    peers.netThrows = true;
    peers.credit = 4;
    app->SyncSystems();
    EXPECT_EQ(app->m_tick_count, 1);
    EXPECT_EQ(peers.netUpdates, 1);
    EXPECT_FALSE(app->m_in_sync);
    EXPECT_TRUE(app->m_coin_changed);
    EXPECT_EQ(app->m_coin, 4);
    app->SyncSystems();  // right after the last tick
    EXPECT_EQ(app->m_tick_count, 1);
}

TEST_F(ApplicationFixture, FrameLoopTicksAtMostOncePerTickLimit) {
    app->SetUseSyncSystems(true);
    clSeqCountThread::sm_sleep_us = 1000;
    const double t0 = nsApplication::Now();
    app->RunSequence<clSeqCountThread>(40, 0);
    const double elapsed = nsApplication::Now() - t0;
    EXPECT_EQ(app->m_frame_count, 40);
    // Unpaced frames of at least 1 ms: 40 ms hold one tick limit (14.7 ms) at least.
    EXPECT_GE(app->m_tick_count, 1);
    EXPECT_LE(app->m_tick_count, static_cast<long>(elapsed / nsApplication::TickLimit(1.0f / 60.0f)) + 1);
}

TEST_F(ApplicationFixture, PacedFramesTakeAtLeastTheirFrameTime) {
    struct Case {
        int rate;
        bool syncControl;
    } cases[] = {{60, true}, {30, true}, {30, false}};
    for (const Case& c : cases) {
        clAppSystem::getInstance()->setFrameRate(c.rate);
        m_config->USE_SYNC_CONTROL = c.syncControl;
        clSeqCountThread::sm_frames = 0;
        const double t0 = nsApplication::Now();
        app->RunSequence<clSeqCountThread>(7, 0);
        // Paced frames: six full periods at least (the first 30 Hz frame does not sleep).
        EXPECT_GE(nsApplication::Now() - t0, 5.0 / c.rate) << c.rate << " " << c.syncControl;
    }
}

TEST_F(ApplicationFixture, ClockAtItsEarliestTimeRestartsThePowerOnCountOnce) {
    clLocale locale;
    clLocale::m_time_count = 0;
    clLocale::setSystemClock([]() -> unsigned long long { return 1293840000ull; });  // 2011-01-01 00:00:00
    app->Update();
    app->Update();
    EXPECT_EQ(clLocale::m_time_count, 2);
    EXPECT_EQ(peers.powerOnResets, 1);
    clLocale::setSystemClock([]() -> unsigned long long { return 1293840001ull; });
    app->Update();
    EXPECT_EQ(clLocale::m_time_count, 0);
    clLocale::setSystemClock(nullptr);
}

namespace {

struct stEndSeen {
    bool appInDestructor = false;
    bool partnerEnded = false;
    bool destroyed = false;
};

// A screen that runs until ended; its destructor looks at what it leans on.
class clSeqLeaning : public clFiber {
public:
    clSeqLeaning(stEndSeen* seen, clFiber** partner) : m_seen(seen), m_partner(partner) {}
    ~clSeqLeaning() override {
        m_seen->destroyed = true;
        m_seen->appInDestructor = clApplication::getInstance() != nullptr;
        m_seen->partnerEnded = m_partner && *m_partner && (*m_partner)->IsKilled();
    }
    void Run(void*) {
        for (;;) Yield();
    }

private:
    stEndSeen* m_seen;
    clFiber** m_partner;
};

}  // namespace

// Deleting the application with screens still live ends them all before the
// first is reaped, while the application and its objects still exist.
TEST_F(ApplicationFixture, DeletingTheApplicationEndsLiveScreensBeforeReapingThem) {
    stEndSeen first, second;
    clFiber* later = nullptr;
    clFiber* earlier = app->CreateFiber<clSeqLeaning>(&first, &later);
    later = app->CreateFiber<clSeqLeaning>(&second, nullptr);
    app->RegisterDrawFiber(earlier);
    app->Run();
    later->Suspend();
    app->Run();
    delete app;
    app = nullptr;
    EXPECT_TRUE(first.destroyed);
    EXPECT_TRUE(second.destroyed);
    EXPECT_TRUE(first.appInDestructor);
    EXPECT_TRUE(first.partnerEnded) << "the suspended partner is ended before the first is reaped";
}

TEST_F(ApplicationFixture, FrameTimersTakeTheUpdateDrawAndSwapOfEachFrame) {
    clPerformanceMonitor monitor;
    clPerformanceMonitor* pm = &monitor;
    // A frame's work of 3 ms lies in the update (the sequence runs there) and
    // in the whole frame; the draw and swap pass are timed apart from it.
    clSeqCountThread::sm_sleep_us = 3000;
    EXPECT_EQ(app->RunSequence<clSeqCountThread>(3, 0), 0);
    EXPECT_GE(pm->getLast(PERF_JOB), 0.003);
    EXPECT_GE(pm->getLast(PERF_TOTAL), pm->getLast(PERF_JOB));
    EXPECT_LT(pm->getLast(PERF_DRAW), 0.003);
    EXPECT_GE(pm->getLast(PERF_TOTAL),
              pm->getLast(PERF_JOB) + pm->getLast(PERF_DRAW) + pm->getLast(PERF_SWAP));
    EXPECT_EQ(pm->getLast(-1), 0.0);
    EXPECT_EQ(pm->getLast(64), 0.0);
}
