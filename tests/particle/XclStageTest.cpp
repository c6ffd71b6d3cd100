// The stage timing of the placed effects, driven as the hub drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "XclCourse.h"
#include "common/MatrixBuilder.h"
#include "draw/DrawScene.h"
#include "game/LineManager.h"
#include "mkdata/CourseLine.h"
#include "mkdata/XclEffects.h"
#include "particle/Effect.h"
#include "particle/XclManager.h"
#include "particle/XclResource.h"

namespace {
using namespace nsTestXcl;
using nsTest::clDrawScene;

struct stStage {
    stStage(unsigned courseId, const std::vector<stPlace>& rows) : line(static_cast<enGameCourseId>(courseId)) {
        WriteEffects();
        static const char* const kFile[5] = {"", "chicago.csv", "london.csv", "sanfrancisco.csv", "newyoke.csv"};
        WritePlacement(kFile[courseId], rows);
        manager.reset(new clXclManager);
        manager->loadResource(courseId);
        line.m_entry[0].lap = 1;
    }
    // One race frame with the own car on point p.
    void at(int p) {
        race.m_CoursePoint = p;
        manager->updateStageEffect(race);
        manager->Update();
    }
    clEffect* effect(int placement) const {
        for (clEffect* e : manager->effects())
            if (e->m_PlacementID == placement) return e;
        return nullptr;
    }
    clLineManager line;
    std::unique_ptr<clXclManager> manager;
    clXclManager::RaceData race;
};

TEST(XclStage, StartTriggersWaitForTheLastLapWhereThereAreTwo) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    for (unsigned course : {1u, 2u}) {
        stStage s(course, {{0, "loop", 2, 50, 0, 0, 3, 4, 5, 90}});
        s.at(10);
        clEffect* e = s.effect(0);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isReady());
        EXPECT_EQ(e->m_BaseTrans[2], 5.0f);
        s.at(50);
        EXPECT_EQ(e->isPlaying(), course == 1) << "course " << course << " on lap 1";
        if (course == 2) {
            s.at(51);
            s.line.m_entry[0].lap = 2;
            s.at(50);
            EXPECT_TRUE(e->isPlaying()) << "on lap 2";
        }
        EXPECT_TRUE(s.manager->m_StartTrigger[0].done);
    }
}

TEST(XclStage, StartPauseResumeAndEnd) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stStage s(3, {{0, "loop", 3, 100, 3, 200}, {1, "loop", 1, 0, 1, 300}, {2, "loop", 2, 100, 0, 0}});
    s.at(98);
    clEffect* stretch = s.effect(0);
    clEffect* once = s.effect(1);
    ASSERT_TRUE(stretch && once);
    EXPECT_TRUE(once->isPlaying());  // type 1: at once
    EXPECT_TRUE(stretch->isReady());
    s.at(101);  // point 100 skipped: nothing fires
    EXPECT_TRUE(stretch->isReady());
    EXPECT_FALSE(s.effect(2)->isPlaying());
    s.at(100);
    EXPECT_TRUE(stretch->isPlaying());
    EXPECT_TRUE(s.effect(2)->isPlaying());
    s.at(150);
    s.at(200);
    EXPECT_TRUE(stretch->isPause());
    s.at(250);
    EXPECT_TRUE(stretch->isPause());
    s.at(300);
    EXPECT_EQ(s.effect(1), nullptr);  // ended and deleted on its end point
    s.at(100);
    EXPECT_FALSE(stretch->isPause());
    s.at(101);
    EXPECT_TRUE(stretch->isPlaying());
}

TEST(XclStage, GapsRequestsAndTheTriggerLimit) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::vector<stPlace> rows = {{0, "loop", 1, 0, 1, 7}, {2, "loop", 1, 0, 0, 0}};
    for (int i = 3; i < 37; ++i) rows.push_back({i, "tex", 2, 20, 0, 0});
    stStage s(1, rows);
    const unsigned requested = s.manager->Request(0);
    s.manager->getEffectObject(requested)->requestPlaying();
    s.at(0);
    EXPECT_EQ(s.effect(1), nullptr);  // id 1 is missing: no effect for it
    // Ids 0, 2 and 3..35 (36 rows, so id 36 lies past the count) and the requested one.
    EXPECT_EQ(s.manager->effects().size(), 1u + 1u + 33u + 1u);
    int triggers = 0;
    for (const auto& t : s.manager->m_StartTrigger) triggers += t.placementId != -1;
    EXPECT_EQ(triggers, 32);
    s.at(20);
    int playing = 0;
    for (clEffect* e : s.manager->effects()) playing += e->m_PlacementID >= 3 && e->isPlaying();
    EXPECT_EQ(playing, 32);  // the 33rd got no trigger
    s.at(7);
    EXPECT_EQ(s.effect(0), nullptr);
    EXPECT_NE(s.manager->getEffectObject(requested), nullptr);  // no placement row can end it
    EXPECT_TRUE(s.manager->getEffectObject(requested)->isPlaying());
}

// Pixels of the 64 x 64 frame brighter than the grey it was cleared to.
int LitPixels(clXclManager& m) {
    glClearColor(0.25f, 0.25f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.Draw();
    std::vector<unsigned char> rgba(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] > 64 + 60;
    return lit;
}

// A one-shot emitter (no loop, no repeat) started by its trigger point emits
// its particle once; the particle lives and draws for its life, then the
// effect ends and goes.
TEST(XclStage, AOneShotEffectPlaysOnceFromItsTrigger) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stXclbDesc once;
    stXclbEmitter e = Emitter(0.6f);
    e.loop = false;
    once.emitters.push_back(e);
    stXclbParticle p = Particle(0.5f);
    p.blendMode = 2;
    p.textureName = "none.dds";
    once.particles.push_back(p);
    Put("data/xcl/xcl_def.csv", "0,once,once\n");
    Put("data/xcl/once/once.xclb", WriteXclb(once));
    Put("data/xcl/once/once.csv", "end\n");
    WritePlacement("chicago.csv", {{0, "once", 2, 50, 0, 0, 0, 0, -5}});
    clLineManager line(static_cast<enGameCourseId>(1));
    clXclManager m;
    m.loadResource(1);
    clXclManager::RaceData race;
    auto live = [&] {
        size_t n = 0;
        for (clEffect* x : m.effects())
            for (const auto& em : x->m_EmitterList) n += em->m_ActiveList.size();
        return n;
    };
    int frames = 0, litFrames = 0, emitted = 0;
    for (int f = 0; f < 120; ++f) {
        race.m_CoursePoint = f < 10 ? 49 : 50;  // the car stays on the trigger point
        m.updateStageEffect(race);
        m.Update();
        const size_t n = live();
        EXPECT_LE(n, 1u) << "frame " << f;
        if (f < 10) {
            EXPECT_EQ(n, 0u) << "before the trigger";
        }
        frames += n > 0;
        if (n > 0 && !emitted) emitted = f;
        litFrames += LitPixels(m) > 0;
    }
    EXPECT_GT(emitted, 10);
    EXPECT_NEAR(frames, 30, 1);  // 0.5 s at 60 frames a second, once
    EXPECT_EQ(litFrames, frames);
    EXPECT_TRUE(m.effects().empty()) << "ended and removed after its cycle";
}

// The sample finish flash seen from its trigger point, 60 degrees of view
// on a 64-pixel frame: a patch of light, not a speck lost at a distance.
TEST(XclStage, TheSampleFinishFlashReadsFromItsTrigger) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    scene.view.reset(new clQVVIEW(0, 0, 64, 64, 60.0f, 1.0f, 100000.0f));
    scene.clear();
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("xcl/effects", ".", error)) << error;
    for (int course : {1, 3}) {
        const nsMkdata::stXclPlacement* flash = nullptr;
        const std::vector<nsMkdata::stXclPlacement> rows = nsMkdata::XclCoursePlacements(course);
        for (const nsMkdata::stXclPlacement& r : rows)
            if (r.name == "flash") flash = &r;
        ASSERT_NE(flash, nullptr) << "course " << course;
        const stVector3 eye = nsMkdata::CourseLinePoints(course)[static_cast<size_t>(flash->startPoint)];
        clMatrix44f view;
        CreateLookAtMatrix(&view, eye.x, eye.y + 20, eye.z, flash->pos.x, flash->pos.y + 120, flash->pos.z, 0, 1, 0);
        scene.ms->LoadMatrix(MATRIX_VIEW, view);
        clXclManager m;
        m.loadResource(static_cast<unsigned>(course));
        clXclManager::RaceData race;
        int most = 0;
        for (int f = 0; f < 80; ++f) {
            race.m_CoursePoint = f < 2 ? flash->startPoint - 1 : flash->startPoint;
            m.updateStageEffect(race);
            m.Update();
            most = std::max(most, LitPixels(m));
        }
        EXPECT_GE(most, 100) << "course " << course;  // some 10 x 10 pixels at its brightest
    }
}

TEST(XclStage, GeneratedCitiesBuildTheirEffectsCleanly) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("xcl/effects", ".", error)) << error;
    for (unsigned course = 1; course <= 4; ++course) {
        testing::internal::CaptureStderr();
        clXclManager m;
        m.loadResource(course);
        clXclManager::RaceData race;
        race.m_CoursePoint = 0;
        m.updateStageEffect(race);
        m.Update();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "course " << course;
        EXPECT_GE(m.course()->m_Count, 6u);
        EXPECT_LE(m.course()->m_Count, 12u);
        for (clEffect* e : m.effects()) {
            EXPECT_EQ(e->GetLoadError(), 0);
            EXPECT_GT(e->emitterCount(), 0u) << "course " << course << " placement " << e->m_PlacementID;
        }
        EXPECT_EQ(std::string(m.table()->getName(2u)), "fountain");
    }
}

// A race shorter than a lap ends at its goal point: every sample effect
// stands, starts and ends on the part of the line before it.
TEST(XclStage, GeneratedPlacementsLieBeforeTheGoal) {
    for (int course = 1; course <= 4; ++course) {
        const std::vector<stVector3> line = nsMkdata::CourseLinePoints(course);
        const int goal = nsMkdata::CourseGoalPoint(course);
        ASSERT_GT(goal, 100) << "course " << course;
        for (const nsMkdata::stXclPlacement& r : nsMkdata::XclCoursePlacements(course)) {
            SCOPED_TRACE("course " + std::to_string(course) + " " + r.name);
            size_t nearest = 0;
            float best = 1e30f;
            for (size_t i = 0; i < line.size(); ++i) {
                const float dx = line[i].x - r.pos.x, dy = line[i].y - r.pos.y, dz = line[i].z - r.pos.z;
                const float d = dx * dx + dy * dy + dz * dz;
                if (d < best) best = d, nearest = i;
            }
            EXPECT_LT(static_cast<int>(nearest), goal);
            EXPECT_LT(r.startPoint, goal);
            EXPECT_LE(r.endPoint, goal);
        }
    }
}

}  // namespace
