// Whole races with recorded runs: the player's run recorded in Time Attack,
// then raced back as target cars.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/AudioRecorder.h"
#include "engine/ekCIdExc.h"
#include "engine/ekCRival.h"
#include "engine/ekCSampler.h"
#include "engine/ekCState.h"
#include "engine/ekCTarget.h"
#include "engine/ekRunSaver.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"
#include "mkdata/TrailFile.h"
#include "racerun/RaceRun.h"
#include "support/TestSupport.h"

namespace {

// One Time Attack run on San Francisco, recorded once for the whole suite.
class ekSeqTarget : public ::testing::Test {
protected:
    // Static because gtest builds a new fixture object for each test, while the recording has to
    // outlive them all.
    static nsTest::clTempDir* s_dir;
    static std::string s_run;
    static nsRaceRun::stResult s_rec;

    // gtest calls this before the first test of the suite. The directory must exist before the
    // run, since the recorder writes s_run into it, and the frame bound gives the pilot 280 s at
    // 60 frames a second to reach the goal.
    static void SetUpTestSuite() {
        s_dir = new nsTest::clTempDir;
        s_run = s_dir->file("sf.bin");
        nsRaceRun::stOptions o;
        o.course = 3;
        o.mode = 3;
        o.maxFrames = 60 * 280;
        o.record = s_run;
        s_rec = nsRaceRun::Run(o);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // Builds a race with the own cabinet present and target slot 0 owned by cabinet 0. The
    // recording tests pass a null file, so that slot then names no run.
    static ek::SConfigPlay Race(int course, int mode, const char* file) {
        ek::SConfigPlay c;
        c.SetDefault();
        c.RaceField.eCourse = course;
        c.eGameMode = mode;
        c.Friend.bPcbAry[0] = 1;
        c.bBandOff = 1;
        c.Target.nOwnerPcbAry[0] = 0;
        c.Target.pTrailFileAry[0] = file;
        return c;
    }
};

nsTest::clTempDir* ekSeqTarget::s_dir = nullptr;
std::string ekSeqTarget::s_run;
nsRaceRun::stResult ekSeqTarget::s_rec;

}  // namespace

TEST_F(ekSeqTarget, RecordedRunReachesTheGoalWithItsLapTimeAndGrade) {
    ASSERT_TRUE(s_rec.goal) << s_rec.trace;
    EXPECT_LT(s_rec.lapTime, FLT_MAX);
    EXPECT_NEAR(s_rec.lapTime, s_rec.goalTime, 0.2f);
    EXPECT_EQ(s_rec.skill, ek::GetPlayerSkill(GAME_COURSE_SAN_FRANCISCO, s_rec.lapTime));
    EXPECT_NE(s_rec.trace.find("lap="), std::string::npos);
    ek::CSampler s;
    s.Reset(s_run.c_str());
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.eStage, 3);
    EXPECT_EQ(s.nSampleAreaNum, 1);
    // The samples begin when the countdown ends, 8.16 s into the race, and not at its first frame.
    EXPECT_EQ(s.fStartSec, 8.16f);
    EXPECT_FLOAT_EQ(s.fSampleSec, 0.05f);
    EXPECT_NEAR(s.GetLapTime(), s_rec.lapTime, 1e-3f);
    EXPECT_EQ(s.nBranchSeed, 0x12345678u);
}

TEST_F(ekSeqTarget, LoneTargetFollowsItsRunInBothRaces) {
    ek::CSampler run;
    run.Reset(s_run.c_str());
    ASSERT_TRUE(run.Load());
    for (int mode : {1, 2}) {
        SSeqInitStatus init = ek::CSeq::Init(Race(3, mode, s_run.c_str()));
        ASSERT_EQ(init.bError, 0) << mode;
        const ek::CTarget* t = ek::CSeq::GetTarget(0);
        ASSERT_TRUE(t) << mode;
        const int grid = ek::CIdExc::nGridTargetAry[0], slot = ek::CIdExc::nVIdTargetAry[0];
        EXPECT_EQ(grid, 1);
        EXPECT_EQ(ek::CSeq::GetBranchSeed(), mode == 1 ? run.nBranchSeed : 0x12345678u);
        clGameInput idle;
        float worst = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            // The car stands where the run was at the play time of this step.
            const float played = t->fPlaySec;
            // Exec moves fPlaySec on, so the play time has to be read before the call; read
            // afterwards, the car would be compared with a later sample of the run.
            ek::CSeq::Exec(idle);
            // The first 20 s are left out of the comparison, and from then on the largest distance
            // between the car and its recording is kept.
            if (played > 20) worst = std::fmax(worst, std::fabs(t->GetOdo() - run.GetSample(played).fOdo));
        }
        EXPECT_LT(worst, 150) << mode;
        EXPECT_NEAR(t->fPlaySec, ek::CSeq::fSec, 0.05f);
        ek::SInfoCarDisp d{};
        ek::SInfoCarEffect e{};
        EXPECT_TRUE(ek::CSeq::GetInfoRivalCarDisp(slot, &d, &e));
        EXPECT_EQ(d.bVisible, 1);
        ek::SInfoCarHit h{};
        EXPECT_TRUE(ek::CSeq::GetInfoCarHit(slot, &h));
        EXPECT_GT(h.nCount, 0);
        ek::S2DInfoPlay p{};
        ASSERT_TRUE(ek::CSeq::Get2DInfoPlay(&p));
        EXPECT_EQ(p.bPresent[slot], 1);
        // The player gets no input and stays at the start, so the target must have less distance
        // left to the goal.
        EXPECT_LT(p.fDistance[slot], p.fMyDistance);
        ek::S2DInfoRival rv{};
        ASSERT_TRUE(ek::CSeq::Get2DInfoRival(&rv));
        EXPECT_EQ(rv.bPresent[slot], 1);
        EXPECT_LT(rv.fGap[slot], 0);  // the standing player is behind
        // Only target slot 0 was filled, so the next car slot is empty and the getter must refuse
        // it.
        EXPECT_FALSE(ek::CSeq::GetInfoRivalCarDisp(slot + 1, &d, &e));
        ek::CSeq::End();
        EXPECT_FALSE(ek::CSeq::GetInfoRivalCarDisp(slot, &d, &e));
    }
}

TEST_F(ekSeqTarget, UnusableRunsTurnTheSlotIntoACpuRival) {
    const std::string bad = s_dir->file("bad.bin"), shortRun = s_dir->file("short.bin");
    std::string bytes = nsTest::ReadFile(s_run);
    // Flipping one bit in the middle keeps the file's length, so the loader can reject it only by
    // its content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    nsTest::WriteFile(bad, bytes);
    nsTest::WriteFile(shortRun, nsMkdata::TrailBytes(nsMkdata::SampleTrail(3, 2, 120000, 60)));
    const std::string missing = s_dir->file("missing.bin");
    struct {
        int course;
        const char* file;
        bool load, course_;
    } cases[] = {{1, s_run.c_str(), false, true},
                 {3, bad.c_str(), true, false},
                 {3, shortRun.c_str(), true, false},
                 {3, missing.c_str(), true, false}};
    // A sound run from another course raises bCourse, while a damaged, short or missing file
    // raises bLoad. Neither refuses the race: bSetUp stays 0 and a CPU rival takes the slot.
    for (const auto& c : cases) {
        SSeqInitStatus init = ek::CSeq::Init(Race(c.course, 1, c.file));
        EXPECT_EQ(init.bLoad[0], c.load) << c.file;
        EXPECT_EQ(init.bCourse[0], c.course_) << c.file;
        EXPECT_EQ(init.bSetUp, 0);
        EXPECT_EQ(init.bIsCpu[0], 1);
        EXPECT_EQ(ek::CSeq::GetTarget(0), nullptr);
        EXPECT_NE(ek::CSeq::GetRivalCar(0), nullptr);
        // With no usable run to take a seed from, the race keeps the default one.
        EXPECT_EQ(ek::CSeq::GetBranchSeed(), 0x12345678u);
        clGameInput in;
        for (int i = 0; i < 120; ++i) EXPECT_EQ(ek::CSeq::Exec(in).bError, 0);
        ek::SInfoCarDisp d{};
        // The CPU rival is found under the number reserved for the target it replaces.
        EXPECT_TRUE(ek::CSeq::GetInfoRivalCarDisp(ek::CIdExc::nVIdTargetAry[0], &d, nullptr));
        ek::CSeq::End();
    }
}

TEST_F(ekSeqTarget, TargetsMakeNoSoundCallsOfTheirOwn) {
    // Their engine-sound models feed the link packet; only the player's car sounds.
    ek::SConfigPlay c = Race(3, 1, s_run.c_str());
    // Race has already filled slot 0, so slots 1 to 6 bring the field to seven targets.
    for (int i = 1; i < 7; ++i) {
        c.Target.nOwnerPcbAry[i] = 0;
        c.Target.pTrailFileAry[i] = s_run.c_str();
    }
    nsAudioRecorder::Clear();
    ASSERT_EQ(ek::CSeq::Init(c).bError, 0);
    clGameInput in;
    in.m_accel = 1;
    for (int i = 0; i < 60 * 20; ++i) ek::CSeq::Exec(in);
    ek::CSeq::End();
    nsAudioRecorder::bOn = false;
    int engine = 0;
    for (const std::string& l : nsAudioRecorder::Log) {
        // Keeps the log lines that start with Engine and carry an argument; the number after the
        // first space must be 0, the player's car.
        if (l.rfind("Engine", 0) != 0 || l.find(' ') == std::string::npos) continue;
        ++engine;
        EXPECT_EQ(std::atoi(l.c_str() + l.find(' ') + 1), 0) << l;
    }
    // Without this count an empty log would pass, as the loop above would have checked nothing.
    EXPECT_GT(engine, 0);
}

TEST_F(ekSeqTarget, AFullDiscIsReportedAtTheEnd) {
    ek::SConfigPlay c = Race(3, 3, nullptr);
    // On Linux /dev/full opens normally and fails on writing, so the error shows up when the run
    // is saved and not in Init.
    c.Sampling.pFile = "/dev/full";
    ASSERT_EQ(ek::CSeq::Init(c).bError, 0);
    clGameInput in;
    for (int i = 0; i < 600; ++i) ek::CSeq::Exec(in);
    const SSeqEndStatus end = ek::CSeq::End();
    EXPECT_EQ(end.bTargetSave, 1);
    EXPECT_EQ(end.bError, 1);
}

// Ended beside the frames, the race does not wait for its run's file: here
// the file is a pipe nobody reads until the end has returned. Read then, the
// run is whole and the loader takes it back.
TEST_F(ekSeqTarget, TheEndHandsTheRunOnAndItIsWrittenWhole) {
    const std::string pipe = s_dir->file("run.pipe"), copy = s_dir->file("run-copy.bin");
    // Opening a FIFO for writing blocks until someone opens it for reading, so a save made inside
    // End would hang there and show itself.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ek::SConfigPlay c = Race(3, 3, nullptr);
    c.Sampling.pFile = pipe.c_str();
    ASSERT_EQ(ek::CSeq::Init(c).bError, 0);
    clGameInput in;
    for (int i = 0; i < 600; ++i) ek::CSeq::Exec(in);
    // Should the end wait for the write, this reader lets it go after 20 s.
    std::atomic<bool> ended{false}, waited{false};
    std::thread unblock([&] {
        for (int i = 0; i < 200 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ended) return;
        waited = true;
        // Reading opens the other end of the pipe, which releases a blocked End so that the test
        // can fail instead of hanging.
        nsTest::ReadFile(pipe);
    });
    const SSeqEndStatus end = ek::CSeq::End(true);
    // Set before the join, so the helper thread leaves at its next 100 ms check and does not touch
    // the pipe.
    ended = true;
    unblock.join();
    // Asserted only after the join: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable would terminate the process.
    ASSERT_FALSE(waited) << "the end waited for the write";
    // The write goes on beside: it holds the pipe until its last byte.
    const std::string bytes = nsTest::ReadFile(pipe);
    EXPECT_EQ(end.bTargetSave, 0);
    // Wait gives the outcome of the write that End handed on. It has to come after the pipe was
    // read, because until then the writer cannot finish.
    EXPECT_TRUE(ek::RunSaver::Wait());
    // The bytes read from a pipe are gone from it, so the loader gets them back as an ordinary
    // file.
    nsTest::WriteFile(copy, bytes);
    ek::CSampler run;
    run.Reset(copy.c_str());
    EXPECT_TRUE(run.Load()) << run.nLastError;
    // One sample is taken every 0.05 s, which is every third frame, so 600 frames give 200
    // samples.
    EXPECT_EQ(run.nSampleNum, 600 / 3);
    EXPECT_EQ(run.eStage, 3);
}

TEST_F(ekSeqTarget, SevenTargetsAndTheSameTraceInFreshProcesses) {
    const std::string exe = nsTest::BinDir() + "/tools/racerun/racerun";
    // Each run is a process of its own, so no engine state left by earlier tests can make the two
    // traces agree or differ.
    std::vector<std::string> argv{exe, "3", "--input", "idle"};
    for (int i = 0; i < 7; ++i) {
        argv.push_back("--target");
        argv.push_back(s_run);
    }
    const nsTest::stRunResult a = nsTest::Run(argv);
    const nsTest::stRunResult b = nsTest::Run(argv);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    for (int g = 1; g <= 7; ++g)
        EXPECT_NE(a.out.find(" T" + std::to_string(g) + "="), std::string::npos) << g;
    // The end line tells each target's goal (whether it gets there within the
    // single mode's limit depends on the course).
    const std::string endLine = a.out.substr(a.out.rfind("end "));
    // The search is limited to the text from the last "end " on, since the trace lines before it
    // also carry the T1 to T7 labels.
    for (int g = 1; g <= 7; ++g)
        EXPECT_TRUE(endLine.find(" T" + std::to_string(g) + " goal=") != std::string::npos ||
                    endLine.find(" T" + std::to_string(g) + " nogoal") != std::string::npos)
            << endLine;
}
