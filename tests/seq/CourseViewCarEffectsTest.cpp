// courseview's car effects under Xvfb: the same London start run twice from
// one data tree, once with scripted records (start smoke on every car, a
// slide, a wall scrape) and once without; the frames differ where the
// effects are, and look like them.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "courseview/CourseView.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "mkdata/Mkdata.h"
#include "seq/RaceScene.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"

namespace {

struct stPicture {
    std::vector<uint8_t> px;
    clVector3f wheel;    // the own car's rear left wheel
    clMatrix44f view, proj;
};

// Where a world point shows (y from the top); false off the frame.
bool Project(const stPicture& p, const clVector3f& w, int* x, int* y) {
    const clMatrix44f& v = p.view;
    const float ex = v[0] * w.x + v[4] * w.y + v[8] * w.z + v[12], ey = v[1] * w.x + v[5] * w.y + v[9] * w.z + v[13],
                ez = v[2] * w.x + v[6] * w.y + v[10] * w.z + v[14];
    const clMatrix44f& m = p.proj;
    const float cx = m[0] * ex + m[4] * ey + m[8] * ez + m[12], cy = m[1] * ex + m[5] * ey + m[9] * ez + m[13],
                cw = m[3] * ex + m[7] * ey + m[11] * ez + m[15];
    if (cw <= 0) return false;
    *x = static_cast<int>((cx / cw + 1) * 0.5f * nsCourseView::WIDTH);
    *y = static_cast<int>((1 - cy / cw) * 0.5f * nsCourseView::HEIGHT);
    return *x >= 0 && *x < nsCourseView::WIDTH && *y >= 0 && *y < nsCourseView::HEIGHT;
}

struct stCount {
    int changed = 0, grey = 0, dark = 0, bright = 0;
};

// Pixels of box (cx, cy) ± r that differ between the two pictures, and of
// them those grey, darker or bright in the scripted one.
stCount Compare(const stPicture& a, const stPicture& b, int cx, int cy, int r) {
    stCount c;
    for (int y = std::max(cy - r, 0); y < std::min(cy + r, nsCourseView::HEIGHT); ++y)
        for (int x = std::max(cx - r, 0); x < std::min(cx + r, nsCourseView::WIDTH); ++x) {
            const size_t i = 4 * (static_cast<size_t>(nsCourseView::HEIGHT - 1 - y) * nsCourseView::WIDTH + x);
            const int ar = a.px[i], ag = a.px[i + 1], ab = a.px[i + 2];
            const int br = b.px[i], bg = b.px[i + 1], bb = b.px[i + 2];
            if (std::abs(ar - br) + std::abs(ag - bg) + std::abs(ab - bb) < 24) continue;
            ++c.changed;
            if (std::abs(ar - ag) < 24 && std::abs(ag - ab) < 24 && ar > 60) ++c.grey;
            if (ar + ag + ab < br + bg + bb - 30) ++c.dark;
            if (ar + ag + ab > 600) ++c.bright;
        }
    return c;
}

TEST(CourseViewCarEffects, StartSmokeMarksAndSparksShow) {
    nsTest::clGLTestContext gl(nsCourseView::WIDTH, nsCourseView::HEIGHT);
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    const int kSmoke = 50, kSlide = 150, kScrape = 200;
    std::vector<stPicture> shots[2];
    for (int scripted = 0; scripted < 2; ++scripted) {
        nsCourseView::stOptions o;
        o.course = 2;
        o.frames = kScrape;
        o.shotEvery = scripted ? kSmoke : 0;
        o.out = "effects";
        o.onCarParam = [scripted](int frame, int, ek::SInfoCarDisp&, ek::SInfoCarEffect& e) {
            e.fStartSmoke = scripted && frame < 120 ? 1.0f : 0.0f;
            const bool slide = scripted && frame >= 100 && frame < kSlide;
            for (int w = 0; w < 4; ++w) {
                e.fBlackMark[w] = slide ? 1.0f : 0.0f;
                e.fTireSmoke[w] = 0;
            }
            e.fWallSpark = 0;
            if (scripted && frame > kScrape - 20) {
                e.fWallSpark = 1;
                e.vWallSparkPos = e.vWheelPos[0];
                e.vWallSparkDir = e.vVelocity;
            }
            e.fCarSpark = 0;
            e.bBackFire = e.bBackFireNitro = e.bBackFireWAccel = 0;
        };
        o.onFrame = [&, scripted](int frame, clRaceScene& scene) {
            if (frame != kSmoke && frame != kSlide + 5 && frame != kScrape) return;
            stPicture p;
            p.px.resize(static_cast<size_t>(nsCourseView::WIDTH) * nsCourseView::HEIGHT * 4);
            glReadPixels(0, 0, nsCourseView::WIDTH, nsCourseView::HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, p.px.data());
            p.view = scene.GetViewMatrix();
            p.proj = scene.GetProjectionMatrix();
            const clGame* game = clGame::getInstance();
            p.wheel = game->m_carParam.m_effect[game->m_pcbId].vWheelPos[2];
            shots[scripted].push_back(p);
        };
        const nsCourseView::stResult r = nsCourseView::Run(o);
        ASSERT_TRUE(r.ok) << r.error;
        if (scripted && !r.shots.empty()) {
            const std::string keep = nsTest::BinDir() + "/courseview_car_effects.bmp";
            std::ifstream src(r.shots.front(), std::ios::binary);
            std::ofstream(keep, std::ios::binary) << src.rdbuf();
        }
    }
    ASSERT_EQ(shots[0].size(), 3u);
    ASSERT_EQ(shots[1].size(), 3u);
    int x = 0, y = 0;
    // Start smoke: grey behind the own car's rear wheels.
    ASSERT_TRUE(Project(shots[1][0], shots[1][0].wheel, &x, &y));
    const stCount smoke = Compare(shots[1][0], shots[0][0], x, y, 40);
    EXPECT_GT(smoke.grey, 40) << smoke.changed;
    // After the slide: dark marks on the road behind the car.
    const stCount marks = Compare(shots[1][1], shots[0][1], nsCourseView::WIDTH / 2, nsCourseView::HEIGHT * 3 / 4,
                                  nsCourseView::WIDTH / 2);
    EXPECT_GT(marks.dark, 20) << marks.changed;
    // The scrape: bright sparks.
    const stCount sparks =
        Compare(shots[1][2], shots[0][2], nsCourseView::WIDTH / 2, nsCourseView::HEIGHT / 2, nsCourseView::WIDTH / 2);
    EXPECT_GT(sparks.bright, 3) << sparks.changed;
}

}  // namespace
