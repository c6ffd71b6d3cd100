#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/ekCIdExc.h"
#include "engine/ekCMachine.h"
#include "engine/ekCState.h"
#include "engine/ekSeq.h"
#include "engine/ekSeqTable.h"
#include "game/GameInput.h"
#include "racerun/RaceRun.h"
#include "support/TestSupport.h"

#include "support/CountingNew.h"

namespace {

ek::SConfigPlay Solo(int course, int mode = 1) {
    ek::SConfigPlay c;
    c.SetDefault();
    c.RaceField.eCourse = course;
    c.eGameMode = mode;
    c.MyCar.eAtMt = 1;
    c.Friend.bPcbAry[0] = 1;
    return c;
}

}  // namespace

TEST(ekSeq, StatusFlagsWithoutARaceAndRefusedSetUps) {
    clGameInput in;
    EXPECT_EQ(ek::CSeq::Exec(in).bNotExecuted, 1);
    EXPECT_EQ(ek::CSeq::Exec(in).bError, 1);
    EXPECT_EQ(ek::CSeq::End().bNotEnded, 1);

    struct {
        const char* name;
        ek::SConfigPlay cfg;
    } refused[] = {{"course 0", Solo(0)}, {"course 5", Solo(5)}, {"own cabinet absent", Solo(1)}};
    refused[2].cfg.Friend.bPcbAry[0] = 0;
    for (const auto& r : refused) {
        const SSeqInitStatus s = ek::CSeq::Init(r.cfg);
        EXPECT_EQ(s.bSetUp, 1) << r.name;
        EXPECT_EQ(s.bError, 1) << r.name;
        EXPECT_EQ(ek::CSeq::Exec(in).bNotExecuted, 1) << r.name;  // no race was built
    }

    ek::SConfigPlay fast = Solo(1);
    fast.fFrameRate = 500;
    SSeqInitStatus s = ek::CSeq::Init(fast);
    EXPECT_EQ(s.bFrameRate, 1);
    EXPECT_EQ(ek::CSeq::Init(Solo(1)).bDoubleInitialize, 1);
    EXPECT_EQ(ek::CSeq::End().bError, 0);
    EXPECT_EQ(ek::CSeq::End().bNotEnded, 1);
    ek::SInfoCarCamera cam;
    EXPECT_FALSE(ek::CSeq::GetInfoCarCamera(&cam));  // the getters find no car after End
}

// Countdown, views and the meter: the countdown runs 8.16 s with the brake lamp
// on, the view button does nothing in it, and the in-car view hides the car.
TEST(ekSeq, CountdownAndViews) {
    ASSERT_EQ(ek::CSeq::Init(Solo(2)).bError, 0);
    clGameInput in;
    int frames = 0;
    ek::SPlayState ps;
    do {
        in.m_viewTrigger = frames == 10;
        ek::CSeq::Exec(in);
        ek::CSeq::GetPlayState(&ps);
        ++frames;
        if (ps.eState == ek::EPlayState_CountDown) {
            ek::SInfoCarDisp d;
            ASSERT_TRUE(ek::CSeq::GetInfoMyCarDisp(&d, nullptr));
            EXPECT_EQ(d.bBrakeLamp, 1);
        }
    } while (ps.eState == ek::EPlayState_CountDown && frames < 1000);
    EXPECT_EQ(ps.eState, ek::EPlayState_Run);
    EXPECT_NEAR(frames, 8.16f * 60, 1.5f);
    EXPECT_EQ(ek::CSeq::ePlayView, ek::EPlayView_Chase);
    in.m_viewTrigger = true;
    ek::CSeq::Exec(in);
    EXPECT_EQ(ek::CSeq::ePlayView, ek::EPlayView_InCar);
    ek::SInfoCarDisp d;
    ek::CSeq::GetInfoMyCarDisp(&d, nullptr);
    EXPECT_EQ(d.bVisible, 0);
    ek::SInfoCarCamera c{};
    ASSERT_TRUE(ek::CSeq::GetInfoCarCamera(&c));
    for (float v : c.mCamera.m) EXPECT_TRUE(std::isfinite(v));
    ek::S2DInfoMeter m{};
    ASSERT_TRUE(ek::CSeq::Get2DInfoMeter(&m));
    EXPECT_EQ(m.bValid, 1);
    EXPECT_EQ(m.nNitroNum, 3);
    ek::S2DInfoPlay p{};
    ek::CSeq::Get2DInfoPlay(&p);
    EXPECT_EQ(p.bPresent[0], 1);
    EXPECT_GT(p.fMyDistance, 10000);
    ek::SPlayResult res;
    EXPECT_FALSE(ek::CSeq::GetPlayResult(&res));
    // Lines across the road: at the car, but not at the far goal.
    clVector3f a, b;
    EXPECT_TRUE(ek::CSeq::GetInfoLine(&a, &b, ek::CSeq::GetMachine()->Slit.fOdo));
    EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.z - b.z), 50);
    EXPECT_FALSE(ek::CSeq::GetInfoGoalLine(&a, &b));
    EXPECT_TRUE(ek::CSeq::GetInfoSplitLine(&a, &b));  // no split point before the goal
    // The car's own sample and link record follow its road frame.
    const ek::CMachine& car = *ek::CSeq::GetMachine();
    const ek::SSampleInfo091028 sample = car.GetSampleInfo();
    EXPECT_EQ(sample.fOdo, car.Slit.fOdo);
    EXPECT_EQ(sample.Rot.eOrder, 4);
    EXPECT_EQ(sample.nAreaId, car.Slit.Info.pArea->eAreaId);
    ek::SLxPacketRival pk{};
    car.GetLxPacket(&pk);
    EXPECT_EQ(pk.fOdo, car.Slit.fOdo);
    EXPECT_GT(pk.vVel.Length(), 0);
    ek::S2DInfoRival rv{};
    ASSERT_TRUE(ek::CSeq::Get2DInfoRival(&rv));
    EXPECT_EQ(rv.bPresent[0], 1);
    ek::CSeq::End();
}

TEST(ekSeq, ExecAllocatesNothing) {
    ASSERT_EQ(ek::CSeq::Init(Solo(4)).bError, 0);
    clGameInput in;
    in.m_accel = 1;
    ek::SInfoCarCamera cam;
    ek::SInfoCarDisp disp;
    ek::SInfoCarEffect eff;
    const long before = g_allocs.load();
    for (int i = 0; i < 60 * 20; ++i) {
        in.m_handle = (i / 120) % 2 ? 0.3f : -0.3f;
        in.m_nitroTrigger = i == 700;
        ek::CSeq::Exec(in);
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMyCarDisp(&disp, &eff);
    }
    const long during = g_allocs.load() - before;
    ek::CSeq::End();
    EXPECT_EQ(during, 0);
}

TEST(ekSeq, ExecAllocatesNothingWithSevenTargetsAndARecorder) {
    nsTest::clTempDir dir;
    const std::string run = dir.file("sf.bin");
    nsRaceRun::stOptions o;
    o.course = 3;
    o.mode = 3;
    o.maxFrames = 60 * 40;  // a run need not reach the goal to be raced
    o.record = run;
    ASSERT_TRUE(nsRaceRun::Run(o).initOk);
    ek::SConfigPlay c = Solo(3);
    const std::string own = dir.file("own.bin");
    c.Sampling.pFile = own.c_str();
    for (int i = 0; i < 7; ++i) {
        c.Target.nOwnerPcbAry[i] = 0;
        c.Target.pTrailFileAry[i] = run.c_str();
    }
    ASSERT_EQ(ek::CSeq::Init(c).bError, 0);
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(ek::CSeq::GetTarget(i)) << i;
    clGameInput in;
    in.m_accel = 1;
    ek::SInfoCarDisp disp;
    ek::SInfoCarEffect eff;
    ek::SInfoCarHit hit;
    ek::S2DInfoPlay play;
    ek::S2DInfoRival rival;
    const long before = g_allocs.load();
    for (int i = 0; i < 60 * 45; ++i) {
        ek::CSeq::Exec(in);
        for (int slot = 0; slot < 11; ++slot) {
            ek::CSeq::GetInfoRivalCarDisp(slot, &disp, &eff);
            ek::CSeq::GetInfoCarHit(slot, &hit);
        }
        ek::CSeq::Get2DInfoPlay(&play);
        ek::CSeq::Get2DInfoRival(&rival);
    }
    const long during = g_allocs.load() - before;
    EXPECT_EQ(ek::CSeq::End().bError, 0);
    EXPECT_EQ(during, 0);
}

TEST(ekSeq, DebugModeStaysInNoneWithTheReactionOff) {
    ASSERT_EQ(ek::CSeq::Init(Solo(3, 4)).bError, 0);
    clGameInput in;
    in.m_accel = 1;
    for (int i = 0; i < 200; ++i) ek::CSeq::Exec(in);
    ek::SPlayState ps;
    ek::CSeq::GetPlayState(&ps);
    EXPECT_EQ(ps.eState, ek::EPlayState_NONE);
    ek::SReactiveParam r;
    ASSERT_TRUE(ek::CSeq::GetReactiveParam(r));
    EXPECT_FLOAT_EQ(r.fSpring, 0.3f);
    EXPECT_FLOAT_EQ(r.fViscosity, 0.5f);
    EXPECT_GT(ek::CSeq::GetMachine()->fSpeed, 1000);  // no countdown holds it
    // The map runner's camera and display replace the car's; its effects are empty.
    ek::SInfoCarCamera cam{};
    ASSERT_TRUE(ek::CSeq::GetInfoCarCamera(&cam));
    EXPECT_NEAR(cam.fFov, 73 * 0.017453292f, 1e-6f);
    ek::SInfoCarDisp d{};
    ek::SInfoCarEffect e{};
    e.fStartSmoke = 1;
    ASSERT_TRUE(ek::CSeq::GetInfoMyCarDisp(&d, &e));
    EXPECT_EQ(e.fStartSmoke, 0);
    ek::CSeq::End();
}

// A whole solo race on every city with the auto-pilot: it ends in Goal or
// time-up with finite cameras throughout.
TEST(ekSeq, WholeRaceOnEveryCity) {
    for (int course = 1; course <= 4; ++course) {
        nsRaceRun::stOptions o;
        o.course = course;
        const nsRaceRun::stResult r = nsRaceRun::Run(o);
        SCOPED_TRACE(r.trace);
        ASSERT_TRUE(r.initOk);
        EXPECT_TRUE(r.goal) << course;  // every city can be finished at the cruise speed
        EXPECT_TRUE(r.camerasFinite);
        if (r.goal) {
            EXPECT_GT(r.goalTime, 60);
            EXPECT_EQ(r.place, 0);
            EXPECT_EQ(r.skill, 8);  // no recorder: no lap time
        }
        EXPECT_NE(r.trace.find("t= 20 Run"), std::string::npos);
    }
}

// The pace pilot (racerun --pace) follows each city's speed table: it reaches
// the goal with 5 % of the time limit to spare, inside the best skill grade's
// time, without touching a wall.
TEST(ekSeq, PacePilotWinsEveryCity) {
    const std::string exe = nsTest::BinDir() + "/tools/racerun/racerun";
    const char* const cities[] = {"Chicago", "London", "SanFrancisco", "NewYork"};
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(cities[course - 1]);
        const nsTest::stRunResult r = nsTest::Run({exe, cities[course - 1], "--pace"});
        ASSERT_EQ(r.status, 0) << r.err;
        const size_t at = r.out.find("end Goal ");
        ASSERT_NE(at, std::string::npos) << r.out;
        float time = 0, limit = 0;
        int place = 0, skill = 0, walls = -1;
        ASSERT_EQ(
            std::sscanf(r.out.c_str() + at, "end Goal place=%d goal_time=%f s limit=%f s skill=%d walls=%d",
                        &place, &time, &limit, &skill, &walls),
            5)
            << r.out.substr(at);
        EXPECT_EQ(limit, ek::fRestTimeAry[course]);
        EXPECT_GT(time, 60);
        EXPECT_LE(time, 0.95f * limit);
        EXPECT_LT(time, ek::fGoalSecLevelAry[course][0]);
        EXPECT_EQ(ek::GetPlayerSkill(static_cast<enGameCourseId>(course), time), 1);
        EXPECT_EQ(walls, 0);
    }
}

// Two runs in fresh processes print the same trace: the engine's random
// sequence starts from the same seed in every process.
TEST(ekSeq, SameInputSameTraceInFreshProcesses) {
    const std::string exe = nsTest::BinDir() + "/tools/racerun/racerun";
    const nsTest::stRunResult a = nsTest::Run({exe, "London"});
    const nsTest::stRunResult b = nsTest::Run({exe, "London"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("end "), std::string::npos);
    EXPECT_EQ(nsTest::Run({exe, "Paris"}).status, 2);
}
