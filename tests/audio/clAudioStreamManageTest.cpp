// The music manager over the real stream layer and reader thread, on the core
// without device (the test steps the blocks), with a small music bank at the
// game's path: play, ready, go and stop as the screens use them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "audio/clAudioStreamManage.h"
#include "mkdata/SoundBank.h"
#include "mkdata/SoundBgm.h"
#include "sound/LibHarness.h"
#include "sound/VoSound2Bus.h"
#include "sound/VoSound2Stream.h"
#include "support/TestSupport.h"

namespace {

using namespace nsAudio;

class StreamManage : public nsSoundFixture::clLibTest {
protected:
    void SetUp() override {
        clLibTest::SetUp();
        m_bank = Bank();
        const std::string dir = m_dir.file("data/sound/jp/sample");
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/BGM.vbk", std::ios::binary) << m_bank;
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        voSound2BusSetVol(1, 0);
        m_mgr.reset(new clAudioStreamManage());
        m_mgr->initialize();
        ASSERT_EQ(_voSound2StreamGetStreamNum(), 1);
    }
    virtual std::string Bank() {
        // Six short pieces on the music bus; 3 and 5 loop, the rest play once.
        std::vector<nsMkdata::stToneDesc> tones(6);
        for (int i = 0; i < 6; ++i) {
            tones[i].rate = 44100;
            tones[i].channels = 2;
            const std::vector<int16_t> mono = nsMkdata::SineTone(220.0 * (i + 1), 44100, 22050);
            for (int16_t v : mono) {
                tones[i].samples.push_back(v);
                tones[i].samples.push_back(v);
            }
            tones[i].outBus = 1;
            tones[i].flag = 3;
            tones[i].loop = i == 3 || i == 5;
        }
        return nsMkdata::SoundBankBytes(40, tones);
    }
    void TearDown() override {
        {
            nsSoundFixture::clBlockPump pump;
            m_mgr.reset();
        }
        m_cwd.reset();
        clLibTest::TearDown();
    }
    // Game frames: the library step, the manager's step and a few blocks.
    // A wait ends as soon as its state is there: the bound only catches a
    // hang (600 frames, under a second, once ran out before the reader
    // thread of a loaded machine had queued the IS14 piece).
    bool Frames(const std::function<bool()>& until, int most = 20000) {
        for (int i = 0; i < most; ++i) {
            if (until()) return true;
            voSound2Main(16);
            m_mgr->update();
            for (int b = 0; b < 3; ++b) klarCoreProcessBlock();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return until();
    }
    // A call that stops what plays waits for the reader and the core voice to
    // let go, which takes the mixing thread's blocks.
    static void WithMixing(const std::function<void()>& f) {
        nsSoundFixture::clBlockPump pump;
        f();
    }
    static int Status() { return voSound2StreamGetStatus(0); }
    static float CompDb() {
        voFLOAT db = -1000;
        return _voSound2StreamGetDecibelForComp(0, &db) == VOD_SOUND2_OK ? db : -1000.0f;
    }
    std::string m_bank;
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clAudioStreamManage> m_mgr;
};

TEST_F(StreamManage, PlayKeepsTheCurrentPieceOnlyWhenAsked) {
    m_mgr->play(3, SND_CTRL_KEEP);
    ASSERT_TRUE(Frames([] { return Status() == 3 && voSound2StreamGetPlaySamples(0) > 4000; }));
    const int before = voSound2StreamGetPlaySamples(0);
    m_mgr->play(3, SND_CTRL_KEEP);  // already current: nothing
    EXPECT_EQ(Status(), 3);
    EXPECT_GE(voSound2StreamGetPlaySamples(0), before);
    WithMixing([&] { m_mgr->play(3, SND_CTRL_NONE); });  // restarts from the top
    ASSERT_TRUE(Frames([] { return Status() == 3; }));
    EXPECT_LT(voSound2StreamGetPlaySamples(0), before);
    EXPECT_EQ(m_mgr->getCurrentTone(), 3);
    // A stop forgets the piece, so a kept request starts it again.
    m_mgr->stop();
    EXPECT_EQ(m_mgr->getCurrentTone(), -1);
    ASSERT_TRUE(Frames([] { return Status() == 0; }));
    m_mgr->play(3, SND_CTRL_KEEP);
    EXPECT_TRUE(Frames([] { return Status() == 3; }));
}

TEST_F(StreamManage, APreparedPieceWaitsForItsGoOrStartsByItself) {
    m_mgr->ready(5, SND_READY_WAIT);
    ASSERT_TRUE(Frames([] { return Status() == 2; }));
    Frames([] { return false; }, 20);
    EXPECT_EQ(Status(), 2);  // ready, waiting for the go
    EXPECT_EQ(voSound2StreamGetPlaySamples(0), 0);
    EXPECT_TRUE(m_mgr->isReady());
    m_mgr->go(0);
    EXPECT_TRUE(Frames([] { return Status() == 3; }));

    WithMixing([&] { m_mgr->ready(5, SND_READY_AUTO); });  // no go at all
    EXPECT_TRUE(Frames([] { return Status() == 3; }));
}

TEST_F(StreamManage, AGoBeforeReadinessStartsOnceReadyWithoutItsFade) {
    // Asked for before the reader has queued anything: the fade is dropped.
    m_mgr->ready(5, SND_READY_WAIT);
    m_mgr->go(30);
    ASSERT_TRUE(Frames([] { return Status() == 3; }));
    EXPECT_FLOAT_EQ(CompDb(), 0.0f);

    // After readiness the same go fades in: the first blocks are below full level.
    WithMixing([&] { m_mgr->ready(5, SND_READY_WAIT); });
    ASSERT_TRUE(Frames([] { return Status() == 2; }));
    m_mgr->update();
    m_mgr->go(30);
    EXPECT_EQ(Status(), 3);
    klarCoreProcessBlock();
    EXPECT_LT(CompDb(), -1.0f);
    Frames([] { return false; }, 5);  // 30 ms is five blocks
    EXPECT_FLOAT_EQ(CompDb(), 0.0f);
}

TEST_F(StreamManage, AMissingBankOrPieceLeavesTheMusicSilent) {
    m_mgr->play(9, SND_CTRL_NONE);
    EXPECT_TRUE(Frames([] { return Status() == 0; }));
    EXPECT_FALSE(m_mgr->isPlaying(0));
    EXPECT_TRUE(m_mgr->isIdle());
}

// The generated music bank: its IS14 piece streams through ready and go and loops.
class GeneratedMusic : public StreamManage {
protected:
    std::string Bank() override {
        std::string bank, error;
        EXPECT_TRUE(nsMkdata::BgmBankBytes(bank, error)) << error;
        EXPECT_LT(bank.size(), 40u << 20);
        return bank;
    }
};

std::atomic<int> s_loops{0};
void OnLoop(voSINT32, void*) { s_loops++; }

TEST_F(GeneratedMusic, TheIs14PieceStreamsAndLoops) {
    s_loops = 0;
    voSound2StreamSetLoopCallback(0, &OnLoop, nullptr);
    m_mgr->ready(nsMkdata::kBgmIs14Tone, SND_READY_WAIT);
    ASSERT_TRUE(Frames([] { return Status() == 2; }));
    m_mgr->update();
    m_mgr->go(0);
    ASSERT_EQ(Status(), 3);
    double peak = 0;
    for (int b = 0; b < 400; ++b) {
        klarCoreProcessBlock();
        const float* m = klarCoreGetMasterBuffer();
        for (int i = 0; i < 256 * KLAR_CHANNELS; ++i) peak = std::max(peak, double(std::fabs(m[i])));
    }
    EXPECT_GT(peak, 0.05);
    // About ten seconds of music, twice over.
    ASSERT_TRUE(Frames([] { return s_loops.load() >= 2; }, 3000));
    EXPECT_EQ(voSound2StreamGetLastError(0), VOD_SOUND2_OK);
    EXPECT_EQ(Status(), 3);
}

}  // namespace
