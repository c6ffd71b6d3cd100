// courseview on New York at night: the player's head lamps light the road
// ahead softly. Each frame checked is drawn twice, with the raced cars' head
// lights and without, and the difference ahead of the player's car must be
// light added, not a white block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "courseview/CourseView.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/EffectManager.h"
#include "seq/CourseViewCheck.h"
#include "seq/RaceScene.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"

namespace {

using nsCourseViewCheck::stFrame;
using nsCourseViewCheck::stRGB;

struct stLampCount {
    int checked = 0;  // frames compared
    int lit = 0;      // pixels ahead the lamps brighten
    int white = 0;    // of them, pixels the lamps turn white
};

TEST(CourseViewNightLamps, HeadLampsLightTheRoadAheadWithoutAWhiteBlock) {
    nsTest::clGLTestContext gl(nsCourseView::WIDTH, nsCourseView::HEIGHT);
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    stLampCount count;
    nsCourseView::stOptions o;
    o.course = 4;
    o.frames = 121;
    o.shotEvery = 0;
    o.onFrame = [&](int frame, clRaceScene& scene) {
        if (frame != 60 && frame != 120) return;
        clEffectManager* hub = clEffectManager::getInstance();
        clCarLightDrawManager* lights = hub ? hub->GetCarLightDrawManager() : nullptr;
        ASSERT_NE(lights, nullptr);
        const clGame* game = clGame::getInstance();
        const ek::SInfoCarEffect& e = game->m_carParam.m_effect[game->m_pcbId];
        // Entries 0/1 are the front wheels, 2/3 the rear.
        const clVector3f front = (e.vWheelPos[0] + e.vWheelPos[1]) * 0.5f;
        clVector3f forward = front - (e.vWheelPos[2] + e.vWheelPos[3]) * 0.5f;
        forward.y = 0;
        if (forward.calcLength() < 1) return;
        forward.normalize();
        const stFrame with(scene);
        bool was[clCarLightDrawManager::CAR_SLOT_COUNT] = {};
        for (int s = 0; s < clCarLightDrawManager::CAR_SLOT_COUNT; ++s)
            if (clCarLightDrawObject* c = lights->GetCarLight(s)) was[s] = c->headDrawFlag, c->headDrawFlag = false;
        scene.Draw();
        glFinish();
        const stFrame without(scene);
        for (int s = 0; s < clCarLightDrawManager::CAR_SLOT_COUNT; ++s)
            if (clCarLightDrawObject* c = lights->GetCarLight(s)) c->headDrawFlag = was[s];
        ++count.checked;
        // The beam's reach ahead of the front axle, from the road to above
        // the bonnet, sampled on a grid of world points.
        const clVector3f side(-forward.z, 0, forward.x);
        for (float ahead = 15; ahead <= 90; ahead += 5)
            for (float across = -20; across <= 20; across += 5)
                for (float up = 1; up <= 16; up += 5) {
                    const clVector3f p = front + forward * ahead + side * across + clVector3f(0, up, 0);
                    int x = 0, y = 0;
                    if (!with.Project(p, 4000, &x, &y)) continue;
                    const stRGB a = with.At(x, y), b = without.At(x, y);
                    if (a.Sum() < b.Sum() + 12) continue;
                    ++count.lit;
                    if (std::min({a.r, a.g, a.b}) >= 245 && b.Sum() < 600) ++count.white;
                }
    };
    const nsCourseView::stResult r = nsCourseView::Run(o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(count.checked, 2) << "the player's wheels were known";
    EXPECT_GT(count.lit, 20) << "the head lamps light the road ahead";
    EXPECT_LT(count.white, count.lit / 10) << count.lit << " lit: a hard white block ahead of the car";
}

}  // namespace
