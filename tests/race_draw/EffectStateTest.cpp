// The effect pipeline's state machines, without GL: tone mapping, the motion
// blur's switches, the hub's tone rows, bloom dispersion, composite flags and
// uniforms, and the nitro screen effect's timeline with a stereoscopic double.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "draw/Monitor3DTestSupport.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "particle/XclManager.h"
#include "race_draw/Blur.h"
#include "race_draw/EffectManager.h"
#include "race_draw/ToneMapping.h"
#include "stage_effect/SnowEffect3D.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

// The application's frame rate for one test.
struct stFrameRate {
    explicit stFrameRate(int rate) {
        clAppSystem::create();
        clAppSystem::getInstance()->setFrameRate(rate);
    }
    ~stFrameRate() { clAppSystem::destroy(); }
};

// ---- tone mapping ----

TEST(ToneMappingTest, RampHoldEaseAndNoFinalJump) {
    struct stCase {
        const char* name;
        int rate;          // frames per second
        float delta, out;  // overshoot, FocusOut
        // (update number, rate, tone, tone rate) after that many updates
        std::vector<std::array<float, 4>> at;
    };
    const stCase cases[] = {
        {"8/60/120 at 60 fps",
         60,
         0.1f,
         8,
         {{4, 1.05f, 0.25f, 0.5f}, {8, 1.1f, 0.3f, 1}, {59, 1.1f, 0.3f, 1}, {90, 0.9f, 0.325f, 0}}},
        {"the same at 30 fps: half the updates",
         30,
         0.1f,
         8,
         {{2, 1.05f, 0.25f, 0.5f}, {4, 1.1f, 0.3f, 1}, {45, 0.9f, 0.325f, 0}}},
        {"delta 0: only the ease moves",
         60,
         0.0f,
         8,
         {{8, 1.0f, 0.2f, 0}, {59, 1.0f, 0.2f, 0}, {90, 0.85f, 0.275f, 0}}},
        {"FocusOut past FocusWait: no hold",
         60,
         0.1f,
         70,
         {{35, 1.05f, 0.25f, 0.5f}, {60, 1.0857143f, 0.2857143f, 0.857143f}}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        stFrameRate fps(c.rate);
        clToneMapping t;
        t.ChangeRate(0.7f, c.delta, c.out, 60, 120);
        int done = 0;
        for (const auto& a : c.at) {
            for (; done < static_cast<int>(a[0]); ++done) t.Update();
            float rate = 0, toneRate = -1;
            t.GetRate(&rate);
            t.GetToneRate(&toneRate);
            EXPECT_NEAR(rate, a[1], 2e-3f) << "after " << a[0];
            EXPECT_NEAR(t.GetTone(), a[2], 2e-3f) << "after " << a[0];
            EXPECT_NEAR(toneRate, a[3], 2e-3f) << "after " << a[0];
        }
    }
    // The last update of a change leaves the values where the one before put them.
    clToneMapping t;
    t.ChangeRate(0.7f, 0.1f, 8, 60, 120);
    for (int i = 0; i < 119; ++i) t.Update();
    float before = 0, after = 0;
    t.GetRate(&before);
    t.Update();
    t.Update();
    t.GetRate(&after);
    EXPECT_EQ(before, after);
    EXPECT_NE(after, 0.7f);
    EXPECT_LE(t.GetCountdown(), 0.0f);
    // A change of length 0 starts nothing.
    clToneMapping z;
    z.ChangeRate(0.5f, 0.1f, 8, 60, 0);
    z.Update();
    z.GetRate(&after);
    EXPECT_EQ(after, 1.0f);
}

// ---- motion blur switches (its passes need GL: see the pass tests) ----

TEST(BlurStateTest, Switches) {
    clBlur b;
    EXPECT_TRUE(b.IsOff());
    b.SetNitroBlur(2.0f);
    EXPECT_FLOAT_EQ(b.GetStrength(), 1.0f);
    EXPECT_FLOAT_EQ(b.GetAlpha(), 0.84f);
    EXPECT_FALSE(b.IsFinished());
    b.SetNitroBlur(0);
    EXPECT_TRUE(b.IsOff());
    EXPECT_TRUE(b.IsClearRequest());
    // The clear is done (no target here, so nothing to draw) and dropped by Update.
    b.Update();
    b.SetNitroBlur(0);  // already off and finished: no new request
    b.Finish(true);     // the same
    EXPECT_TRUE(b.IsOff());
    b.SetNitroBlur(0.5f);
    b.Finish(true);
    EXPECT_FLOAT_EQ(b.GetAlpha(), 0.95f);
    EXPECT_FLOAT_EQ(b.GetStrength(), 0.0f);
    b.Finish(false);
    EXPECT_FLOAT_EQ(b.GetAlpha(), 0.0f);
    EXPECT_TRUE(b.IsClearRequest());
}

// ---- the hub ----

class EffectHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        nsEffectHooks::Install();
    }
    void TearDown() override {
        m_hub.reset();
        SetGraphicsMonitor3D(nullptr);
        m_cwd.reset();
    }
    // The Chicago settings with these tone rows (StartPoint, EndPoint, Rate).
    // `counters`: each row's InCounter to FocusReverse lines.
    void Settings(bool enable, std::initializer_list<std::array<float, 3>> rows,
                  const std::string& counters = "InCounter,0\nFocusOut,2\nFocusWait,4\nFocusReverse,8\n") {
        std::string t = "<<tone-mapping>>\nKey,Param\nEnable," + std::string(enable ? "1" : "0") + "\n";
        for (const auto& r : rows)
            t += "<<data>>\nStartPoint," + std::to_string(int(r[0])) + "\nEndPoint," +
                 std::to_string(int(r[1])) + "\nRate," + std::to_string(r[2]) + "\nBloom,2\n" + counters +
                 "<<end-data>>\n";
        t += "<<end-tone-mapping>>\n";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", CourseEffectFile(1), t, error)) << error;
    }
    clEffectManager& Hub(enGameCourseId course = GAME_COURSE_CHICAGO) {
        m_hub.reset(new clEffectManager(course));
        return *m_hub;
    }
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clEffectManager> m_hub;
};

TEST_F(EffectHubTest, ToneRowsSwitchOnlyWhenThePointMoves) {
    Settings(true, {{10, 20, 0.5f}, {15, 30, 0.8f}, {40, 40, 0.6f}});
    clEffectManager& h = Hub();
    const clToneMapping& t = *h.GetToneMapping();
    struct stStep {
        int point;
        int row;
        float countdown;  // of the change in force after the step
    };
    const stStep steps[] = {
        {5, -1, 0},   // no row
        {15, 0, 7},   // the first of two overlapping rows wins
        {15, 0, 6},   // the same point: no search, the change runs on
        {25, 1, 7},   // straight into the next row: its change alone
        {40, 2, 7},   // a one-point row
        {41, -1, 7},  // out of it: back towards rate 1.0
    };
    for (const stStep& s : steps) {
        h.Update(s.point, clVector3f(0, 0, 1));
        EXPECT_EQ(h.GetCurrentToneRow(), s.row) << s.point;
        EXPECT_FLOAT_EQ(t.GetCountdown(), s.countdown) << s.point;
    }
    EXPECT_FLOAT_EQ(h.GetRowBloom(), 2.0f);
}

// However the car leaves a tone row, the exposure eases back to neutral, never
// to the row's own rate.
TEST_F(EffectHubTest, LeavingAToneRowEasesBackToRateOne) {
    struct stCase {
        const char* name;
        void (*leave)(clEffectManager&);
    };
    const stCase cases[] = {
        {"past its end into a gap", [](clEffectManager& h) { h.Update(21, clVector3f(0, 0, 1)); }},
        {"back before its start", [](clEffectManager& h) { h.Update(9, clVector3f(0, 0, 1)); }},
        {"a jump past every row", [](clEffectManager& h) { h.Update(500, clVector3f(0, 0, 1)); }},
        {"no point at all", [](clEffectManager& h) { h.Update(-1, clVector3f(0, 0, 1)); }},
        {"through the line step", [](clEffectManager& h) { h.UpdateLineData(21); }},
        {"the map switched off", [](clEffectManager& h) { h.SetToneMapParameter(false); }},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A long ease: its last step lands within 1e-3 of the target.
        Settings(true, {{10, 20, 0.5f}, {30, 40, 0.8f}},
                 "InCounter,0\nFocusOut,2\nFocusWait,60\nFocusReverse,120\n");
        clEffectManager& h = Hub();
        float rate = 0;
        for (int i = 0; i < 130; ++i) h.Update(15, clVector3f(0, 0, 1));
        h.GetToneMapping()->GetRate(&rate);
        ASSERT_NEAR(rate, 0.5f, 5e-3f);
        c.leave(h);
        const int at = h.GetLastCoursePoint();
        for (int i = 0; i < 130; ++i) h.Update(at, clVector3f(0, 0, 1));
        h.GetToneMapping()->GetRate(&rate);
        EXPECT_NEAR(rate, 1.0f, 5e-3f);
        EXPECT_EQ(h.GetCurrentToneRow(), -1);
    }
}

TEST_F(EffectHubTest, ADisabledMapKeepsRateOne) {
    Settings(false, {{0, 100, 0.5f}});
    clEffectManager& h = Hub();
    ASSERT_EQ(h.GetToneRows().size(), 1u);  // read, not applied
    for (int p = 0; p < 5; ++p) {
        h.Update(p, clVector3f(0, 0, 1));
        float rate = 0;
        h.GetToneMapping()->GetRate(&rate);
        EXPECT_EQ(rate, 1.0f);
        EXPECT_EQ(h.GetCurrentToneRow(), -1);
    }
}

TEST_F(EffectHubTest, CourseZeroReadsNothingAndMissingFilesKeepDefaults) {
    testing::internal::CaptureStderr();
    clEffectManager& h = Hub(GAME_COURSE_NEW_YORK);  // no files at all here
    const std::string err = testing::internal::GetCapturedStderr();
    bool on = true;
    float rate = 0;
    h.GetToneMapParameter(&on, &rate);
    EXPECT_FALSE(on);
    EXPECT_FALSE(h.m_bloom_enable);
    EXPECT_FALSE(h.m_lens_flare_enable);  // never in New York
    EXPECT_FALSE(h.GetSnowEffect3DManager()->GetVisibFlag());
    EXPECT_FALSE(h.GetOtherDepth());                     // no depth model without the file
    EXPECT_EQ(h.GetNitroEffectParam(false).Pattern, 1);  // the hub's defaults
    EXPECT_EQ(h.GetNitroEffectParam(false).LengthEnd1, 50);
    m_hub.reset();
    Hub(GAME_COURSE_NONE);
    EXPECT_EQ(m_hub->GetCourseIndex(), 0);
    EXPECT_TRUE(m_hub->m_lens_flare_enable);
    ASSERT_TRUE(clXclManager::getInstance());
    EXPECT_EQ(clXclManager::getInstance()->m_Course, 0u);
    m_hub.reset();
    EXPECT_FALSE(clXclManager::getInstance());
}

TEST_F(EffectHubTest, DispersionFollowsTheViewAgainstTheSun) {
    clEffectManager& h = Hub(GAME_COURSE_NONE);
    h.SetSunVector(clVector3f(0, 0, 2));
    EXPECT_FLOAT_EQ(h.GetSunVector().z, 1.0f);
    h.SetBloomParameter(true, 2.0f, 10.0f, 1, 1, 1, 1, clVector3f(1, 1, 1));
    const struct {
        clVector3f axis;
        float dispersion;
    } cases[] = {{{0, 0, 1}, 2.0f}, {{0, 0, -3}, 10.0f}, {{1, 0, 0}, 6.0f}, {{0, 0, 0}, 6.0f}};
    for (const auto& c : cases) {
        h.Update(-1, c.axis);
        EXPECT_FLOAT_EQ(h.GetDispersion(), c.dispersion) << c.axis.x << "," << c.axis.z;
    }
}

TEST_F(EffectHubTest, CompositeIndexAndUniforms) {
    clEffectManager& h = Hub(GAME_COURSE_NONE);
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.BlurRate = 1.0f;
    h.SetNitroEffectParam(n, false);
    struct stCase {
        bool dof, bloom, tone, blur;
        int index;
    };
    const stCase cases[] = {{false, false, false, false, 0}, {false, false, false, true, 1},
                            {false, false, true, false, 2},  {false, true, false, false, 4},
                            {true, false, false, false, 8},  {true, true, true, true, 15}};
    for (const stCase& c : cases) {
        h.m_nitro_dof = c.dof;
        h.m_bloom_enable = c.bloom;
        h.SetToneMapParameter(c.tone);
        h.GetToneMapping()->SetRate(c.tone ? 0.5f : 1.0f);
        h.SetBlurParameter(c.blur ? 1.0f : 0.0f, 1.0f);
        EXPECT_EQ(h.GetCompositeIndex(), c.index);
    }
    // Enabled at the neutral rate and tone: no tone composite.
    h.SetToneMapParameter(true);
    h.GetToneMapping()->SetRate(1.0f);
    EXPECT_FALSE(h.IsToneOn());
    float l[2];
    clEffectManager::Luminance(0.5f, 0.45f, l);
    EXPECT_NEAR(l[0], 0.09f, 1e-6f);
    EXPECT_NEAR(l[1], 0.6f, 1e-6f);
    clEffectManager::Luminance(1.4f, -0.2f, l);  // a tone at or below 0 is held at 0.01
    EXPECT_FLOAT_EQ(l[1], 18.0f);
    EXPECT_TRUE(std::isfinite(l[0]));
    // dof_param: the blend towards the nitro set and the depth linearisation.
    stDOFEffectParam a{0.2f, 0, 20, 100, 5, 1000}, b{1, 1, 0, 50, 0, 500};
    h.SetDOFParameter(a, false);
    h.SetNitroDOFParameter(b, false);
    h.m_near_clip = 5.0f;
    h.m_far_clip = 1000.0f;
    float p[8];
    h.DOFParam(p);
    EXPECT_FLOAT_EQ(p[0], 0.2f);
    EXPECT_FLOAT_EQ(p[3], 100.0f);
    EXPECT_FLOAT_EQ(p[6], 1000.0f / 995.0f);
    EXPECT_FLOAT_EQ(p[7], 5000.0f / -995.0f);
    // p[7] / (d - p[6]) is the eye distance of depth d.
    const float d = (1000.0f / 995.0f) - 5000.0f / (995.0f * 200.0f);
    EXPECT_NEAR(p[7] / (d - p[6]), 200.0f, 0.05f);
}

// The stereoscopic game screen length while the boost runs, frame by frame:
// each frame's setting as the display's Apply makes it live.
std::vector<float> ScreenLengths(clEffectManager& h, clMonitor3D& m, int updates) {
    std::vector<float> out;
    h.SetNitroFlag(true);
    for (int i = 0; i < updates; ++i) {
        h.SetNitroFlag(true);
        h.Update(-1, clVector3f(0, 0, 1));
        m.Apply();
        out.push_back(m.GetGameScreenLength(clMonitor3D::SWITCH_PARALLAX));
    }
    return out;
}

// A display at 3D-NORMAL with a game screen length of 40, its blend at rest.
void Normal40(nsTest::clTestMonitor3D& m, int sw = 1) {
    m->SetGameScreenLength(40.0f, 1);
    m->SetSwitch(sw);
    m.Settle();
}

TEST_F(EffectHubTest, TheNitroTimelineCountsSixtiethsAtEveryFrameRate) {
    nsTest::clTestMonitor3D monitor;
    Normal40(monitor);
    for (const int fps : {60, 30}) {
        SCOPED_TRACE(fps);
        stFrameRate rate(fps);
        const int k = 60 / fps;
        clEffectManager& h = Hub(GAME_COURSE_NONE);
        const std::vector<float> len = ScreenLengths(h, *monitor, 330 / k);
        EXPECT_TRUE(monitor->IsPush());
        // Update u (from 0) runs at 60 Hz frame t = (u + 2) k - k.
        auto at = [&](int t) { return len[static_cast<size_t>(t / k - 2)] - 40.0f; };
        EXPECT_NEAR(at(26), 100.0f * 26 / 50, 0.01f);
        EXPECT_NEAR(at(50), 100.0f, 0.01f);
        EXPECT_NEAR(at(150), 100.0f, 0.01f);
        EXPECT_NEAR(at(230), 85.0f, 0.01f);
        EXPECT_NEAR(at(270), 70.0f, 0.01f);
        EXPECT_NEAR(at(290), 35.0f, 0.01f);
        EXPECT_NEAR(at(300), 0.0f, 0.01f);
        EXPECT_NEAR(at(320), 0.0f, 0.01f);
        // Released: the length is back, so the state pops at once.
        h.SetNitroFlag(false);
        h.Update(-1, clVector3f(0, 0, 1));
        EXPECT_FALSE(monitor->IsPush());
        EXPECT_FALSE(h.IsMonitorPushed());
        m_hub.reset();
    }
}

TEST_F(EffectHubTest, PatternZeroPassesTheBlurOnAndRunsNoScreenEffect) {
    nsTest::clTestMonitor3D monitor;
    clEffectManager& h = Hub(GAME_COURSE_NONE);
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.Pattern = 0;
    n.BlurRate = 0.25f;
    n.LineMaxRate = 1.0f;
    n.LineOnStart = 0;
    n.LineOnEnd = 1;
    h.SetNitroEffectParam(n, false);
    h.SetBlurParameter(0.6f, 1.0f);
    float s = 0;
    h.GetNitroBlur(&s);
    EXPECT_FLOAT_EQ(s, 0.6f);
    h.SetNitroFlag(true);
    for (int i = 0; i < 20; ++i) h.Update(-1, clVector3f(0, 0, 1));
    EXPECT_FALSE(monitor->IsPush());
    EXPECT_EQ(h.GetSpeedLineRate(), 0.0f);
    EXPECT_EQ(h.m_nitro_offset[2], 0.0f);
    // Pattern 1 scales the strength by BlurRate.
    n.Pattern = 1;
    h.SetNitroEffectParam(n, false);
    h.SetBlurParameter(0.6f, 1.0f);
    h.GetNitroBlur(&s);
    EXPECT_FLOAT_EQ(s, 0.15f);
}

TEST_F(EffectHubTest, ABoostShorterThanItsFirstKeyRestoresNothing) {
    nsTest::clTestMonitor3D monitor;
    Normal40(monitor);
    clEffectManager& h = Hub(GAME_COURSE_NONE);
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.LengthStart1 = 100;
    n.LengthEnd1 = 150;
    h.SetNitroEffectParam(n, false);
    const std::vector<float> len = ScreenLengths(h, *monitor, 20);
    for (float l : len) EXPECT_FLOAT_EQ(l, 40.0f);
    h.SetNitroFlag(false);
    h.Update(-1, clVector3f(0, 0, 1));
    EXPECT_FALSE(monitor->IsPush());
    EXPECT_FALSE(monitor->Pop());  // nothing left pushed
}

TEST_F(EffectHubTest, FadingPopsOnceTheLengthIsBackAndEraseEndsAtOnce) {
    nsTest::clTestMonitor3D monitor;
    Normal40(monitor);
    clEffectManager& h = Hub(GAME_COURSE_NONE);
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.LineOnStart = 0, n.LineOnEnd = 10, n.LineOffStart = 300, n.LineOffEnd = 310, n.LineMaxRate = 0.6f;
    n.CameraStart1 = 0, n.CameraEnd1 = 10, n.Camera1[2] = 5.0f;
    n.CameraStart2 = n.CameraEnd2 = n.CameraRestoreStart = n.CameraRestoreEnd = 400;
    n.Camera2[2] = 5.0f;
    h.SetNitroEffectParam(n, false);
    ScreenLengths(h, *monitor, 30);
    EXPECT_TRUE(monitor->IsPush());
    EXPECT_FLOAT_EQ(h.GetSpeedLineRate(), 0.6f);
    EXPECT_FLOAT_EQ(h.m_nitro_offset[2], 5.0f);
    EXPECT_FLOAT_EQ(h.GetNitroDOFWeight(), 1.0f);
    h.SetNitroFlag(false);
    int frames = 0;
    while (monitor->IsPush() && frames < 1000) {
        h.Update(-1, clVector3f(0, 0, 1));
        monitor->Apply();
        ++frames;
    }
    monitor->Apply();
    EXPECT_GT(frames, 30);  // 3 % of the gap a frame
    EXPECT_LT(frames, 400);
    EXPECT_NEAR(monitor->GetGameScreenLength(1), 40.0f, 0.5f);
    EXPECT_EQ(h.GetSpeedLineRate(), 0.0f);  // fell by 1/60 a frame
    EXPECT_EQ(h.m_nitro_offset[2], 0.0f);
    // A new boost, erased at the finish.
    ScreenLengths(h, *monitor, 10);
    EXPECT_TRUE(monitor->IsPush());
    h.EraseNitroEffect();
    EXPECT_FALSE(monitor->IsPush());
    EXPECT_EQ(h.GetNitroCounter(), 0);
    EXPECT_EQ(h.m_nitro_offset[2], 0.0f);
    EXPECT_EQ(h.GetSpeedLineRate(), 0.0f);
    EXPECT_FALSE(monitor->Pop());
}

TEST_F(EffectHubTest, AViewChangeMidBoostToAnotherPatternPops) {
    clGame game;
    nsTest::clTestMonitor3D monitor;
    Normal40(monitor, 2);
    game.m_info2DMeter.eView = 2;
    clEffectManager& h = Hub(GAME_COURSE_NONE);
    stNitroEffectParam first = h.GetNitroEffectParam(true);
    first.Pattern = 0;
    h.SetNitroEffectParam(first, true);
    h.Update(-1, clVector3f(0, 0, 1));
    ScreenLengths(h, *monitor, 5);
    ASSERT_TRUE(monitor->IsPush());
    game.m_info2DMeter.eView = 1;  // the in-car view, whose Pattern is 0
    h.SetNitroFlag(true);
    h.Update(-1, clVector3f(0, 0, 1));
    EXPECT_TRUE(h.IsFirstPersonView());
    EXPECT_FALSE(monitor->IsPush());
    monitor->Apply();
    EXPECT_EQ(monitor->GetSwitch(), 2);  // the switch is set again as it was
    m_hub.reset();
    EXPECT_FALSE(monitor->Pop());  // nothing left for the destructor
}

TEST_F(EffectHubTest, TheAttractDemoLoadsNoParticleEffectsAndHasNoDepthOfField) {
    clGame game;
    game.m_attractDemo = true;
    clEffectManager& h = Hub(GAME_COURSE_LONDON);
    EXPECT_FALSE(clXclManager::getInstance());
    EXPECT_FALSE(h.m_nitro_dof);
    EXPECT_FALSE(h.IsDOFOn());
    h.SetNitroFlag(true);
    h.Update(-1, clVector3f(0, 0, 1));
    EXPECT_TRUE(h.IsDOFOn());  // the nitro brings it back
}

TEST_F(EffectHubTest, TheSetupHookHandsTheNitroSettingsOver) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/effect", ".", error)) << error;
    clEffectManager& h = Hub(GAME_COURSE_CHICAGO);
    EXPECT_FLOAT_EQ(h.GetNitroEffectParam(true).BlurRate, 0.8f);
    EXPECT_EQ(h.GetNitroEffectParam(false).LineOffEnd, 300);
    EXPECT_GT(h.GetNitroDOFParameter(false)->MaxFar, 0.0f);
    // The views' own depth of field is built from the nitro sets.
    EXPECT_FLOAT_EQ(h.GetDOFParameter(false)->FocusNear, 30.0f);
    EXPECT_FLOAT_EQ(h.GetDOFParameter(false)->MaxNear, 6.0f);
    EXPECT_FLOAT_EQ(h.GetDOFParameter(true)->FocusNear, 20.0f);
    EXPECT_FLOAT_EQ(h.GetDOFParameter(true)->FarMax, 0.0f);
    bool on = false;
    h.GetFogParameter(&on, nullptr, nullptr, nullptr);
    EXPECT_TRUE(on);
    EXPECT_TRUE(h.m_bloom_enable);
}

}  // namespace
