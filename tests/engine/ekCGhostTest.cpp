/*
 * Checks the playback of recorded runs: the speed controller that slows after a hit, the ghost car
 * that follows a recorded trail, and the display the sequence hands out while a ghost is set. Runs
 * are written to a temporary directory and loaded through Init or SetGhost. The elapsed time and
 * the areas are shared static state, so the direct ghost tests set them up before a ghost is
 * initialised.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCGhost.h"
#include "engine/ekCMachine.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"
#include "mkdata/TrailFile.h"
#include "support/TestSupport.h"

namespace {

// The step, its inverse and the multiplier are separate statics and have to agree, so they are set
// together.
void Step60() {
    ek::CElapse::fBasedT = ek::CElapse::fdT = 1 / 60.0f;
    ek::CElapse::fInvdT = 60;
    ek::CElapse::fMul = 1;
}

std::string WriteRun(const nsTest::clTempDir& dir, const char* name, int samples) {
    const std::string f = dir.file(name);
    nsTest::WriteFile(f, nsMkdata::TrailBytes(nsMkdata::SampleTrail(3, samples, 120000, 60)));
    return f;
}

}  // namespace

TEST(ekCPlaySpeedController, PulseFloorRecoveryAndConfig) {
    Step60();
    ek::CPlaySpeedController c;
    c.Init();
    c.InputHitPulse(0.5f);
    EXPECT_FLOAT_EQ(c.fRate, 0.86f);  // the floor is fixed, not the configured level
    float lowest = c.fRate;
    // 7.5 s at 60 steps per second is 450 steps; two more absorb rounding, and by then the rate
    // must be back at 1.
    for (int i = 0; i < 60 * 7.5 + 2; ++i) {
        c.Drive();
        lowest = std::min(lowest, c.fRate);
    }
    EXPECT_FLOAT_EQ(lowest, 0.86f);
    EXPECT_FLOAT_EQ(c.fRate, 1.0f);
    c.InputHitPulse(2);
    EXPECT_FLOAT_EQ(c.fRate, 1.0f);
    c.Config(0, 0);
    EXPECT_FLOAT_EQ(c.fLevelMin, 0.05f);
    EXPECT_FLOAT_EQ(c.fRecoverSec, 0.01f);
    c.Config(3, 2);
    EXPECT_FLOAT_EQ(c.fLevelMin, 1.0f);
}

TEST(ekCGhost, WalksTheRoadFrameAndStandsAtTheEnd) {
    ek::Init_AllArea();
    Step60();
    nsTest::clTempDir dir;
    ek::CGhostSetting setting;
    ek::SConfigCarType car = ek::SConfigPlay::DefaultCarType();
    const ek::SGhostSettingSet& set = setting.GetSettingPt(car.eCarId, ek::STireDimension(car), 0);
    ek::CGhost g;
    ASSERT_TRUE(g.Init(0, set, WriteRun(dir, "g.bin", 200).c_str()));
    g.SetFirst(0);
    g.Drive(0);
    g.Drive(1.0f);
    // The walk advances in steps of 0.075 s: 13 of them reach 0.975, and a 14th would pass 1.0.
    EXPECT_EQ(g.nWalkSteps, 13);
    EXPECT_NEAR(g.Slit.fOdo, g.Sampler.GetSample(1.0f).fOdo, 1);
    g.Drive(0.5f);
    EXPECT_EQ(g.nWalkSteps, 6);  // backwards: 0.925 .. 0.55

    // Past the last sample the ghost stands still: no steering, no wheel spin.
    const float end = g.Sampler.GetEndSec();
    // The first two calls bring the ghost to rest beyond the end; the third must then change
    // neither position nor wheel angle, although the play time still advances.
    g.Drive(end + 1);
    g.Drive(end + 1.01f);
    const geo::CVector3 p = g.vPos;
    const int spin = g.nWheelRot.Get();
    g.Drive(end + 1.02f);
    EXPECT_EQ(g.vPos.x, p.x);
    EXPECT_EQ(g.vPos.z, p.z);
    EXPECT_EQ(g.nSteer.Get(), 0);
    EXPECT_EQ(g.nWheelRot.Get(), spin);
    ek::SInfoCarEffect e;
    // The 0x55 fill makes every field nonzero beforehand, so a zero read later proves that
    // GetInfoCarEffect wrote it.
    std::memset(static_cast<void*>(&e), 0x55, sizeof e);
    g.GetInfoCarEffect(&e);
    EXPECT_EQ(e.fTireSmoke[2], 0);
    g.End();
    EXPECT_EQ(g.Sampler.nSampleNum, 0);
}

TEST(ekCGhost, RefusesRunsItCannotDrive) {
    ek::Init_AllArea();
    Step60();
    nsTest::clTempDir dir;
    ek::CGhostSetting setting;
    const ek::SGhostSettingSet& set =
        setting.GetSettingPt(1, ek::STireDimension(ek::SConfigPlay::DefaultCarType()), 0);
    ek::CGhost g;
    EXPECT_FALSE(g.Init(0, set, dir.file("missing.bin").c_str()));
    // Two samples are too few and three are enough, which pins the smallest run Init accepts.
    EXPECT_FALSE(g.Init(0, set, WriteRun(dir, "short.bin", 2).c_str()));
    EXPECT_TRUE(g.Init(0, set, WriteRun(dir, "three.bin", 3).c_str()));
}

TEST(ekCGhost, GhostSlotZeroTakesThePlayersDisplay) {
    nsTest::clTempDir dir;
    const std::string run = WriteRun(dir, "g.bin", 300);
    ek::SConfigPlay c;
    c.SetDefault();
    c.RaceField.eCourse = 3;
    c.eGameMode = 1;
    c.Friend.bPcbAry[0] = 1;
    ASSERT_EQ(ek::CSeq::Init(c).bError, 0);
    ASSERT_TRUE(ek::CSeq::SetGhost(0, run.c_str()));
    clGameInput in;
    for (int i = 0; i < 30; ++i) ek::CSeq::Exec(in);
    ek::SInfoCarDisp d{}, own{}, ghost{};
    ek::SInfoCarEffect e;
    std::memset(static_cast<void*>(&e), 0x55, sizeof e);
    // With a ghost in slot 0 this call reports the ghost's pose in place of the machine's, and the
    // effects are overwritten with zeros.
    ASSERT_TRUE(ek::CSeq::GetInfoMyCarDisp(&d, &e));
    EXPECT_EQ(e.fTireSmoke[3], 0);
    EXPECT_EQ(e.vVelocity.x, 0);
    EXPECT_EQ(e.fStartSmoke, 0);
    EXPECT_EQ(e.bBackFire, 0);
    ASSERT_TRUE(ek::CSeq::GetGhost(0));
    ek::CSeq::GetGhost(0)->GetInfoCarDisp(&ghost);
    EXPECT_EQ(0, std::memcmp(d.mBody.m, ghost.mBody.m, sizeof d.mBody.m));
    EXPECT_EQ(0, std::memcmp(d.mWheel[2].m, ghost.mWheel[2].m, sizeof d.mWheel[2].m));
    EXPECT_EQ(d.fSpinAngle[1], ghost.fSpinAngle[1]);
    EXPECT_EQ(d.bVisible, 1);
    EXPECT_FLOAT_EQ(ek::CSeq::GetGhost(0)->fPlaySec, ek::CSeq::fSec);
    // The machine's own pose is taken while the ghost is still set. No Exec runs in between, so
    // after the slot is cleared the display must match it byte for byte.
    ek::CSeq::GetMachine()->GetInfoCarDisp(&own);
    EXPECT_NE(0, std::memcmp(d.mBody.m, own.mBody.m, sizeof d.mBody.m));
    ASSERT_TRUE(ek::CSeq::SetGhost(0, nullptr));
    ASSERT_TRUE(ek::CSeq::GetInfoMyCarDisp(&d, nullptr));
    EXPECT_EQ(0, std::memcmp(d.mBody.m, own.mBody.m, sizeof d.mBody.m));
    EXPECT_EQ(ek::CSeq::GetGhost(0), nullptr);
    ek::CSeq::End();
}
