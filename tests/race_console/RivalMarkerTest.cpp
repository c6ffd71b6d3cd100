// The rival markers: the lead and scale maths as tables, the overtaking
// effect, the settings with and without the file, and under Xvfb the marker
// program and a marker drawn over a cleared scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cmath>
#include <vector>

#include "common/MatrixBuilder.h"
#include "common/FastMath.h"
#include "common/Shader.h"
#include "common/SpriteStereo.h"
#include "draw/Monitor3DTestSupport.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/RivalMarkerBack.h"
#include "race_console/RivalMarkerFront.h"
#include "race_draw/EffectManager.h"
#include "system/GameHooks.h"
#include "system/ProgramEntry.h"

namespace {

using nsTest::clConsoleTest;

float X() { return FLT_MAX; }  // an empty slot

// Writes the marker's settings table and shader before each test body, since the managers built in
// the tests take their values from them. The square 128 x 128 picture goes with the aspect of 1 in
// the drawing tests' projection.
class RivalMarkerTest : public clConsoleTest {
protected:
    RivalMarkerTest() : clConsoleTest(128, 128) {}
    void SetUp() override {
        clConsoleTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the data directory is used.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"csv/rival_marker", "shader/resource/rival_marker"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    }
};

TEST_F(RivalMarkerTest, LapCoursesWrapTheLead) {
    // The course is set before the manager is constructed, because lapCourse is already fixed when
    // the constructor returns.
    m_game->m_course = enGameCourseId(2);  // London: two laps
    clRivalMarkerFrontManager front;
    ASSERT_TRUE(front.lapCourse);
    front.courseLength = 2000;  // one lap 1000 m
    const struct {
        float e, g, lead;
    } cases[] = {
        {1800, 700, 106},   // the rival a lap further: 1100 - 994
        {900, 150, -250},   // both on the second lap: 250 m behind
        {1800, 1700, 100},  // same lap, close
        {1000, 700, 42},    // the player exactly on the half: the lead stays
    };
    // The third argument, 42, is the lead held so far. It comes back only in the row where the
    // player is at 1000 m, exactly half of 2000; the other rows give a new lead, such as 900 - 150
    // - 1000 = -250.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(front.Lead(c.e, c.g, 42), c.lead) << c.e << " " << c.g;
    m_game->m_course = enGameCourseId(1);
    clRivalMarkerFrontManager oneLap;
    // The distances that gave 106 on the lap course now give the plain difference, 1800 - 700 =
    // 1100.
    EXPECT_FLOAT_EQ(oneLap.Lead(1800, 700, 0), 1100);

    m_game->m_course = enGameCourseId(2);
    clRivalMarkerBackManager back;
    back.courseLength = 2000;
    // The sign is the reverse of Lead's: a rival with more metres left counts as positive, so 1850
    // against the player's 1800 gives 50.
    const struct {
        float e, g, adv;
    } behind[] = {
        {1800, 1650, 1000 - 150},  // 150 m ahead on the same lap counts as H - 150 behind
        {1800, 1850, 50},
        {1800, 900, 994 - 900},  // a lap further
    };
    for (const auto& b : behind) {
        // CalcAdvantage takes only the rival's distance and reads the player's from the record, so
        // the record must be set for each row before the call.
        m_game->m_info2DPlay.fMyDistance = b.e;
        EXPECT_FLOAT_EQ(back.CalcAdvantage(b.g), b.adv) << b.e << " " << b.g;
    }
}

TEST_F(RivalMarkerTest, ScalesFollowTheLeadAndZeroSpansAreSteps) {
    clRivalMarkerFrontManager front;  // 0.6 .. 1.4 between 10 and 200 m
    // Between the ends the scale is a straight blend: 105 m is (105 - 10) / 190 = 0.5 of the way,
    // so 0.6 + 0.5 x 0.8 = 1.0. Leads outside 10 to 200 m, negative ones included, are held at the
    // nearer end.
    const struct {
        float lead, scale;
    } cases[] = {{-50, 0.6f}, {10, 0.6f}, {105, 1.0f}, {200, 1.4f}, {1e7f, 1.4f}};
    for (const auto& c : cases) EXPECT_NEAR(front.ScaleOf(c.lead), c.scale, 1e-5f) << c.lead;
    // Equal ends leave a span of zero, which the blend can't divide by. The scale becomes a step
    // instead: the minimum below 50 and the maximum from 50 on.
    front.distMin = front.distMax = 50;
    EXPECT_FLOAT_EQ(front.ScaleOf(49), 0.6f);
    EXPECT_FLOAT_EQ(front.ScaleOf(50), 1.4f);
}

TEST_F(RivalMarkerTest, DefaultsOnlyGiveFiniteMarkers) {
    std::remove("data/csv/rival_marker/rival_marker.csv");
    // A new table manager goes with the removed file, so that settings loaded earlier can't stand
    // in for it. It has to be in place before the two marker managers are constructed.
    m_csv.reset(new clCSVObjectManager(16u));
    clRivalMarkerFrontManager front;
    clRivalMarkerBackManager back;
    // With the file this is 1.4, so 0 shows that the built-in defaults are in use.
    EXPECT_EQ(front.scaleMax, 0);
    EXPECT_EQ(back.alphaStep, 32);
    for (int i = 4; i <= 10; ++i) m_game->m_player[i].m_carEntered = true;
    // One rival is ahead, one level with the player and five behind, so both managers meet
    // positive, zero and negative leads.
    Race(1000, 100, {900, 1000, 1100, 1200, 1300, 1400, 1500});
    for (int f = 0; f < 20; ++f) {
        front.Update();
        back.Update();
        back.Draw();
    }
    for (int i = 4; i <= 10; ++i) {
        EXPECT_TRUE(std::isfinite(front.markers[i]->GetOldScale())) << i;
        EXPECT_TRUE(std::isfinite(back.markers[i]->shownScale)) << i;
        EXPECT_GE(back.markers[i]->GetAlpha(), 0);
        EXPECT_LE(back.markers[i]->GetAlpha(), 256);
    }
    // No course line: no sideways distance.
    EXPECT_EQ(getCenterLength(5, stVector3{3, 0, 4}), 0.0f);
}

TEST_F(RivalMarkerTest, BackMarkersTakeTheirStereoDepthBetweenTheCentreAndFrontLayers) {
    fastmath_init();
    clRivalMarkerBackManager back;
    // Layer 1's depth 300 m behind, the far end level with the player.
    back.depthNearLead = -300;
    back.depthFarLead = 0;
    for (int i = 4; i <= 10; ++i) m_game->m_player[i].m_carEntered = true;
    // The gap to the player grows from 10 m at entry 4 to 300 m at entry 10, which is why the loop
    // below can expect a depth that never falls from one entry to the next.
    Race(1000, 100, {990, 950, 900, 850, 800, 750, 700});
    for (int f = 0; f < 3; ++f) back.Update();
    // No stereo object is set yet, so the depths must stay 0 although the markers have been
    // updated.
    for (int i = 4; i <= 10; ++i) EXPECT_EQ(back.markers[i]->Get3DLength(), 0.0f) << "no display " << i;

    nsTest::clTestMonitor3D monitor;
    clSpriteStereo::set(monitor->GetSpriteStereo());
    monitor->Set2DLayerRatio(nsSpriteLayer::LAYER_CENTER, 0.5f, 1);
    monitor.Stereo();
    clMonitor3D::stSpriteParam sp = monitor->GetSpriteParam();
    sp.useBackMarkerScale = false;
    monitor->SetSpriteParam(sp);
    monitor.Settle(2);
    for (int f = 0; f < 3; ++f) back.Update();
    // Near 0.5 - 0.05, far near + (0 + 0.05 - near) x ratio 1: 0.45 .. 0.05.
    float last = 0.0f;
    for (int i = 4; i <= 10; ++i) {
        const float d = back.markers[i]->Get3DLength();
        EXPECT_GE(d, 0.05f - 1e-5f) << i;
        EXPECT_LE(d, 0.45f + 1e-5f) << i;
        EXPECT_GE(d, last - 1e-6f) << "further behind, nearer layer 1 " << i;
        last = d;
    }
    EXPECT_NEAR(back.markers[10]->Get3DLength(), 0.45f, 1e-4f);  // 300 m behind
    // Entry 4 is 10 m from the player. A straight blend would put it near 0.05 + 0.40 x 10 / 300 =
    // 0.063, so the bound leaves some room.
    EXPECT_LT(back.markers[4]->Get3DLength(), 0.1f);
    // The monitor is destroyed at the end of this test, so the global pointer is cleared first;
    // later tests would otherwise reach a dead object. The checks above are EXPECTs, which carry
    // on after a failure, so this line is still reached.
    clSpriteStereo::set(nullptr);
}

TEST_F(RivalMarkerTest, FadeIsStrictAndAlphaStaysInRange) {
    clRivalMarkerFrontManager front;  // fades rivals less than 5 m ahead
    m_game->m_player[4].m_carEntered = true;
    Race(1000, 100, {995, X(), X(), X(), X(), X(), X()});
    // Starting halfway lets the next update show a gain; from 1 a marker that merely kept its
    // alpha would pass as well.
    front.markers[4]->SetAlpha(0.5f);
    front.Update();
    EXPECT_FLOAT_EQ(front.markers[4]->GetRestDiff(), 5);
    EXPECT_FLOAT_EQ(front.markers[4]->GetAlpha(), 1.0f);  // exactly 5 m ahead gains
    m_game->m_info2DPlay.fDistance[4] = 999;
    // At 1 m ahead the rival is inside the fade distance. The many updates also show that alpha
    // stops at 0 and doesn't go negative.
    for (int f = 0; f < 100; ++f) front.Update();
    EXPECT_FLOAT_EQ(front.markers[4]->GetAlpha(), 0.0f);
}

TEST_F(RivalMarkerTest, OvertakingEffectRunsOnceFor33Updates) {
    clGame::SetStGamePlayer(&m_game->m_player[4], enGamePlayer(2));  // a linked player
    clRivalMarkerFront m(4, 2331);
    // The rival's remaining metres come first and the player's second, so the larger first value
    // puts the rival behind.
    m.Update(1010, 1000);  // 10 m behind the player
    EXPECT_EQ(m.direction, 2);
    EXPECT_EQ(m.effectFrame, -1);
    std::vector<float> lifts;
    m.Update(990, 1000);  // now 10 m ahead: the effect starts
    lifts.push_back(m.lift);
    // The limit of 40 only keeps a never-ending effect from hanging the test. The 33 lifts are the
    // one from the starting update and 32 from this loop, the last being the 0 of the update that
    // ends the effect.
    for (int i = 0; i < 40 && m.effectFrame >= 0; ++i) {
        // Falling behind and overtaking again while it runs does not restart it.
        m.Update(i == 10 ? 1010.0f : 990.0f, 1000);
        lifts.push_back(m.lift);
    }
    EXPECT_EQ(m.effectFrame, -1);
    EXPECT_EQ(m.lift, 0);
    EXPECT_EQ(lifts.size(), 33u);
    EXPECT_FLOAT_EQ(*std::max_element(lifts.begin(), lifts.end()), 14);

    // Not linked: held ready at 0.
    clRivalMarkerFront ghost(5, 2332);
    // This rival is already ahead at its first update, and its effect frame stays at 0 instead of
    // running.
    ghost.Update(990, 1000);
    EXPECT_EQ(ghost.effectFrame, 0);

    // The stereo adjustment's "Change Player" counts the ghost as linked.
    nsTest::clTestMonitor3D monitor;
    clMonitor3D::stSpriteParam sp = monitor->GetSpriteParam();
    sp.changePlayer = true;
    monitor->SetSpriteParam(sp);
    monitor.Settle(1);
    clRivalMarkerFront changed(5, 2332);
    changed.Update(1010, 1000);
    EXPECT_EQ(changed.effectFrame, -1) << "armed for overtaking, as a linked player's";
}

TEST_F(RivalMarkerTest, PlatesOnlyForLinkedPlayers) {
    // The kinds lie at both ends of the linked range and just outside it. Kind 2 gives 143 and
    // kind 5 gives 146, which is the kind plus 141, while 1, 6 and -1 fall back to picture 1.
    const struct {
        int kind, image;
    } cases[] = {{0, 1}, {1, 1}, {2, 143}, {5, 146}, {6, 1}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(nsRaceConsole::GetRivalMarkPlayerNoImage(enGamePlayer(c.kind)), c.image) << c.kind;
}

TEST_F(RivalMarkerTest, TheAttractDemoSwapsTheFrontPhotosOnlyWhileItsFlagIsSet) {
    // Static, because the hook's lambda captures nothing and could not read an ordinary local
    // variable.
    static bool swap = false;
    nsGameHooks::pIsAttractRivalPhotoSwap = [] { return swap; };
    // With the swap flag set, entries 4 and 5 show the photo three below their own (2331 becomes
    // 2328) and entry 6 keeps its own. Entry 0 changes, from 2327 to 2330, only when the attract
    // argument is true too; that argument alone changes nothing.
    const struct {
        int entry, photo;
        bool attract, swap;
        int shown;
    } cases[] = {
        {4, 2331, false, false, 2331}, {4, 2331, false, true, 2328}, {5, 2332, false, true, 2329},
        {6, 2333, false, true, 2333},  {0, 2327, false, true, 2327}, {0, 2327, true, true, 2330},
        {0, 2327, true, false, 2327},  {5, 2332, true, true, 2329},
    };
    for (const auto& c : cases) {
        swap = c.swap;
        EXPECT_EQ(nsRaceConsole::FrontMarkerPhoto(c.entry, c.photo, c.attract, 0), c.shown)
            << c.entry << " " << c.attract << " " << c.swap;
    }
    // The hook is global, so it is taken back for later tests; the null hook is also the last
    // case, where the photo stays as it is.
    nsGameHooks::pIsAttractRivalPhotoSwap = nullptr;
    EXPECT_EQ(nsRaceConsole::FrontMarkerPhoto(4, 2331, false, 0), 2331) << "no attract state";
}

TEST_F(RivalMarkerTest, BackMarkersAreNotDrawnUnderTheAttractMarkerFlag) {
    clRivalMarkerBackManager back;
    for (int i = 4; i <= 10; ++i) m_game->m_player[i].m_carEntered = true;
    Race(1000, 100, {1010, 1020, 1030, 1040, 1050, 1060, 1070});
    // The pass without the flag comes first and proves that these markers do draw, so the zero
    // count of the second pass can only come from the flag.
    for (bool flag : {false, true}) {
        m_game->m_attractMarker = flag;
        back.Update();
        m_sprites.begin();
        back.Draw();
        m_sprites.end();
        EXPECT_EQ(m_sprites.getDrawCount() > 0, !flag) << flag;
    }
}

TEST_F(RivalMarkerTest, MarkerProgramBuildsAndAMarkerDrawsOverAClearedScene) {
    clShader shader(SHADER_RIVAL_MARKER);
    EXPECT_TRUE(shader.isOpen());
    EXPECT_TRUE(shader.isVertex());
    EXPECT_TRUE(shader.isFragment());

    // Yellow has red and green well above the threshold of 100 used below, while the black
    // background has neither.
    Picture(494, nsMkdata::stRGBA{255, 255, 0, 255});
    clRivalMarkerFrontManager front;
    ASSERT_NE(front.shader, nullptr);
    m_game->m_player[4].m_carEntered = true;
    Race(1000, 100, {800, X(), X(), X(), X(), X(), X()});
    // Alpha moves with each update, so the marker gets 60 of them before it is drawn. At 200 m
    // ahead it is far outside the 5 m fade and at its largest scale.
    for (int f = 0; f < 60; ++f) front.Update();
    // Every car stands at the origin without a course line; the camera looks at it.
    clMatrix44f view, proj;
    CreateLookAtMatrix(&view, 0, 3, -12, 0, 3, 0, 0, 1, 0);
    CreatePerspectiveMatrix(&proj, 45, 1, 0.1f, 100);
    clMatrixStack::getInstance()->LoadMatrix(0, proj);
    clMatrixStack::getInstance()->LoadMatrix(1, view);
    clMatrixStack::getInstance()->LoadIdentity(2);
    glViewport(0, 0, 128, 128);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    front.Draw();
    std::vector<unsigned char> px(128 * 128 * 4);
    glReadPixels(0, 0, 128, 128, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 100 || px[i + 1] > 100;
    EXPECT_GT(lit, 50) << "marker pixels";

    m_game->m_player[4].m_carEntered = false;
    // Only the colour is cleared, which is enough because the markers draw without the depth test.
    // There is no Update after the flag changes, so Draw itself must respect it.
    glClear(GL_COLOR_BUFFER_BIT);
    front.Draw();
    glReadPixels(0, 0, 128, 128, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 100 || px[i + 1] > 100;
    EXPECT_EQ(lit, 0) << "no marker without the race-display flag";
}

// The markers draw without the depth test; their program hides them behind
// nearer scenery in the effect hub's scene depth.
TEST_F(RivalMarkerTest, AMarkerBehindABoxIsNotDrawnOneInFrontIs) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("shader/resource/effect", m_dir.path(), error)) << error;
    // The old manager is destroyed before the new one is made; a single reset with the new object
    // would construct it while the old one still existed.
    m_shaders.reset();
    m_shaders.reset(new clShaderManager);
    // The target table and the screen sizes are globals, so both are saved before they are cut
    // down to 64 x 64.
    stFrameBufferObjectParam table[FBO_MAX];
    std::copy(FBOParam, FBOParam + FBO_MAX, table);
    const int sizes[4] = {SCREEN_W, SCREEN_H, SCREEN_RENDER_W, SCREEN_RENDER_H};
    SCREEN_W = SCREEN_H = SCREEN_RENDER_W = SCREEN_RENDER_H = 64;
    ApplyFrameBufferObjectOverrides(64, 64, 64, 64, false, 0);
    {
        clFrameBufferObjectManager targets;
        clEffectManager hub(GAME_COURSE_NONE);
        Picture(494, nsMkdata::stRGBA{255, 255, 0, 255});
        clRivalMarkerFrontManager front;
        m_game->m_player[4].m_carEntered = true;
        Race(1000, 100, {800, X(), X(), X(), X(), X(), X()});
        for (int f = 0; f < 60; ++f) front.Update();
        clMatrix44f view, proj;
        CreateLookAtMatrix(&view, 0, 3, -12, 0, 3, 0, 0, 1, 0);
        CreatePerspectiveMatrix(&proj, 45, 1, 0.1f, 100);
        // No box; a box between the camera and the car; a box beyond the car.
        for (const float boxZ : {0.0f, -6.0f, 6.0f}) {
            // A z of 0 stands for no box. The camera is at z = -12 and the car at 0, so the box at
            // -6 lies between them and the one at 6 lies beyond the car.
            const bool box = boxZ != 0, hides = boxZ < 0;
            SCOPED_TRACE(!box ? "open road" : hides ? "a box in front" : "a box behind");
            clMatrixStack* ms = clMatrixStack::getInstance();
            ms->LoadMatrix(0, proj);
            ms->LoadMatrix(1, view);
            ms->LoadIdentity(2);
            ms->SetRenderMatrix();
            // The scene's depth.
            hub.GetSceneTarget()->bind(false);
            // glClear leaves the depth buffer alone while depth writes are masked, so the mask is
            // opened first.
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (box) {
                // GL writes depth only while the depth test is enabled, so without this the box
                // would leave no trace in the scene's depth.
                glEnable(GL_DEPTH_TEST);
                glBegin(GL_QUADS);
                // The box fills the view in both places: even 18 m from the camera a 45 degree
                // view reaches only about 7.5 m to either side of its centre, against 20 here.
                glVertex3f(-20, -20, boxZ), glVertex3f(20, -20, boxZ), glVertex3f(20, 20, boxZ), glVertex3f(-20, 20, boxZ);
                glEnd();
                glDisable(GL_DEPTH_TEST);
            }
            hub.GetSceneTarget()->unbind();
            glViewport(0, 0, 64, 64);
            glClearColor(0, 0, 0, 1);
            // The depth being drawn into is cleared as well, so only the depth kept in the scene
            // target can hide the marker.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            front.Draw();
            std::vector<unsigned char> px(64 * 64 * 4);
            glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            int lit = 0;
            for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 100 || px[i + 1] > 100;
            if (hides)
                EXPECT_EQ(lit, 0) << "hidden behind the box";
            else
                EXPECT_GT(lit, 20) << "drawn in front of the depth behind it";
        }
        m_game->m_player[4].m_carEntered = false;
    }
    // The globals are put back after the inner block has destroyed the hub and the targets. An
    // ASSERT added to that block would return early and leave the small sizes to later tests.
    std::copy(table, table + FBO_MAX, FBOParam);
    SCREEN_W = sizes[0], SCREEN_H = sizes[1], SCREEN_RENDER_W = sizes[2], SCREEN_RENDER_H = sizes[3];
}

}  // namespace
