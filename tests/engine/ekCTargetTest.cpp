/*
 * Replays a recorded run with a rival car and checks how it follows the recording, gives way to
 * hits, stops at the end and reports itself. The rig writes the run to a temporary file, starts
 * the target from it and steps it through the frame phases in a fixed order. Hits are not computed
 * from other cars: a test fills in the hit record, lets HitReaction read it and clears it again.
 * Lengths are in mm and speeds in mm/s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCTarget.h"
#include "mkdata/TrailFile.h"
#include "support/TestSupport.h"

namespace {

// A target on San Francisco replaying a steady 100 km/h run from its first
// sample, stepped without other cars; the tests press the hit records.
struct stTargetRig {
    nsTest::clTempDir dir;
    ek::CTargetSetting setting;
    std::unique_ptr<ek::CTarget> t = std::make_unique<ek::CTarget>();
    nsMkdata::stTrail run = nsMkdata::SampleTrail(3, 400, 120000, 60);

    explicit stTargetRig(float startSec = 8.16f) {
        ek::Init_AllArea();
        // The frame time and its inverse are separate globals and must agree, or speeds derived
        // from odometer differences come out wrong.
        ek::CElapse::fBasedT = ek::CElapse::fdT = 1 / 60.0f;
        ek::CElapse::fInvdT = 60;
        ek::CElapse::fMul = 1;
        const std::string f = dir.file("t.bin");
        nsTest::WriteFile(f, nsMkdata::TrailBytes(run));
        ek::STargetSettingSet& set =
            setting.GetSettingPt(2, ek::STireDimension(ek::SConfigPlay::DefaultCarType()));
        set.eCarId = 2;
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(t->Init(1, set, f.c_str(), run.samples[0].odo, 0, startSec, false));
        t->SetFirst();
    }
    void Step(float band = 1) {
        // Written anew in each step, so whatever PrepBand left there at the end of the last frame
        // does not count.
        t->Band.fOut = band;
        t->PreDrive();
        t->PrepHit();
        t->HitReaction();
        t->WallReaction();
        t->PostDrive();
        t->PrepBand();
    }
    // Lays a push along the road: the 2D tangent's y becomes world x and its x becomes world z. A
    // negative value pushes backwards. Partner 0 is the player, and clearing bHitPrev makes the
    // hit a fresh one.
    void Press(int partner, float along, float impulse) {
        const geo::CVector2 T = t->Slit.GetTangent();
        ek::SHitPushBack& h = t->Hit.Car;
        h.bHit = 1;
        h.bHitPrev = 0;
        h.nPartner = partner;
        h.vPushBack = geo::CVector3(T.y * along, 0, T.x * along);
        h.vImpulse = geo::CVector3(T.y * impulse, 0, T.x * impulse);
        h.fStrength = 5000;
    }
    void Release() { t->Hit.Car = ek::SHitPushBack{}; }
};

}  // namespace

TEST(ekCTarget, ReplayRateFollowsTheBandAndTheRecordedBoost) {
    stTargetRig a, b;
    for (int i = 0; i < 120; ++i) {
        a.Step(1.0f);
        b.Step(1.2f);
    }
    // 120 frames are 2 s; at a band of 1.2 the replay covers 2.4 s in the same time.
    EXPECT_NEAR(a.t->fPlaySec, 2.0f, 1e-3f);
    EXPECT_NEAR(b.t->fPlaySec, 2.4f, 1e-3f);
    ek::SSampleInfo091028 s;
    for (auto [boost, inv] :
         {std::pair<float, float>{0.2f, 4}, {2, 0.5f}, {0, 1}, {-1, 1}, {1, 1}, {10, 0.3f}}) {
        s.fBoost = boost;
        // The result is 1 / boost held within 0.3 to 4: 0.2 would give 5 and is cut to 4, 10 would
        // give 0.1 and is raised to 0.3. Zero and negative boosts count as 1.
        EXPECT_FLOAT_EQ(ek::CTarget::GetSampleBoostInv(s), inv) << boost;
    }
}

TEST(ekCTarget, PushedBackByThePlayerLosesReplayTime) {
    stTargetRig r;
    for (int i = 0; i < 600; ++i) r.Step();
    const float t0 = r.t->fPlaySec, odo0 = r.t->Slit.fOdo;
    r.Press(0, -2000, -3000);
    // Called alone instead of through Step, so the replay time cannot also advance by a frame.
    r.t->HitReaction();
    r.Release();
    // The push of 2000 is expected to cost about 4000 mm of odometer, which at 27778 mm/s is 0.144
    // s of replay.
    EXPECT_LT(r.t->fPlaySec, t0 - 0.05f);
    // The replay time is where the pushed odometer lies on the run.
    EXPECT_NEAR(r.t->Sampler.GetSample(r.t->fPlaySec).fOdo, odo0 - 4000, 300);
    EXPECT_GE(r.t->PlaySpeed.fRate, 0.86f);
    EXPECT_LT(r.t->PlaySpeed.fRate, 1.0f);
    float lowest = 1;
    // 452 frames: 7.5 s for the rate to climb back to 1, and two frames to spare.
    for (int i = 0; i < 60 * 7.5 + 2; ++i) {
        r.Step();
        lowest = std::fmin(lowest, r.t->PlaySpeed.fRate);
    }
    EXPECT_GE(lowest, 0.86f);
    EXPECT_FLOAT_EQ(r.t->PlaySpeed.fRate, 1.0f);
}

TEST(ekCTarget, OtherPushesMoveItByThePressOnly) {
    // Another car pushing backwards, then the player pushing forwards. Neither may cost replay
    // time; that takes the player and a backward push together.
    for (auto [partner, along] : {std::pair<int, float>{3, -1500}, {0, 1500}}) {
        stTargetRig r;
        for (int i = 0; i < 600; ++i) r.Step();
        const float t0 = r.t->fPlaySec;
        const geo::CVector2 press = r.t->Press.vPos;
        r.Press(partner, along, 0);
        r.t->HitReaction();
        r.Release();
        EXPECT_EQ(r.t->fPlaySec, t0) << partner;
        EXPECT_NEAR((r.t->Press.vPos - press).Length(), 1500, 1) << partner;
        EXPECT_FLOAT_EQ(r.t->PlaySpeed.fRate, 1.0f);
        // The spring pulls the press back; along the road it shows a quarter.
        r.Step();
        const float shown = (r.t->vPos - r.t->vSamplePos).Length();
        EXPECT_LT(shown, 0.3f * r.t->Press.vPos.Length() + 50) << partner;
        for (int i = 0; i < 60 * 6; ++i) r.Step();
        EXPECT_LT(r.t->Press.vPos.Length(), 20) << partner;
    }
}

TEST(ekCTarget, StandsStillAfterItsLastSample) {
    stTargetRig r;
    const float end = r.t->Sampler.GetEndSec();
    while (!r.t->IsEnded()) r.Step();
    EXPECT_GE(r.t->fPlaySec, end);
    const geo::CVector3 p = r.t->vPos;
    const float odo = r.t->Band.fOdo;
    // The press is not released, yet the position and the band odometer must stay exactly equal.
    r.Press(0, -2000, -3000);
    for (int i = 0; i < 30; ++i) r.Step();
    EXPECT_EQ(r.t->vPos.x, p.x);
    EXPECT_EQ(r.t->vPos.z, p.z);
    EXPECT_EQ(r.t->Band.fOdo, odo);
    // One frame at 27778 mm/s covers 463 mm, so 600 allows for the last step.
    EXPECT_NEAR(r.t->Slit.fOdo, r.run.samples.back().odo, 600);
}

TEST(ekCTarget, LinkRecordAndPotentialByValue) {
    stTargetRig r;
    for (int i = 0; i < 700; ++i) r.Step();
    ek::SLxPacketRival p{};
    r.t->GetLxPacket(&p);
    const ek::CTarget& t = *r.t;
    EXPECT_EQ(p.fOdo, t.Slit.fOdo);
    EXPECT_EQ(p.fPX, t.Slit.fPX);
    EXPECT_EQ(p.fOdoMax, t.Slit.fOdoMax);
    // The odometer gained in one frame, times 60 frames per second; 100 km/h is 27777.8 mm/s.
    EXPECT_FLOAT_EQ(p.fOdoSpeed, (t.Slit.fOdo - t.Slit.fOdoPrev) * 60);
    EXPECT_NEAR(p.fOdoSpeed, 27777.777f, 300);
    EXPECT_EQ(p.nFlags, static_cast<uint16_t>(t.CurSample.nFlags));
    EXPECT_EQ(p.vVel.x, t.vVel.x);
    EXPECT_EQ(p.vVel.z, t.vVel.z);
    EXPECT_EQ(p.vAcc.x, 0);
    EXPECT_EQ(p.vAcc.y, 0);
    EXPECT_EQ(p.vAcc.z, 0);
    EXPECT_EQ(p.vPos.x, t.vDisp.x);
    EXPECT_EQ(p.nAreaId, 3);
    EXPECT_EQ(p.fEngine, t.SE.fValue);
    const ek::SPotentialInfo q = r.t->GetPotentialInfo();
    EXPECT_EQ(q.nVId, 1);
    EXPECT_EQ(q.nZero, 2);
    EXPECT_EQ(q.fOdo, t.Slit.fOdo);
    EXPECT_EQ(q.fPX, t.Slit.fPX);
    EXPECT_NEAR(q.fdOdo, 27777.777f, 1);
    EXPECT_NEAR(q.fdPX, 0, 1e-3f);
    const ek::SSampleInfo091028 s = r.t->GetSampleInfo();
    EXPECT_EQ(s.fOdo, t.Slit.fOdo);
    EXPECT_EQ(s.nAreaId, 3);
    EXPECT_EQ(s.nFlags, 0);
}

TEST(ekCTarget, SettingDefaults) {
    ek::CTargetSetting s;
    s.CopyDefault();
    EXPECT_EQ(s.Set.nFrameRate, 60);
    EXPECT_EQ(s.Set.fGravity, 9800);
    EXPECT_EQ(s.Set.fMass, 1500);
    EXPECT_EQ(s.Set.Band.nKind, 0);
    EXPECT_EQ(s.Set.Body.fV6, 450000);
    EXPECT_FLOAT_EQ(s.Set.Sway.fMax, 0.06977778f);
    s.SetDimension(ek::STireDimension(ek::SConfigPlay::DefaultCarType()),
                   99);  // an unknown car keeps the box
    EXPECT_EQ(s.Set.HitBox.nNum, ek::pHitBox[0]->nNum);
}
