// The output device and its mixing thread against a scripted plug-in.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "SoundFixtures.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreDevice.h"
#include "sound/core/KlarCoreSettings.h"
#include "support/TestSupport.h"
#include "syspriod/SysPrioDaemon.h"

namespace {

// Entry points of the scripted plug-in by which a test steers and inspects it. They are null until
// Start has looked them up.
struct stStub {
    void (*push)(int);
    int (*drain)(int);
    int (*waitTurns)(int, int);
    int (*counter)(const char*);
    const char* (*text)(const char*);
    const int32_t* (*block)(int);
    int (*applied)(int, uint32_t*, uint32_t*);
};

std::string StubPath(const char* name) { return nsTest::BinDir() + "/tests/sound/lib" + name + ".so"; }

// Links the chosen stub under the file name the core opens from the working directory. The target
// path must be usable from there, whatever the directory is at the time.
void InstallPlugin(const nsTest::clTempDir& dir, const char* name) {
    ASSERT_EQ(symlink(StubPath(name).c_str(), dir.file("pcmdrv.dll").c_str()), 0);
}

// Gives each test a fresh directory holding the plug-in and makes it the working directory. The
// core is not started here, because some tests have to act before the device exists; they call
// Start themselves.
class KlarCoreDevice : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlugin(m_dir, "stubpcmdrv");
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
    }

    void Start() {
        ASSERT_TRUE(klarCoreInit());
        // RTLD_NOLOAD succeeds only if the library is already loaded, so this finds the very
        // instance the core opened, with its counters. The handle is not closed, which keeps the
        // library mapped and the stub functions callable even after klarCoreQuit.
        void* h = dlopen("./pcmdrv.dll", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(h, nullptr);
        m_stub.push = reinterpret_cast<void (*)(int)>(dlsym(h, "stub_push_wait"));
        m_stub.drain = reinterpret_cast<int (*)(int)>(dlsym(h, "stub_drain"));
        m_stub.waitTurns = reinterpret_cast<int (*)(int, int)>(dlsym(h, "stub_wait_turns"));
        m_stub.counter = reinterpret_cast<int (*)(const char*)>(dlsym(h, "stub_counter"));
        m_stub.text = reinterpret_cast<const char* (*)(const char*)>(dlsym(h, "stub_text"));
        m_stub.block = reinterpret_cast<const int32_t* (*)(int)>(dlsym(h, "stub_block"));
        m_stub.applied = reinterpret_cast<int (*)(int, uint32_t*, uint32_t*)>(dlsym(h, "stub_applied"));
        ASSERT_NE(m_stub.applied, nullptr);
    }

    // Lets the thread take these wait answers and finish their turns.
    void Answer(std::initializer_list<int> answers) {
        // The answers are queued first and then waited for together, so on return the counters
        // include the turns they caused.
        for (int a : answers) m_stub.push(a);
        ASSERT_TRUE(m_stub.drain(5000));
    }

    // Members are destroyed in reverse order, so the working-directory guard goes before the
    // directory it points into.
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    stStub m_stub{};
};

TEST_F(KlarCoreDevice, OpensTheCardAsTheCabinetNeedsIt) {
    Start();
    EXPECT_STREQ(m_stub.text("card"), "default");
    EXPECT_STREQ(m_stub.text("pcm"), "surround51");
    EXPECT_EQ(m_stub.counter("channels"), 6);
    EXPECT_EQ(m_stub.counter("bits"), 32);
    EXPECT_EQ(m_stub.counter("rate"), 48000);
    EXPECT_EQ(m_stub.counter("period"), 256);
    EXPECT_EQ(klarCoreGetNumSpeakers(), 6);
}

// An answer of at least 256 frames or a negative one leads to a write; 0 and 255 do not. The
// stub's counters run on through the loop, hence the differences.
TEST_F(KlarCoreDevice, WritesOneBlockPerWaitAnswerOfAFullPeriod) {
    Start();
    struct stCase {
        int answer;
        int writes;
    } cases[] = {{255, 0}, {0, 0}, {256, 1}, {300, 1}, {-1, 1}, {-2, 1}};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.answer);
        const int before = m_stub.counter("writes"), startsBefore = m_stub.counter("starts");
        const uint32_t frames = klarCoreGetFrameCount();
        Answer({c.answer});
        EXPECT_EQ(m_stub.counter("writes") - before, c.writes);
        EXPECT_EQ(m_stub.counter("starts") - startsBefore, c.writes);  // started after every write
        // The frame count goes up by one for a written block, not by 256.
        EXPECT_EQ(klarCoreGetFrameCount() - frames, uint32_t(c.writes));
        if (c.writes) {
            EXPECT_EQ(m_stub.counter("writeFrames"), 256);
        }
    }
}

// A turn writes what the turn before mixed and then mixes the next block. Three answers are
// therefore needed: the first write carries the zeroed buffer, the second the block in which the
// voice fades in, and the third its steady level.
TEST_F(KlarCoreDevice, EachWriteCarriesTheBlockMixedTheTurnBefore) {
    Start();
    const std::string header = nsSoundFixture::PcmHeader(1, 48000, 4096);
    const std::string body = nsSoundFixture::Samples16(std::vector<int16_t>(4096, 16384), false);
    const int32_t v = klarCoreAcquireVoice();
    ASSERT_EQ(klarCoreVoiceSubmitBuffer(v, KlarFourCC("PCML"), header.data(), 20, body.data(),
                                        uint32_t(body.size())),
              0);
    klarCoreVoiceSetSpeakerVolumeSingle(v, 0.25f, 2, 0);  // master channel 2 lands at position 4
    klarCoreVoicePlay(v);
    Answer({256, 256, 256});
    ASSERT_EQ(m_stub.counter("writes"), 3);
    const int32_t* first = m_stub.block(0);
    for (int i = 0; i < 256 * 6; ++i) ASSERT_EQ(first[i], 0) << i;  // the zeroed master buffer
    // The sample 16384 is 0.5 of full scale, and 0.5 * 2^31 = 1073741824. Speaker volume 0.25
    // leaves a quarter of that at position 4, and position 2 belongs to a master channel this
    // voice does not feed.
    const int32_t* third = m_stub.block(2);
    EXPECT_EQ(third[100 * 6 + 0], 1073741824);
    EXPECT_EQ(third[100 * 6 + 1], 1073741824);
    EXPECT_EQ(third[100 * 6 + 4], 1073741824 / 4);
    EXPECT_EQ(third[100 * 6 + 2], 0);
}

// A device that fails every wait at once must not spin the real-time thread:
// each failed turn is followed by a block's rest (a lower bound only).
TEST_F(KlarCoreDevice, FailingWaitsRestABlockTimeBetweenTurns) {
    Start();
    const int turns = 7;
    const auto begin = std::chrono::steady_clock::now();
    Answer({-1, -1, -1, -1, -1, -1, -1});
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // Seven failing turns have six rests between them, each 256 / 48000 s = 5.333 ms, which makes
    // about 32 ms.
    EXPECT_GE(ms, (turns - 1) * 5.333);
}

// Master frames have 8 slots and output frames 6. Slots 0 and 1 keep their place, 2 and 3 go to
// positions 4 and 5, 4 and 5 go to positions 2 and 3, and slots 6 and 7 have no output position.
TEST(KlarCoreDeviceConvert, ChannelOrderScaleAndSaturation) {
    std::vector<float> master(256 * 8, 0.0f);
    // Prefilled with 7 so that a position the conversion leaves out cannot pass for silence; the
    // check of the last sample relies on it.
    std::vector<int32_t> out(256 * 6, 7);
    const float frame0[8] = {0.1f, 0.2f, 0.5f, 0.4f, 0.3f, 0.6f, 0.9f, 0.9f};
    std::memcpy(master.data(), frame0, sizeof(frame0));
    master[8 + 2] = -0.25f;
    master[16 + 0] = 1.0f;
    master[16 + 1] = -1.0f;
    master[16 + 3] = 7.5f;
    master[16 + 4] = -3.0f;
    CklarCoreDevice::ConvertBlock(master.data(), out.data());
    EXPECT_EQ(out[4], 1073741824);  // master 2 -> position 4
    EXPECT_EQ(out[6 + 4], -536870912);
    EXPECT_EQ(out[0], int32_t(0.1f * 2147483648.0));
    EXPECT_EQ(out[5], int32_t(0.4f * 2147483648.0));  // master 3 -> position 5
    EXPECT_EQ(out[2], int32_t(0.3f * 2147483648.0));  // master 4 -> position 2
    EXPECT_EQ(out[3], int32_t(0.6f * 2147483648.0));  // master 5 -> position 3
    // 1.0 * 2^31 is one more than the largest int32, so even exact full scale needs the limit, not
    // just values such as 7.5.
    EXPECT_EQ(out[12 + 0], 2147483647);               // full scale saturates
    EXPECT_EQ(out[12 + 1], -2147483647 - 1);
    EXPECT_EQ(out[12 + 5], 2147483647);
    EXPECT_EQ(out[12 + 2], -2147483647 - 1);
    EXPECT_EQ(out[255 * 6 + 5], 0);
}

TEST_F(KlarCoreDevice, HardwareVolumesReachThePluginOnTheNextTurn) {
    EXPECT_EQ(pcmdrv_getHwMixerMaxVol(0), 0u);  // no device yet
    EXPECT_EQ(pcmdrv_getHwMixerStatus(0), 0u);
    // Without a device this call must simply return; the volume read after Start is 90, not this
    // 1.
    pcmdrv_setHwMixerVol(0, 1, 1);
    Start();
    EXPECT_EQ(pcmdrv_getHwMixerMaxVol(0), 100u);
    EXPECT_EQ(pcmdrv_getHwMixerStatus(0), 1u);
    EXPECT_EQ(pcmdrv_getHwMixerStatus(1), 0u);
    EXPECT_EQ(pcmdrv_getHwMixerStatus(16), 0u);
    uint32_t l = 0, r = 0;
    pcmdrv_getHwMixerVol(0, &l, &r);
    EXPECT_EQ(l, 90u);
    const int turns = m_stub.counter("turns");
    // Values above the maximum are cut to it, 1000000 to 100, and reading back shows the cut value
    // at once, before the plug-in has it.
    pcmdrv_setHwMixerVol(0, 1000000, 5);
    pcmdrv_getHwMixerVol(0, &l, &r);
    EXPECT_EQ(l, 100u);
    EXPECT_EQ(r, 5u);
    // A turn may already be past the point where it picks up volumes, so two more turns are
    // awaited to have a complete one after the change.
    ASSERT_TRUE(m_stub.waitTurns(turns + 2, 5000));  // a turn with no block due applies it too
    uint32_t al = 0, ar = 0;
    EXPECT_EQ(m_stub.applied(0, &al, &ar), 1);
    EXPECT_EQ(al, 100u);
    EXPECT_EQ(ar, 5u);
}

TEST_F(KlarCoreDevice, MixingThreadAsksForItsOwnPriority) {
    const std::string fifo = m_dir.file("pipe");
    nsSysPrio::clSysPrioDaemon daemon(fifo, getuid());
    std::string error;
    ASSERT_TRUE(daemon.Start(error)) << error;
    // The path must be set before Start, since the thread sends its request when it starts up; the
    // daemon is already listening by then.
    klarCoreSettings().priorityFifo = fifo;
    Start();
    ASSERT_TRUE(daemon.WaitForRequests(1, 5000));
    const nsSysPrio::stRequest r = daemon.Requests()[0];
    EXPECT_EQ(r.name, "klarCoreWorker");
    EXPECT_EQ(r.command, 30);
    EXPECT_EQ(r.value1, SCHED_RR);
    EXPECT_EQ(r.value2, sched_get_priority_max(SCHED_RR) - 1);
    // One answered wait makes sure the loop has run and the stub has noted the id of the waiting
    // thread.
    Answer({0});
    EXPECT_EQ(r.target, m_stub.counter("waitTid"));  // the thread that runs the loop
    EXPECT_NE(r.target, getpid());
}

TEST_F(KlarCoreDevice, QuitStopsTheThreadAndClosesThePlugin) {
    Start();
    Answer({256});
    EXPECT_TRUE(klarCoreQuit());
    EXPECT_EQ(pcmdrv_getHwMixerMaxVol(0), 0u);
    // A second quit has nothing left to stop and reports false.
    EXPECT_FALSE(klarCoreQuit());
}

// Atomic because the effect runs on the mixing thread while the test thread shuts the core down.
std::atomic<bool> s_effectDestroyed{false};
std::atomic<int> s_callsAfterDestroy{0};
// Passes the sound through unchanged, 8 floats a frame, and counts calls that come after the
// destroy function has run.
int32_t WatchedFx(float* out, const float* in, int32_t frames, void*) {
    if (s_effectDestroyed) ++s_callsAfterDestroy;
    std::memcpy(out, in, sizeof(float) * 8 * frames);
    return frames;
}
bool WatchedCreate(void*, const void*) { return true; }
void WatchedDestroy(void*) { s_effectDestroyed = true; }

// Stores the effect in entry 0, puts it on bus 0 and quits while blocks are still being mixed.
// Quitting has to end the mixing before it destroys the stored effect, or the counter rises.
TEST_F(KlarCoreDevice, QuitNeverRunsAStoredEffectAfterDestroyingIt) {
    Start();
    const KLAR_FX_INFO info = {KlarFourCC("WTCH"), WatchedFx, 0, 0, WatchedCreate, WatchedDestroy, nullptr};
    ASSERT_EQ(klarCoreRegisterFx(&info), info.nFxID);
    ASSERT_TRUE(klarCoreFxCreate(0, info.nFxID, nullptr));
    klarCoreFxBusAssignFx(0, 0);
    std::atomic<bool> done{false};
    std::thread feeder([&] {  // blocks keep coming while the core shuts down
        while (!done) {
            m_stub.push(256);
            usleep(500);
        }
    });
    EXPECT_TRUE(klarCoreQuit());
    // The feeder is stopped only after the quit has returned, so the shutdown happens under load
    // from beginning to end.
    done = true;
    feeder.join();
    EXPECT_TRUE(s_effectDestroyed);
    EXPECT_EQ(s_callsAfterDestroy, 0);
}

class KlarCoreDeviceDeath : public ::testing::Test {
protected:
    // The threadsafe style runs the death test in a freshly started copy of the program instead of
    // a bare fork, which matters for code that starts threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    nsTest::clTempDir m_dir;
};

// The directory is left empty, so loading fails. The pattern expects both the core's own line and
// the one that follows it on the error output.
TEST_F(KlarCoreDeviceDeath, MissingPluginEndsTheProgram) {
    nsTest::clScopedCwd cwd(m_dir.path());
    EXPECT_EXIT(klarCoreInit(), ::testing::ExitedWithCode(1), "klarCoreDevice: .*pcmdrv.dll.*\npcmAlsaDrv: ");
}

TEST_F(KlarCoreDeviceDeath, PluginWithoutMixerStatusEndsTheProgram) {
    InstallPlugin(m_dir, "stubpcmdrv_nomixsts");
    nsTest::clScopedCwd cwd(m_dir.path());
    EXPECT_EXIT(klarCoreInit(), ::testing::ExitedWithCode(1),
                "klarCoreDevice: .*pcmdrv_mixsts.*\npcmAlsaDrv: ");
}

TEST_F(KlarCoreDeviceDeath, FailingPluginInitEndsTheProgram) {
    InstallPlugin(m_dir, "stubpcmdrv");
    nsTest::clScopedCwd cwd(m_dir.path());
    // The variable is set inside the statement, which runs in the child process, so the failure
    // does not leak into other tests.
    EXPECT_EXIT(
        {
            setenv("STUB_PCMDRV_INIT_FAIL", "1", 1);
            klarCoreInit();
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
