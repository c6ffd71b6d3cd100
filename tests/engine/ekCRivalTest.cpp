// CPU rivals: the steering chart, the settings, the driver's script and
// relations, the car's acceleration law and frozen state, its reports, and
// whole races with seven rivals.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/area/ekStageData.h"
#include "engine/ekCAreaProcessor.h"
#include "engine/ekCElapse.h"
#include "engine/ekCRival.h"
#include "engine/ekSeq.h"
#include "racerun/RaceRun.h"

namespace {

ek::SPotentialInfo Info(float odo, float speed, float px) { return {0, 0, odo, speed, px, 0}; }

TEST(ekCPotential, TentsFollowTheTimeToReachAndTheAlongsideWindow) {
    struct Case {
        const char* what;
        ek::SPotentialInfo other;
        float peak;
    };
    // Own car at odo 100 m, 30 m/s, PX 0.
    const Case cases[] = {
        // 1.5 s ahead and closing: u = (2.3 - 1.5) / 1.3.
        {"closing", Info(100000 + 1.5f * 10000, 20000, 0), 1292.3f},
        {"alongside", Info(99000, 30000, 0), 2100},
        {"8 m ahead at equal speed", Info(108000, 30000, 0), 0},
        {"pulling away", Info(110000, 40000, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ek::CPotential p;
        p.Prep(Info(100000, 30000, 0));
        p.AddChart_Avoid(c.other, false);
        EXPECT_NEAR(p.fChart[40], c.peak, 0.5f);
        if (c.peak > 0) {
            // The tent falls in a straight line to zero at 2100 mm. Five cells are 1000 mm, so
            // 1100 / 2100 of the peak is left.
            EXPECT_NEAR(p.fChart[40 + 5], c.peak * (2100 - 1000) / 2100, 0.5f);
            EXPECT_EQ(p.fChart[40 + 11], 0);  // 2200 mm off: outside the half width
        }
    }
    ek::CPotential p;
    p.Prep(Info(0, 0, 500));
    p.AddChart_Avoid(Info(0, 0, 500), false);
    EXPECT_FLOAT_EQ(p.fChart[40], 2100);  // alongside at rest: the full tent
    // The span searched runs from the own cell towards the given PX and leaves out the own cell,
    // so asking for the own position finds nothing and returns -FLT_MAX.
    EXPECT_EQ(p.GetChartPeak(500), -FLT_MAX);
    EXPECT_EQ(p.GetChartPeak(700), -FLT_MAX);  // k = 41
    EXPECT_FLOAT_EQ(p.GetChartPeak(300), p.fChart[39]);
    EXPECT_FLOAT_EQ(p.GetChartPeak(1e30f), p.fChart[41]);  // limited to the chart's end
}

TEST(ekCPotential, SteeringRunsDownhill) {
    // One metre right of a lane line, valleys only: steer back at the slope.
    ek::CPotential p;
    p.Prep(Info(0, 0, 1000));
    const float lines[4] = {-5250, -1750, 0, 3500};
    p.AddChartLaneOn(lines, 0.07f);
    // The line at 0 is the nearest, as the next one is 2500 mm away. The steer is the slope of its
    // valley, 0.07, with the sign turned towards the line.
    EXPECT_NEAR(p.GetSteer(), -0.07f, 1e-5f);
    // Walls: outside the lane bounds the slope is 1 per millimetre.
    ek::CPotential w;
    w.Prep(Info(0, 0, 0));
    w.AddChartLaneSide(-2000, 2000);
    EXPECT_FLOAT_EQ(w.fChart[40], 0);
    // Cell 80 lies 40 * 200 = 8000 mm to the right, which is 6000 mm beyond the bound at 2000.
    EXPECT_FLOAT_EQ(w.fChart[80], 6000);
    EXPECT_FLOAT_EQ(w.fChart[0], 6000);
    // A bowl pulls towards its centre.
    ek::CPotential b;
    b.Prep(Info(0, 0, 0));
    b.AddChart_Tracking(3000, 1.0f);
    EXPECT_GT(b.GetSteer(), 0);
    // 3000 / 200 is 15 cells to the right of cell 40: the bottom of the bowl.
    EXPECT_FLOAT_EQ(b.fChart[55], 0);
}

TEST(ekCRivalSetting, TuneBlendAndTyreGeometry) {
    ek::CRivalSetting s;
    s.CopyDefault();
    s.Sub_SetTune(0.5f);
    EXPECT_FLOAT_EQ(s.Set.Tune.fTop, 1.0f);
    EXPECT_FLOAT_EQ(s.Set.Tune.fAcc, 1.005f);
    EXPECT_FLOAT_EQ(s.Set.Tune.fMu, 1.1f);
    EXPECT_FLOAT_EQ(s.Set.Tune.fMu2, 1.025f);
    EXPECT_FLOAT_EQ(s.Set.Tune.fMu3, 1.1f);
    ek::STireDimension t;
    t.vFront = {800, 330, 1400};
    t.vRear = {790, 330, -1300};
    t.nSpork = 0;
    // The wheel positions become body dimensions: the track is 2 * 800 from the front wheel's x,
    // the rear axle distance is the rear z of -1300 without its sign, and nSpork is raised from 0
    // to 1.
    const ek::SRivalSettingSet* set = s.GetSettingPt(1, 5e6f, 2, t, 2, 2);
    EXPECT_EQ(set->Body.nSpork, 1);
    EXPECT_FLOAT_EQ(set->Body.fTrackF, 1600);
    EXPECT_FLOAT_EQ(set->Body.fAxleR, 1300);
    EXPECT_FLOAT_EQ(set->Body.fRide, 330);
    EXPECT_FLOAT_EQ(set->fPaceLevel, 1.0f);
    EXPECT_FLOAT_EQ(set->Acc.fTop, 94444.445f);
    EXPECT_FLOAT_EQ(set->fGoalOdo, 5e6f);
    EXPECT_EQ(set->Event.eEvent, 0);
    EXPECT_EQ(set->bOverTakeAvoid, 1);
}

TEST(ekCRivalAI, RelationToThePlayer) {
    struct Case {
        float d, r;
        int rel;
    };
    // Each row holds d, r and the expected relation. At d = 5000 the value of r decides: -2500
    // overtakes, -1000 presses and 0 does nothing. At d = 7000 even -100 is enough to overtake.
    const Case cases[] = {{25000, -5000, ek::EToMc_Nop},     {-20000, 5000, ek::EToMc_Nop},
                          {0, 1000, ek::EToMc_Block},        {-5000, -1000, ek::EToMc_Nop},
                          {7000, -100, ek::EToMc_OverTake},  {5000, -2500, ek::EToMc_OverTake},
                          {5000, -1000, ek::EToMc_Pressure}, {5000, 0, ek::EToMc_Nop}};
    for (const Case& c : cases) EXPECT_EQ(ek::CRivalAI::GetToMcState(c.d, c.r), c.rel) << c.d << " " << c.r;
}

// The script's state machine, with the two odometers set by hand.
class RivalScript : public ::testing::Test {
protected:
    ek::CRivalSetting setting;
    ek::CRivalCar car;
    ek::CSlitAdv player;
    ek::CRivalAI ai;

    // The AI gets pointers to the fixture's own car and player slit, so both odometers can be
    // moved by plain assignment, with no car being driven.
    void SetUp() override {
        setting.CopyDefault();
        setting.Set.fGoalOdo = 4000000;
        ai.Init(setting.Set);
        ai.pCar = &car;
        ai.pMcSlit = &player;
    }
    void at(float rival, float mc) {
        car.Slit.fOdo = rival;
        player.fOdo = mc;
        ai.State_Drive();
    }
};

TEST_F(RivalScript, AnAmbusherWaitsForThePlayer) {
    // The player's odometer is the trigger: at 299000 the ambusher waits, and one past 300000
    // starts it. Its own odometer is 100000 in both steps, so it cannot be the cause.
    ai.State_Init({1, 300000, 0, FLT_MAX, 0});
    EXPECT_EQ(ai.eState, ek::ERival_Ambush);
    EXPECT_EQ(ai.IO.bStop, 1);
    EXPECT_FALSE(ai.HitIsEnable());
    at(100000, 299000);
    EXPECT_EQ(ai.eState, ek::ERival_Ambush);
    at(100000, 300001);
    EXPECT_EQ(ai.eState, ek::ERival_Race);
    EXPECT_EQ(ai.IO.bStop, 0);
    EXPECT_TRUE(ai.HitIsEnable() && ai.PictureIsOn());
}

TEST_F(RivalScript, ABlowEventEndsInStop) {
    // Two odometers take turns here. Ahead begins when the player comes within 1250000 of the
    // event; Blow and Stop follow the rival's own odometer, 250000 before the event and at the
    // event itself. Each limit is tried one unit before and after it, which a float still holds
    // exactly at this size.
    const float E = 2000000;
    ai.State_Init({0, 0, 2, E, 0});
    at(100000, E - 1250000 - 1);
    EXPECT_EQ(ai.eState, ek::ERival_Race);
    at(100000, E - 1250000 + 1);
    EXPECT_EQ(ai.eState, ek::ERival_Ahead);
    at(E - 250000 - 1, E);
    EXPECT_EQ(ai.eState, ek::ERival_Ahead);
    at(E - 250000 + 1, E);
    EXPECT_EQ(ai.eState, ek::ERival_Blow);
    at(E - 1, E);
    EXPECT_EQ(ai.eState, ek::ERival_Blow);
    at(E + 1, E);
    EXPECT_EQ(ai.eState, ek::ERival_Stop);
    EXPECT_EQ(ai.IO.bStop, 1);
    EXPECT_FALSE(ai.HitIsEnable());
    at(E + 100000, E);
    EXPECT_EQ(ai.eState, ek::ERival_Stop);
}

TEST_F(RivalScript, PastTheGoalStopWinsOverAhead) {
    ai.State_Init({0, 0, 1, 4100000, 0});
    // The player is 100000 from the event, within the 1250000 that would start Ahead, while the
    // rival is 500001 past the goal.
    at(4500001, 4000000);  // the Ahead rule holds too
    EXPECT_EQ(ai.eState, ek::ERival_Stop);
    EXPECT_EQ(ai.IO.bStop, 1);
}

TEST(ekCRivalAcc, BrakingAndTopSpeed) {
    const ek::CRivalAcc acc{&ek::rivalAccMax_Target};
    const float b = ek::rivalAccMax_Target.fBrake;
    // The result is a deceleration: positive slows the car, negative drives it forward. At 3
    // percent over the target the factor is 0.03 / 0.07 = 0.43, so full braking corresponds to 7
    // percent over.
    EXPECT_NEAR(acc.GetAcc(30000, 30000 * 1.03f), b * 0.03f * 14.285716f, 1);  // 0.43 b
    EXPECT_FLOAT_EQ(acc.GetAcc(30000, 0), -b);
    // Below 33.6 m/s the cap holds: 0.7 g forward.
    EXPECT_FLOAT_EQ(acc.GetAcc(90000, 20000), -6860);
    // A target above the top speed: integrate and never pass it.
    float w = 60000;
    for (int i = 0; i < 60 * 120; ++i) {
        // The acceleration is subtracted because forward is negative.
        w -= acc.GetAcc(200000, w) / 60;
        ASSERT_LE(w, ek::rivalAccMax_Target.fTop);
    }
    EXPECT_GT(w, ek::rivalAccMax_Target.fTop * 0.9f);
}

class RivalCar : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ek::Init_AllArea(); }
    ek::CAreaProcessorLoop loop;
    ek::CRivalSetting setting;
    ek::CRivalCar car;

    void SetUp() override {
        ek::CElapse::SetFrameRate(60);
        loop.Init(ek::StageAry[ek::EStage_London].pAreaAry);
        ek::STireDimension t;
        t.vFront = {800, 330, 1400};
        t.vRear = {790, 330, -1300};
        ek::SRivalSettingSet* set = setting.GetSettingPt(ek::EStage_London, FLT_MAX, 0, t, 2, 2);
        car.Init(1, *set, loop);
        car.SetFirst(ek::StageAry[ek::EStage_London].pAreaAry[0], 20000, 0, 20000);
        car.PreDrive(ek::SRivalIO());
        car.PostDrive();
    }
    // One whole frame: hits and walls are handled between PreDrive and PostDrive, and PrepBand
    // comes last. The fixture holds no other car to collide with.
    void step(const ek::SRivalIO& io) {
        car.PreDrive(io);
        car.PrepHit();
        car.HitReaction();
        car.WallReaction();
        car.PostDrive();
        car.PrepBand();
    }
};

TEST_F(RivalCar, DrivesOnAndReportsFiniteRecords) {
    ek::SRivalIO io;
    io.fSpeed = 40000;
    for (int i = 0; i < 600; ++i) step(io);
    EXPECT_GT(car.GetOdo(), 20000 + 150000);
    EXPECT_NEAR(car.GetPotentialInfo().fdOdo, 40000, 2500);
    ek::SLxPacketRival rec;
    // The 0xEE pattern shows which fields GetLxPacket leaves alone; in a zeroed record an
    // unwritten field would look like a written 0.
    std::memset(static_cast<void*>(&rec), 0xEE, sizeof(rec));
    car.GetLxPacket(&rec);
    EXPECT_TRUE(ek::LxRivalValuesAreSane(rec));
    EXPECT_EQ(rec.nFlags, 0);
    EXPECT_EQ(rec.nFlags2, 0xEEEE);  // not written by a rival
    ek::SInfoCarHit h{};
    car.GetInfoCarHit(&h);
    EXPECT_EQ(h.nCount, 8);
    for (int i = 0; i < h.nCount; ++i) EXPECT_EQ(h.vPoint[i].y, 0);
    ek::SInfoCarEffect e{};
    car.GetInfoCarEffect(&e);
    EXPECT_EQ(e.bFlag, 0);
}

// The effects query the ground and emit at the record's wheel points: each
// lies under its own wheel (slots 1, 0, 3, 2 for wheels 0..3), not at the origin.
TEST_F(RivalCar, TheEffectRecordPutsEachWheelUnderItsWheel) {
    ek::SRivalIO io;
    io.fSpeed = 40000;
    for (int i = 0; i < 300; ++i) step(io);
    ek::SInfoCarDisp d{};
    car.GetInfoCarDisp(&d);
    ek::SInfoCarEffect e{};
    car.GetInfoCarEffect(&e);
    static const int kSlot[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const clVector3f hub(d.mWheel[i][12], d.mWheel[i][13], d.mWheel[i][14]);
        int nearest = -1;
        float best = 1e30f;
        for (int k = 0; k < 4; ++k) {
            // Looking for the nearest of the four points tests the slot order itself: with two
            // slots swapped, each point would still lie under some wheel, but not under the
            // expected one.
            const float dist = (e.vWheelPos[k] - hub).calcLength();
            if (dist < best) best = dist, nearest = k;
        }
        EXPECT_EQ(nearest, kSlot[i]);
        EXPECT_LT(best, 6.0f) << best;  // about a wheel radius below the hub
        EXPECT_LT(e.vWheelPos[kSlot[i]].y, hub.y);
    }
    EXPECT_GT(e.vVelocity.calcLength(), 20000.0f);  // still the velocity of a car under way
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e.fBlackMark[k], 0.0f);
        EXPECT_EQ(e.fTireSmoke[k], 0.0f);
    }
}

TEST_F(RivalCar, AStoppedRivalKeepsItsPoseAndStillReports) {
    ek::SRivalIO io;
    io.fSpeed = 30000;
    for (int i = 0; i < 120; ++i) step(io);
    io.bStop = 1;
    step(io);
    // The snapshot is taken after the first stopped frame, so whatever that frame still changes is
    // allowed. The 60 frames after it must leave the position the same bit for bit.
    const geo::CVector3 pos = car.Body.vPos;
    const geo::CAngle yaw = car.aYaw;
    const float sound = car.SE.fValue, band = car.Band.fOdo;
    for (int i = 0; i < 60; ++i) step(io);
    EXPECT_EQ(std::memcmp(&pos, &car.Body.vPos, sizeof(pos)), 0);
    EXPECT_EQ(yaw, car.aYaw);
    EXPECT_EQ(sound, car.SE.fValue);
    EXPECT_EQ(band, car.Band.fOdo);
    ek::SInfoCarDisp d{};
    car.GetInfoCarDisp(&d);
    EXPECT_EQ(d.bVisible, 1);
    ek::SLxPacketRival rec{};
    car.GetLxPacket(&rec);
    EXPECT_TRUE(ek::LxRivalValuesAreSane(rec));
}

// Seven rivals on every city: all race to the end, finite on every frame.
TEST(ekSeqRival, SevenRivalsRaceOnEveryCity) {
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        nsRaceRun::stOptions o;
        o.course = course;
        o.rivals = 7;
        const nsRaceRun::stResult r = nsRaceRun::Run(o);
        ASSERT_TRUE(r.initOk);
        EXPECT_EQ(r.initError, 0);
        // One bit for each rival: seven rivals fill 0x7F, and one that failed to start would leave
        // a gap.
        EXPECT_EQ(r.initStatusCpu, 0x7F);
        EXPECT_TRUE(r.finalState == ek::EPlayState_Goal || r.finalState == ek::EPlayState_TimeUp) << r.trace;
        EXPECT_TRUE(r.rivalsFinite);
        EXPECT_EQ(r.rivalsRacing | r.rivalsStopped, 0x7F);
        EXPECT_NE(r.trace.find(" R7="), std::string::npos);
    }
}

TEST(ekSeqRival, EntriesLeftAtTheDefaultOwnerLeaveThePlayerAlone) {
    nsRaceRun::stOptions o;
    o.maxFrames = 120;
    const nsRaceRun::stResult r = nsRaceRun::Run(o);
    EXPECT_EQ(r.initStatusCpu, 0);
    EXPECT_EQ(r.trace.find(" R"), std::string::npos);
}

}  // namespace
