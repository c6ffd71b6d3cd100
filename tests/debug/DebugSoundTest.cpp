// The sound test screens against the sound layer's call log: for each screen
// a table of button scripts and the calls they make, in order (the per-frame
// status and position calls left out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugScreenTestSupport.h"
#include "debug/DebugSound.h"

namespace {

using namespace nsDebugTest;
using nsAudio::nsSNDCallLog::Calls;

constexpr int U = BUTTON_UP, D = BUTTON_DOWN, L = BUTTON_LEFT, R = BUTTON_RIGHT, OK = BUTTON_DECIDE,
              BACK = BUTTON_BACK, A = BUTTON_A, SHARP = BUTTON_SHARP;
// Four pad buttons held at once: SetPad turns these bits into buttons 4, 5, 8 and 9. Both
// background music loops below are ended with it, and their entry functions then return 1 instead
// of the 0 of a normal exit.
constexpr int kQuit = 0x10 | 0x20 | 0x100 | 0x200;

// One row of a table: steps holds one button mask per frame, with 0 for a released pad, and calls
// is the exact log expected afterwards, order and repeats included.
struct stCase {
    const char* name;
    std::vector<int> steps;
    std::vector<std::string> calls;
};

// Runs a screen's entry function with a scripted pad and compares what the sound layer logged. The
// base class's TearDown switches the log off and empties it again.
class DebugSoundTest : public DebugScreenFixture {
protected:
    void SetUp() override {
        DebugScreenFixture::SetUp();
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
    }
    // The calls of one run of `entry`, without those made every frame.
    std::vector<std::string> Run(int (*entry)(int), const std::vector<int>& steps) {
        // Several cases run within one test, so the log is emptied before each run, or the calls
        // of the case before would count towards this one.
        nsAudio::nsSNDCallLog::Clear();
        // Script only installs the per-frame callback and returns. The steps are played while
        // entry runs the frame loop, so it has to come first.
        Script(steps);
        EXPECT_EQ(entry(0), 0);
        EXPECT_FALSE(m_timed_out);
        std::vector<std::string> out;
        for (const std::string& c : Calls()) {
            const bool perFrame =
                c.find("IsPlaying") != std::string::npos || c.find("SetPos") != std::string::npos ||
                c.find("SetVolPer") != std::string::npos || c.find("SetRpm") != std::string::npos;
            // The search for SetVolPer also catches SNDOtherSetVolPer, which the Other screen's
            // table expects, so a call starting with that name is kept.
            if (!perFrame || c.find("SNDOtherSetVolPer") == 0) out.push_back(c);
        }
        return out;
    }
    void Check(int (*entry)(int), const std::vector<stCase>& cases) {
        for (const stCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Run(entry, c.steps), c.calls);
        }
    }
    static std::vector<int> Cat(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // Unlike Presses, this puts no released frame between the states or after them, so the screen
    // sees one long hold. The round brackets matter: braces would make a vector of the two
    // numbers.
    static std::vector<int> Hold(int bits, int frames) { return std::vector<int>(size_t(frames), bits); }
};

TEST_F(DebugSoundTest, Oneshot) {
    // Left from id 0 gives 266, the last id. Volume starts at 1: twelve lefts are more than the
    // ten steps of 0.1 down to 0, so the floor is reached, and fifteen rights from there give 1.5.
    // The left hold is longer than the right one because it must cross the whole range from 22050
    // to -22050.
    Check(&SeqDebugFMerowSoundOneshot,
          {
              {"id wraps below 0, play, stop, exit",
               Presses({L, OK, BACK, U, OK}),
               {"SNDOneshotPlay(266,1,0)", "SNDOneshotStop(266)", "voSound2KeyAllOff()",
                "voSound2KeyAllOff()"}},
              {"volume floor 0 and no ceiling",
               Cat({Presses({D, L, L, L, L, L, L, L, L, L, L, L, L,  OK, R, R, R,
                             R, R, R, R, R, R, R, R, R, R, R, R, OK, U,  U, OK})}),
               {"SNDOneshotPlay(0,0,0)", "SNDOneshotPlay(0,1.5,0)", "voSound2KeyAllOff()",
                "voSound2KeyAllOff()"}},
              {"frequency held stops at 22050",
               Cat({Presses({D, D}), Hold(R, 260), Presses({OK}), Hold(L, 500), Presses({OK, D, OK})}),
               {"SNDOneshotPlay(0,1,22050)", "SNDOneshotPlay(0,1,-22050)", "voSound2KeyAllOff()",
                "voSound2KeyAllOff()"}},
          });
}

TEST_F(DebugSoundTest, Bgm) {
    // The music number runs from 0 to 11, so one left from 0 readies 11. One left on the volume
    // row likewise wraps round to 15.
    Check(&SeqDebugFMerowSoundBgm,
          {
              {"ready, fade in, fade out, volume wrap, exit",
               Presses({R, OK, A, SHARP, D, D, L, D, OK}),
               {"SNDStreamStop()", "SNDStreamReady(1,1)", "SNDStreamPlay(1,1000,0)", "SNDStreamFadeOut(1000)",
                "SNDSetBgmVolume(15)", "SNDStreamStop()", "SNDStreamStop()"}},
              {"back stops, number wraps below 0",
               Presses({L, BACK, OK, U, OK}),
               {"SNDStreamStop()", "SNDStreamStop()", "SNDStreamReady(11,1)", "SNDStreamStop()",
                "SNDStreamStop()"}},
          });
}

TEST_F(DebugSoundTest, Engine) {
    // Car 1 stays 1 after a left, and nine rights stop at 8 although seven would do. Decide on the
    // car releases the engine before initializing it again. What back does depends on the row: it
    // stops the engine on the rpm row, lets go of the accelerator, or shifts down.
    Check(&SeqDebugFMerowSoundEngine,
          {
              {"car stays within 1..8, play, back on rpm stops",
               Cat({Presses({L, OK, R, R, R, R, R, R, R, R, R, OK, D, D, BACK, U, U, U, OK})}),
               {"SNDEngineRelease(0)", "SNDEngineInitialize(0,1,0)", "SNDEnginePlay(0)",
                "SNDEngineRelease(0)", "SNDEngineInitialize(0,8,0)", "SNDEnginePlay(0)", "SNDEngineStop(0)",
                "SNDEngineStop(0)", "SNDEngineRelease(0)"}},
              {"accelerator and shift",
               Presses({D, D, D, OK, BACK, D, OK, BACK, D, D, OK}),
               {"SNDEngineAccelOn(0)", "SNDEngineAccelOff(0)", "SNDEngineShiftUp(0)", "SNDEngineShiftDown(0)",
                "SNDEngineStop(0)", "SNDEngineRelease(0)"}},
          });
}

TEST_F(DebugSoundTest, LoopStopsThePlayingLoopFirst) {
    // Built by hand because Presses takes only a written-out list. Each right is followed by a
    // released frame, so the twelve pairs count as twelve separate presses.
    std::vector<int> to12;
    for (int i = 0; i < 12; ++i) to12.insert(to12.end(), {R, 0});
    // The lists are exact about which stop calls appear: changing from loop 12 to 13 logs both
    // SNDStopNitro(3) and SNDStopNitro4(), while back logs SNDStopNitro5() alone. The second back
    // finds nothing playing and adds no call.
    Check(&SeqDebugFMerowSoundLoop,
          {
              {"nitro 12 stopped by the nitro stop before 13 starts",
               Cat({to12, Presses({OK, R, OK, BACK, BACK, U, OK})}),
               {"SNDLoopInitialize(0,0,0)", "SNDPlayNitro(3)", "SNDPlayNitro4()", "SNDFrequencyNitro(3,0)",
                "SNDFrequencyNitro4(0)", "SNDVolumeNitro(3,1)", "SNDVolumeNitro4(1)", "SNDStopNitro(3)",
                "SNDStopNitro4()", "SNDPlayNitro(4)", "SNDPlayNitro5()", "SNDFrequencyNitro(4,0)",
                "SNDFrequencyNitro5(0)", "SNDVolumeNitro(4,1)", "SNDVolumeNitro5(1)", "SNDStopNitro5()",
                "SNDLoopRelease()"}},
              {"back and exit with nothing playing stop nothing",
               Presses({BACK, U, OK}),
               {"SNDLoopInitialize(0,0,0)", "SNDLoopRelease()"}},
              {"a car loop and a road loop",
               Presses({OK, L, L, L, L, OK, BACK, U, OK}),
               {"SNDLoopInitialize(0,0,0)", "SNDPlayAir()", "SNDFrequencyAir(0)", "SNDVolumeAir(1)",
                "SNDStopAir()", "SNDPlayRoad(0)", "SNDPlayRoadConcrete()", "SNDFrequencyRoad(0,0)",
                "SNDFrequencyRoadConcrete(0)", "SNDVolumeRoad(0,1)", "SNDVolumeRoadConcrete(1)",
                "SNDStopRoadConcrete()", "SNDLoopRelease()"}},
          });
}

TEST_F(DebugSoundTest, OtherPositionGrowsWithoutLimit) {
    float position = 0;
    // The callback runs before the pad is set for its frame, so it sees the result of earlier
    // steps. Once the screen's fiber is gone FindFiber returns null and position keeps the last
    // value read.
    Script(Cat({Presses({D, D, D}), Hold(L, 120), Presses({D, OK})}), [&](int) {
        if (auto* s = FindFiber<clDebugSoundOtherThread>()) position = s->State().position;
    });
    EXPECT_EQ(SeqDebugFMerowSoundOther(0), 0);
    EXPECT_LE(position, -100.0f);
    Check(&SeqDebugFMerowSoundOther,
          {
              {"play, back stops, exit",
               Presses({R, OK, BACK, U, OK}),
               {"SNDOtherInitialize()", "SNDOtherPlay(1)", "SNDOtherSetVolPer(1,1)",
                "SNDOtherSetFrequency(1,0)", "SNDOtherStop(1)", "SNDOtherRelease()"}},
          });
}

TEST_F(DebugSoundTest, EnvSilencesEveryVoiceOnExit) {
    Check(&SeqDebugFMerowSoundEnv,
          {
              {"tone wraps, key on, back, exit",
               Presses({L, OK, BACK, D, OK}),
               {"voSound2KeyAllOff()", "voSound2_3DKeySetOnID(2,34)", "voSound2KeyAllOff()",
                "voSound2KeyAllOff()", "voSound2KeyAllOff()"}},
          });
    Check(&SeqDebugFMerowSoundMixerTest,
          {
              {"mixer: play 7, stop, exit",
               Presses({OK, BACK, D, OK}),
               {"SNDOneshotPlay(7)", "SNDOneshotStop(7)", "voSound2KeyAllOff()", "voSound2KeyAllOff()"}},
          });
}

// The listener screen leaves only on back; its cursor does not wrap.
TEST_F(DebugSoundTest, ListenerLeavesOnBack) {
    // Both start outside the cursor's range, so the first value seen replaces them. If the
    // screen's fiber were never found, lo would stay 9 and the check would fail.
    int lo = 9, hi = -1;
    Script(Presses({U, D, D, OK, BACK}), [&](int) {
        if (auto* s = FindFiber<clDebugSoundListener>()) {
            lo = std::min(lo, s->Cursor());
            hi = std::max(hi, s->Cursor());
        }
    });
    EXPECT_EQ(SeqDebugFMerowSoundListener(0), 0);
    EXPECT_FALSE(m_timed_out);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
}

// 25 s of frames make one track; the screen runs until the framework ends it.
TEST_F(DebugSoundTest, BgmLoopAdvancesEvery25Seconds) {
    // Rounded up to get past the 25 seconds: at 1/60 s a frame this is about 1501 frames. The ten
    // frames added below are far too few for a second track, so the count must be exactly 1.
    const int perTrack = int(25.0f / clAppSystem::getInstance()->getFrameSec()) + 1;
    int tracks = 0;
    Script(Cat({Presses({OK}), Hold(0, perTrack + 10), Hold(kQuit, 4)}), [&](int) {
        if (auto* s = FindFiber<clDebugSoundBgmLoopThread>()) tracks = s->State().tracks;
    });
    nsAudio::nsSNDCallLog::Clear();
    // Run cannot be used here, since it expects the entry function to return 0.
    EXPECT_EQ(SeqDebugFMerowSoundBgmLoop(0), 1);
    EXPECT_EQ(tracks, 1);
    EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDStreamPlay(0,1,0)"), 1);
    EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDStreamReady(1,1)"), 1);
}

// With no stream playing each fiber ends on its first frame and the next one
// readies the next music; the quit key ends the loop.
TEST_F(DebugSoundTest, BgmLoopFiberReadiesTheNextMusicAndQuits) {
    // The counters are static and outlive the fibers, so they are reset before the loop count is
    // checked.
    clDebugSoundBgmLoopFiberThread::ResetCounters();
    Script(Cat({Hold(0, 14), Hold(kQuit, 4)}));
    nsAudio::nsSNDCallLog::Clear();
    EXPECT_EQ(SeqDebugFMerowSoundBgmLoopFiber(0), 1);
    EXPECT_FALSE(m_timed_out);
    EXPECT_GE(clDebugSoundBgmLoopFiberThread::LoopCount(), 12);
    std::vector<std::string> readies;
    for (const std::string& c : Calls())
        if (c.find("SNDStreamReady") == 0) readies.push_back(c);
    // An ASSERT, not an EXPECT, because the loop below reads entries 0 to 12 and must not run on a
    // shorter list.
    ASSERT_GE(readies.size(), 13u);
    // The thirteenth entry shows the wrap: 12 % 12 is 0, so the first music is readied again after
    // number 11.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(readies[i], "SNDStreamReady(" + std::to_string(i % 12) + ",1)");
}

}  // namespace
