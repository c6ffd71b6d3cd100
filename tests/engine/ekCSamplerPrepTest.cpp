#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/area/ekStageData.h"
#include "engine/ekCSampler.h"
#include "mkdata/TrailFile.h"
#include "support/TestSupport.h"

namespace {

// A steady run on San Francisco loaded into a sampler, with the given edits.
template <class F>
void Load(ek::CSampler& s, int samples, F edit) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    nsMkdata::stTrail t = nsMkdata::SampleTrail(3, samples, 120000, 60);
    edit(t);
    const std::string f = dir.file("p.bin");
    nsTest::WriteFile(f, nsMkdata::TrailBytes(t));
    s.Reset(f.c_str());
    ASSERT_TRUE(s.Load());
}

// A weaving line with hits of the player's own kind (partner below 8) at 100,
// 150 and 200.
void Hits(nsMkdata::stTrail& t, float strength) {
    for (size_t i = 0; i < t.samples.size(); ++i)
        t.samples[i].px = 500 * std::sin(0.3f * static_cast<float>(i));
    for (int i : {100, 150, 200}) {
        t.samples[i].hit = strength;
        t.samples[i].hitId = 0;
    }
}

}  // namespace

TEST(ekCSamplerPrep, AStrongHitSmoothsSixteenSamplesEachSide) {
    for (const auto& row : {std::pair<float, int>{30000, 16}, {45000, 16}, {3000, 2}}) {
        const float strength = row.first;  // a structured binding cannot be captured in C++17
        const int n = row.second;
        ek::CSampler s, before;
        Load(s, 300, [&](nsMkdata::stTrail& t) { Hits(t, strength); });
        before.Copy(s);
        s.SmoothCarHit(true);
        for (int i = 0; i < 300; ++i) {
            const bool inside = i >= 150 - n && i <= 150 + n;
            if (!inside && (i < 100 - 16 || i > 100 + 16)) {
                EXPECT_EQ(s.pSampleAry[i].fPX, before.pSampleAry[i].fPX) << strength << " " << i;
                EXPECT_EQ(s.pSampleAry[i].fOdo, before.pSampleAry[i].fOdo) << strength << " " << i;
            }
        }
        // The curve replaces the weave inside the window and meets the run at its ends.
        for (int i : {150 - n, 150 + n})
            EXPECT_NEAR(s.pSampleAry[i].fPX, before.pSampleAry[i].fPX, 1) << strength << " " << i;
        for (int i : {150 - n + 1, 150 + n - 1})
            EXPECT_GT(std::fabs(s.pSampleAry[i].fPX - before.pSampleAry[i].fPX), 1) << strength << " " << i;
        // Speeds, flags and contacts are left as recorded.
        EXPECT_EQ(s.pSampleAry[150].fSpeed, before.pSampleAry[150].fSpeed);
        EXPECT_EQ(s.pSampleAry[150].fHit, strength);
        EXPECT_EQ(s.pSampleAry[151].nFlags, before.pSampleAry[151].nFlags);
    }
}

TEST(ekCSamplerPrep, ShortRunsStayUnsmoothed) {
    ek::CSampler s, before;
    Load(s, 99, [](nsMkdata::stTrail& t) {
        t.samples[50].hit = 30000;
        t.samples[50].px = 1000;
        t.samples[20].hit = t.samples[80].hit = 30000;
    });
    before.Copy(s);
    s.SmoothCarHit(true);
    EXPECT_EQ(0, std::memcmp(s.pSampleAry, before.pSampleAry, 99 * sizeof(ek::SSampleInfo091028)));
}

TEST(ekCSamplerPrep, OffsetGridBlendsOutOverThirtyMetres) {
    ek::CSampler s, before;
    Load(s, 300, [](nsMkdata::stTrail&) {});
    before.Copy(s);
    const float odo0 = s.pSampleAry[0].fOdo;
    s.OffsetGrid(odo0, s.pSampleAry[0].fPX + 1000);
    EXPECT_NEAR(s.pSampleAry[0].fPX, before.pSampleAry[0].fPX + 1000, 1);
    bool half = false;
    for (int i = 1; i < 300; ++i) {
        const float d = before.pSampleAry[i].fOdo - odo0;
        EXPECT_NEAR(s.pSampleAry[i].fOdo, before.pSampleAry[i].fOdo, 1) << i;
        if (d >= 30000) {
            EXPECT_NEAR(s.pSampleAry[i].fPX, before.pSampleAry[i].fPX, 1) << i;
        } else if (std::fabs(d - 15000) < 700) {
            EXPECT_NEAR(s.pSampleAry[i].fPX - before.pSampleAry[i].fPX, 500, 80) << i;  // the cosine ease
            half = true;
        } else if (d > 20000) {
            // The 4 degree slope alone would have ended the offset at 14.3 m.
            EXPECT_GT(s.pSampleAry[i].fPX - before.pSampleAry[i].fPX, 1) << i;
        }
        EXPECT_EQ(s.pSampleAry[i].nAreaId, 3);
    }
    EXPECT_TRUE(half);

    // The grid at the first sample keeps odo and heading.
    ek::CSampler same;
    Load(same, 50, [](nsMkdata::stTrail&) {});
    const ek::SSampleInfo091028 a = same.pSampleAry[10];
    same.OffsetGrid(same.pSampleAry[0].fOdo, same.pSampleAry[0].fPX);
    EXPECT_NEAR(same.pSampleAry[10].fOdo, a.fOdo, 1);
    EXPECT_EQ(same.pSampleAry[10].Rot.a[1].Get(), a.Rot.a[1].Get());
    EXPECT_NEAR(same.pSampleAry[10].fPX, a.fPX, 1);
}
