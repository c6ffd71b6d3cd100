// The effects on screen: a producer harness adds particles as the car
// effects will, one frame runs through the hub, and the picture is read
// back for what each effect shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/MatrixBuilder.h"
#include "game/LineManager.h"
#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarLightDrawManager.h"
#include "CarEffectDataFixture.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectPoolFixture.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "stage_effect/LeavesManager.h"
#include "stage_effect/SnowEffect3D.h"
#include "stage_effect/StageSteamer.h"
#include "stage_effect/VaporManager.h"

namespace nsTest {
namespace {

using tdPicture = std::vector<unsigned char>;

// Renders effects through the hub and judges them by the pixels read back. A test builds the hub
// with CourseHub, aims with Look, adds particles or feeds handles, and calls Shot for a picture;
// Pixel tells it where a world point landed. Look has to come before Shot and Pixel, which use the
// eye, target and matrices it leaves behind. Shot also advances the simulation by one update, so
// repeated calls are how a test lets time pass. Many checks compare against a pixel near the
// corner, taken as background.
class EffectScreenTest : public clEffectPoolTest {
protected:
    void Look(const clVector3f& eye, const clVector3f& target, const clVector3f& up = clVector3f(0, 1, 0)) {
        Perspective(1.0f, 5000.0f);
        Camera(eye, target, up);
        m_eye = eye;
        m_target = target;
    }
    // One update and one frame through the hub; scene() draws the world.
    tdPicture Shot(const std::function<void()>& scene = [] {}) {
        clEffectManager& h = *m_hub;
        // As the race's alpha pass does each frame: the draw program is let go.
        m_dm->endShader();
        // The direction runs from the target back to the eye: looking from (0, 0, 0) to (0, 0, -1)
        // gives (0, 0, 1).
        h.Update(30, nsEffectMath::Normalised(m_eye - m_target));
        Frame([&] {
            // The hub's view is loaded and passed on before scene() runs, so the callback can give
            // its vertices in world coordinates.
            m_ms->LoadMatrix(MATRIX_VIEW, h.m_view_matrix);
            m_ms->SetRenderMatrix();
            scene();
        });
        return Picture();
    }
    // The window pixel of a world point.
    void Pixel(const clVector3f& p, int* x, int* y) const {
        // The projection uses whatever view and projection are loaded now, so the result fits a
        // picture only if Look has not been called again since it was taken.
        const int vp[4] = {0, 0, W, H};
        float wx = 0, wy = 0;
        ProjectPosition(p.x, p.y, p.z, *m_ms->GetMatrix(MATRIX_VIEW), *m_ms->GetMatrix(MATRIX_PROJECTION), vp, &wx,
                        &wy, nullptr);
        *x = static_cast<int>(wx);
        *y = static_cast<int>(wy);
        // A point off the picture would read outside it.
        EXPECT_TRUE(*x >= 0 && *x < W && *y >= 0 && *y < H) << p.x << " " << p.y << " " << p.z << " is off the picture";
        *x = std::min(std::max(*x, 0), W - 1);
        *y = std::min(std::max(*y, 0), H - 1);
    }
    // The sum of the three colour bytes, from 0 for black to 765 for white; the thresholds in the
    // tests are on this scale.
    static int Brightness(const tdPicture& p, int x, int y) { return At(p, x, y, 0) + At(p, x, y, 1) + At(p, x, y, 2); }
    static int CountWhere(const tdPicture& p, const std::function<bool(int r, int g, int b)>& f) {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += f(At(p, x, y, 0), At(p, x, y, 1), At(p, x, y, 2));
        return n;
    }
    clVector3f m_eye, m_target;
};

TEST_F(EffectScreenTest, GreySmokePuffs) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    // Puffs within 4 of the camera's x and y are freed: this one stands aside.
    const clVector3f at(10, 10, -100);
    // Aiming straight at the puff puts it in the middle of the picture, which is where the colour
    // is sampled.
    Look(clVector3f(0, 0, 0), at);
    clSmokeManager::stReductionSmoke s;
    s.Reset();
    s.position = at;
    s.scale = clVector3f(40, 40, 40);
    ASSERT_TRUE(h.GetSmokeManager()->AddReductionSmoke(s, clSmokeManager::LAYER_START));
    const tdPicture p = Shot();
    const int bg = At(p, 4, 4, 0);
    const int r = At(p, W / 2, H / 2, 0), g = At(p, W / 2, H / 2, 1), b = At(p, W / 2, H / 2, 2);
    EXPECT_GT(r, bg + 40);
    EXPECT_NEAR(r, g, 2);
    EXPECT_NEAR(g, b, 6) << "grey, with the faint blue of the start smoke";
}

TEST_F(EffectScreenTest, BrightSparkStreaks) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    Look(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clSparkManager::stObject k;
    k.Reset();
    k.position = clVector3f(0, -20, -100);
    k.velocity = clVector3f(0, 1, 0);
    k.scale = clVector3f(20, 40, 20);
    ASSERT_TRUE(h.GetSparkManager()->AddObject(k));
    const tdPicture p = Shot();
    int x = 0, y = 0;
    // This point is 30 above the spark's start at y -20, within its y scale of 40.
    Pixel(clVector3f(0, 10, -100), &x, &y);
    EXPECT_GT(At(p, x, y, 0), 100);
    EXPECT_GT(At(p, x, y, 0), At(p, x, y, 2) + 40) << "orange-yellow";
    // The streak runs upward from the spark: nothing below it.
    Pixel(clVector3f(0, -30, -100), &x, &y);
    EXPECT_NEAR(Brightness(p, x, y), Brightness(p, 4, 4), 6);
}

TEST_F(EffectScreenTest, TyreMarksDarkenAWhiteRoad) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    Look(clVector3f(0, 60, 0), clVector3f(0, 0, -40), clVector3f(0, 0, -1));
    const clBlackMarkHandle mark = h.GetBlackMarkManager()->CreateBlackMark(100);
    // A car running along -z: its x axis points to -x.
    clMatrix44f car;
    car[0] = -3;  // a mark 6 wide
    // The points run from z -10 to z -68 in steps of 2, so the probe at z -40 lies over the mark,
    // at i = 15.
    for (int i = 0; i < 30; ++i) mark.AddData(1.0f, clVector3f(0, 0, -10.0f - 2.0f * i), car);
    // The road as a world quad at y 0.
    const tdPicture q = Shot([&] {
        SceneState();
        glColor4ub(255, 255, 255, 255);
        glBegin(GL_QUADS);
        glVertex3f(-200, 0, 100), glVertex3f(200, 0, 100), glVertex3f(200, 0, -300), glVertex3f(-200, 0, -300);
        glEnd();
        // The marks darken what is already in the frame, so the road has to be drawn before them.
        h.GetBlackMarkManager()->Draw();
    });
    int x = 0, y = 0;
    Pixel(clVector3f(0, 0.3f, -40), &x, &y);
    const int onMark = Brightness(q, x, y);
    // Same z as the first probe but 40 to the side, well clear of a mark that reaches 3 either
    // way.
    Pixel(clVector3f(40, 0, -40), &x, &y);
    const int road = Brightness(q, x, y);
    EXPECT_GT(road, 3 * 200);
    EXPECT_LT(onMark, road - 60) << "the tread subtracts from the road";
}

TEST_F(EffectScreenTest, NitroFrameNumberChangesWithAge) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    Look(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clNitroFireManager::stNitroFireParticle f;
    f.Reset();
    f.position = clVector3f(0, 0, -60);
    f.scale = clVector3f(50, 50, 50);
    f.appearAge = 0;
    ASSERT_TRUE(h.GetNitroFireManager()->AddObject(f));
    std::vector<tdPicture> shots;
    // One update goes before each picture, so shots[0] shows frame 1, shots[5] frame 6 and
    // shots[6] frame 7.
    for (int i = 0; i < 7; ++i) shots.push_back(Shot());
    // The digit sits in the sprite's top-left corner: different frames, different ink.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Picture rows count upwards from the bottom, so the higher world point gives the larger row,
    // y1, and the lower one gives y0. The two points span the rectangle that ink() scans.
    Pixel(clVector3f(-27, 27, -60), &x0, &y1);
    Pixel(clVector3f(-5, 5, -60), &x1, &y0);
    // Reduces the rectangle to ones and zeros, one per pixel, with 1 for nearly white (over 600 of
    // 765). Comparing these lists compares the shape of the digit and ignores small changes in the
    // flame's colour.
    auto ink = [&](const tdPicture& p) {
        std::vector<int> v;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) v.push_back(Brightness(p, x, y) > 600);
        return v;
    };
    const std::vector<int> one = ink(shots[0]), six = ink(shots[5]), seven = ink(shots[6]);
    EXPECT_GT(std::count(one.begin(), one.end(), 1), 4) << "frame 1's number";
    EXPECT_NE(one, six);
    EXPECT_NE(six, seven);
}

TEST_F(EffectScreenTest, AfterFireMovesWithItsMatrixAndLeavesShow) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    Look(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clMatrix44f exhaust;
    exhaust[12] = -30;
    exhaust[14] = -100;
    clNitroFireManager::stAfterFireParticle a;
    a.Reset();
    a.scale = clVector3f(15, 15, 15);
    // The particle keeps the address of exhaust, not its values. That is why changing exhaust[12]
    // below moves the flame, and why the matrix must stay alive until ReleaseAfterFire is called
    // for it.
    a.baseMatrix = &exhaust;
    ASSERT_TRUE(h.GetNitroFireManager()->AddAfterFireObject(a));
    // The mean column of the pixels brighter than 90, or -1 if there are none, so the check that
    // left is above 0 also catches an empty picture.
    auto centroid = [&](const tdPicture& p) {
        double sx = 0, n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Brightness(p, x, y) > 90) sx += x, n += 1;
        return n > 0 ? sx / n : -1.0;
    };
    const double left = centroid(Shot());
    exhaust[12] = 30;
    const double right = centroid(Shot());
    EXPECT_GT(left, 0);
    EXPECT_GT(right, left + 40);
    // A leaf in front of the camera shows in its colour.
    h.GetNitroFireManager()->ReleaseAfterFire(&exhaust, &exhaust + 1);
    stParticleObject leaf;
    leaf.Reset();
    leaf.position = clVector3f(0, 0, -40);
    leaf.rotation = clVector3f(1.5707964f, 0, 0);  // its flat face towards the camera
    leaf.scale = clVector3f(12, 12, 12);
    leaf.color = clColor4f(0, 0, 0, 0);
    // One leaf goes into each of three pools at the same spot, so the centre pixel may show any of
    // their colours.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.GetLeavesManager()->GetPool(i).Add(leaf));
    const tdPicture p = Shot();
    const int r = At(p, W / 2, H / 2, 0), g = At(p, W / 2, H / 2, 1);
    EXPECT_GT(r + g, 100) << "a brown, yellow or green leaf";
}

TEST_F(EffectScreenTest, HeadLightSpotOnTheGroundAndGlowsFacingTheCamera) {
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    // Seen from high above and behind a car whose lamps point down the road.
    Look(clVector3f(0, 200, 150), clVector3f(0, 0, -60));
    const auto defaults = nsTest::EffectData();
    const clCarEffectData& data = *defaults;
    const clCarLightDrawHandle car = h.GetCarLightDrawManager()->CreateCarLight(data);
    clMatrix44f lamp;  // pointing along -z: its z axis is the beam
    // Negating both the x and z axes is a half turn about y. Negating z alone would mirror the
    // matrix instead of turning it.
    lamp[10] = -1, lamp[0] = -1;
    lamp[13] = 5;
    car.SetHeadlightMatrix(0, lamp);
    car.SetHeadlightNodeFlag(0, true);
    car.SetHeadlightFogDrawFlag(false);
    auto ground = [&] {
        SceneState();
        glColor4ub(20, 20, 20, 255);
        glBegin(GL_QUADS);
        glVertex3f(-400, 0, 200), glVertex3f(400, 0, 200), glVertex3f(400, 0, -600), glVertex3f(-400, 0, -600);
        glEnd();
        h.GetCarLightDrawManager()->DrawSecond();
    };
    const tdPicture spot = Shot(ground);
    int x = 0, y = 0;
    Pixel(clVector3f(0, 0, -60), &x, &y);
    // The bare ground is 20 in each channel, 60 in sum, so the spot must add more than 30.
    EXPECT_GT(Brightness(spot, x, y), 3 * 20 + 30) << "the spot lights the road ahead";
    Pixel(clVector3f(0, 0, 40), &x, &y);
    int sx = 0, sy = 0;
    // A second point at the same z but 60 to the side: equal brightness means that the lamp adds
    // nothing behind itself.
    Pixel(clVector3f(-60, 0, 40), &sx, &sy);
    EXPECT_NEAR(Brightness(spot, x, y), Brightness(spot, sx, sy), 6) << "not behind the lamp";
    // A traffic lamp pointing straight at the camera glows; one facing away does not.
    Look(clVector3f(0, 10, 100), clVector3f(0, 10, 0));
    const clOtherCarLightDrawHandle other = h.GetCarLightDrawManager()->CreateOtherCarLight();
    clMatrix44f toward;
    toward[12] = 0, toward[13] = 10, toward[14] = 0;  // z axis +z: at the camera
    other.SetHeadlightMatrix(0, toward);
    other.SetHeadlightNodeFlag(0, true);
    // The car's own headlight is switched off so that the glow measured next comes from the
    // traffic lamp.
    car.SetHeadlightDrawFlag(false);
    const tdPicture glow = Shot([&] { h.GetCarLightDrawManager()->DrawSecond(); });
    EXPECT_GT(Brightness(glow, W / 2, H / 2), 300);
    // The copy keeps the lamp's position, so its direction is the one thing that differs between
    // the two pictures.
    clMatrix44f away = toward;
    away[10] = -1, away[0] = -1;
    other.SetHeadlightMatrix(0, away);
    const tdPicture none = Shot([&] { h.GetCarLightDrawManager()->DrawSecond(); });
    EXPECT_NEAR(Brightness(none, W / 2, H / 2), Brightness(none, 4, 4), 6);
}

TEST_F(EffectScreenTest, RedTailStreakBehindAMovingLight) {
    clEffectManager& h = CourseHub(GAME_COURSE_LONDON);
    // The state has to be other than countdown, in which the tail lights are not drawn; the end of
    // the test switches to it to check that.
    m_game->m_playState.eState = 2;  // running, not counting down
    Look(clVector3f(0, 0, 100), clVector3f(0, 0, 0));
    const auto wide = nsTest::EffectData(nsTest::TailLightCsv("TR_L1", "ScaleY", "3"));
    const clCarEffectData& data = *wide;
    const clCarLightDrawHandle car = h.GetCarLightDrawManager()->CreateCarLight(data);
    car.SetTaillightNodeFlag(0, true);
    tdPicture p;
    for (int i = 0; i < 8; ++i) {
        clMatrix44f m;
        // The light moves from x -40 to x 16 in steps of 8, with one update per step to build the
        // streak. At the last picture, x -4 is 20 behind it and x 30 is 14 ahead.
        m[12] = -40.0f + 8.0f * i;
        car.SetTaillightMatrix(0, m);
        p = Shot();  // the hub draws the tail lights at the end of its scene
    }
    // Red behind the light (to its left), none ahead of it.
    int x = 0, y = 0;
    Pixel(clVector3f(-4, 0, 0), &x, &y);
    EXPECT_GT(At(p, x, y, 0), At(p, 4, 4, 0) + 20);
    EXPECT_GT(At(p, x, y, 0), At(p, x, y, 1) + 15) << "red";
    Pixel(clVector3f(30, 0, 0), &x, &y);
    EXPECT_NEAR(Brightness(p, x, y), Brightness(p, 4, 4), 6);
    // During the countdown nothing is drawn.
    m_game->m_playState.eState = ek::EPlayState_CountDown;
    const tdPicture quiet = Shot();
    const int bg = At(quiet, 4, 4, 0);
    EXPECT_EQ(CountWhere(quiet, [bg](int r, int, int) { return r > bg + 10; }), 0);
}

TEST_F(EffectScreenTest, VapourRibbonDebrisAndTheHydrantColumn) {
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    Look(clVector3f(0, 30, 120), clVector3f(0, 20, 0));
    const clVaporHandle v = h.GetVaporManager()->CreateVapor(100, nullptr, false, 5);
    for (int i = 0; i < 60; ++i) {
        clMatrix44f m;
        // The 60 points run from x -60 to x 58 at height 40, so the probe at x 0 sits on the
        // ribbon, at i = 30.
        m[12] = -60.0f + 2.0f * i;
        m[13] = 40;
        v.AddData(0.9f, m, m, 0, clVector3f(), -1.0f, 1.5707964f, 0.9f);
    }
    const tdPicture ribbon = Shot([&] { h.GetVaporManager()->Draw(); });
    int x = 0, y = 0;
    Pixel(clVector3f(0, 40, 0), &x, &y);
    EXPECT_GT(Brightness(ribbon, x, y), 60) << "a pale ribbon";
    h.GetVaporManager()->ReleaseVapor(const_cast<clVaporHandle*>(&v));
    // A hydrant's column with drops, and a bin's rubbish beside it.
    h.GetDestroyEffectManager()->effectFfw[0].Set(clVector3f(-30, 0, 0));
    // The rubbish starts at x 30 and the water column stands at x -30, which keeps the areas
    // sampled for them apart.
    h.GetDestroyEffectManager()->SetEffect(2, clVector3f(30, 0, 0), clVector3f(0, 0, 200), clMatrix44f(), -1, 0);
    tdPicture p;
    // The 25 updates give the water time to rise and the debris time to spread; the last picture
    // is the one examined.
    for (int i = 0; i < 25; ++i) p = Shot();
    Pixel(clVector3f(-30, 40, 0), &x, &y);
    EXPECT_GT(At(p, x, y, 2), 60) << "blue-white water";
    EXPECT_GE(At(p, x, y, 2), At(p, x, y, 0));
    int lx = 0, ly = 0, hx = 0, hy = 0;
    Pixel(clVector3f(10, -20, 20), &lx, &ly);
    Pixel(clVector3f(50, 40, -20), &hx, &hy);
    int debris = 0;
    // The two projected corners enclose a box of 20 to either side of the bin's x. Taking min and
    // max makes the scan independent of which corner projects to the smaller pixel.
    for (int yy = std::min(ly, hy); yy <= std::max(ly, hy); ++yy)
        for (int xx = std::min(lx, hx); xx <= std::max(lx, hx); ++xx)
            debris += xx >= 0 && xx < W && yy >= 0 && yy < H && Brightness(p, xx, yy) > 30;
    EXPECT_GT(debris, 10) << "rubbish, bottles and cups flying";
}

TEST_F(EffectScreenTest, SnowInFrontOfTheCamera) {
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    Look(clVector3f(0, 10, 0), clVector3f(0, 10, -1));
    h.SetSnow3dEnable(true);
    int before = 0, after = 0;
    for (int i = 0; i < 150; ++i) {
        const tdPicture p = Shot();
        const int bg = Brightness(p, 0, 0);
        const int n = CountWhere(p, [bg](int r, int g, int b) { return r + g + b > bg + 120; });
        // The early count follows 21 updates and the late one 150, so the comparison shows growth
        // in the number of flakes on screen.
        if (i == 20) before = n;
        if (i == 149) after = n;
    }
    EXPECT_GT(after, 10);
    EXPECT_GT(after, before) << "the snow thickens";
}

TEST_F(EffectScreenTest, SteamFadesUnderACar) {
    std::string error;
    // The course line data must be on disk before the line manager below is built.
    ASSERT_TRUE(nsMkdata::Write("line/course", m_dir.path(), error)) << error;
    clEffectManager& h = CourseHub(GAME_COURSE_NEW_YORK);
    clLineManager line(GAME_COURSE_NEW_YORK);
    line.EntryPoint(0, true);
    line.m_entry[0].pointIndex = 30;
    std::vector<clStageSteamer::stSteParam>& list = h.GetStageSteamer()->GetEmitters();
    ASSERT_FALSE(list.empty());
    // Shrinks the steamer's own list in place, leaving one emitter to be moved to the origin. The
    // check above matters: resizing an empty list would invent a blank emitter.
    list.resize(1);
    list[0].position = clVector3f(0, 0, 0);
    Look(clVector3f(0, 30, 150), clVector3f(0, 30, 0));
    auto car = [&](float x) {
        ek::SInfoCarHit hit{};
        hit.nCount = 8;
        // The outline goes once round the car in order, 22 wide in x and 44 long in z, centred on
        // the x passed in. At 300 it spans 289 to 311, far from the emitter; at 0 it covers it.
        const float o[8][2] = {{-11, 0}, {-10, 20}, {0, 22}, {10, 20}, {11, 0}, {10, -20}, {0, -22}, {-10, -20}};
        for (int i = 0; i < 8; ++i) hit.vPoint[i] = clVector3f(x + o[i][0], 0, o[i][1]);
        m_game->m_carParam.SetSInfoCarHit(static_cast<enGameEntry>(0), hit);
    };
    car(300);
    int x = 0, y = 0;
    Pixel(clVector3f(0, 25, 0), &x, &y);
    const int open = Brightness(Shot(), x, y);
    // The corner is read from a second Shot, so it comes from one update later than the plume's
    // pixel.
    EXPECT_GT(open, 60 + Brightness(Shot(), 4, 4)) << "a pale plume";
    car(0);
    tdPicture covered;
    // The intensity falls over many updates rather than at once, and steam already in the air
    // needs time to go too.
    for (int i = 0; i < 100; ++i) covered = Shot();
    EXPECT_NEAR(list[0].intensity, 0.0f, 1e-4f);
    EXPECT_LT(Brightness(covered, x, y), Brightness(covered, 4, 4) + 6) << "gone under the car";
}

}  // namespace
}  // namespace nsTest
