// The course effects against a real hub: fallen leaves, vapour ribbons, the
// debris members, the hydrant spray, New York's steam and the 3D snow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/DrawObject.h"
#include "game/LineManager.h"
#include "mkdata/EffectPools.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectPoolFixture.h"
#include "stage_effect/DestoryEffect.h"
#include "stage_effect/EffectFfw.h"
#include "stage_effect/LeavesManager.h"
#include "stage_effect/SnowEffect3D.h"
#include "stage_effect/StageSteamer.h"
#include "stage_effect/VaporManager.h"

namespace nsTest {
namespace {

class StageEffectTest : public clEffectPoolTest {
protected:
    // The own car's records for this frame.
    void OwnCar(const clVector3f& at, const clVector3f& velocity = clVector3f()) {
        ek::SInfoCarDisp d{};
        d.mBody = clMatrix44f();
        d.mBody[12] = at.x, d.mBody[13] = at.y, d.mBody[14] = at.z;
        m_game->m_carParam.SetSInfoCarDisp(static_cast<enGameEntry>(0), d);
        ek::SInfoCarHit h{};
        h.vVelocity = velocity;
        h.nCount = 8;
        const float o[8][2] = {{-10, -20}, {0, -22}, {10, -20}, {11, 0}, {10, 20}, {0, 22}, {-10, 20}, {-11, 0}};
        // Clockwise seen with x right and z up: an inside point is on the negative side of every edge.
        for (int i = 0; i < 8; ++i) h.vPoint[i] = clVector3f(at.x + o[7 - i][0], 0, at.z + o[7 - i][1]);
        m_game->m_carParam.SetSInfoCarHit(static_cast<enGameEntry>(0), h);
    }
};

// ---- leaves ----

void Drift(stParticleObject* p) { p->position.y += 0.1f; }

TEST_F(StageEffectTest, LeavesGoToARandomPoolAndShowFromTheirFirstStep) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clLeavesManager& l = *hub.GetLeavesManager();
    stParticleObject leaf;
    leaf.Reset();
    leaf.position = clVector3f(0, 0, -20);
    leaf.callback = &Drift;
    // Fill pool 0 by hand: a leaf drawn for it is refused though 1 and 2 have room.
    for (int i = 0; i < clLeavesManager::CAPACITY; ++i) l.GetPool(0).GetParticle(i).age = 5;
    int refused = 0, added = 0;
    for (int i = 0; i < 30; ++i) (l.AddObject(leaf) ? added : refused)++;
    EXPECT_GT(refused, 0);
    EXPECT_GT(added, 0);
    for (int i = 0; i < clLeavesManager::CAPACITY; ++i) l.GetPool(0).GetParticle(i).age = -1;
    // A leaf added this frame is not drawn; after one step it is.
    clLeavesManager& fresh = *CourseHub(GAME_COURSE_LONDON).GetLeavesManager();
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    ASSERT_TRUE(fresh.AddObject(leaf));
    fresh.Draw();
    EXPECT_EQ(fresh.GetDrawnCount(0) + fresh.GetDrawnCount(1) + fresh.GetDrawnCount(2), 0);
    fresh.Update();
    fresh.Draw();
    EXPECT_EQ(fresh.GetDrawnCount(0) + fresh.GetDrawnCount(1) + fresh.GetDrawnCount(2), 1);
    // Behind the camera it is skipped, and shows again when the camera turns.
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, 1));
    fresh.Draw();
    EXPECT_EQ(fresh.GetDrawnCount(0) + fresh.GetDrawnCount(1) + fresh.GetDrawnCount(2), 0);
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    fresh.Draw();
    EXPECT_EQ(fresh.GetDrawnCount(0) + fresh.GetDrawnCount(1) + fresh.GetDrawnCount(2), 1);
}

// ---- vapour ----

TEST_F(StageEffectTest, VapourRibbons) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    clVaporManager& v = *hub.GetVaporManager();
    const clVaporHandle thin = v.CreateVapor(100, nullptr, true, 2);
    const clVaporHandle wide = v.CreateVapor(100, nullptr, false, 2);
    const clVaporHandle rival = v.CreateVapor(100, nullptr, false, 6);
    clVapor& r = *v.GetVapor(thin.slot);
    EXPECT_FLOAT_EQ(r.halfWidth, 0.15f);
    EXPECT_EQ(r.color[0], 0.8f);
    EXPECT_EQ(v.GetVapor(wide.slot)->color[1], 0.0f) << "a wide ribbon of entry 0..3 is magenta";
    EXPECT_FLOAT_EQ(v.GetVapor(wide.slot)->halfWidth, 0.6f);
    EXPECT_EQ(v.GetVapor(rival.slot)->color[1], 0.8f);
    // A cross-section: two points across the matrix's x axis, the next two hidden.
    clMatrix44f m;
    m[12] = 10;
    thin.AddData(0.7f, m, m, 0, clVector3f(), 1.0f, 0.0f, 0.4f);
    EXPECT_FLOAT_EQ(r.points[0].position[0], 10.15f);
    EXPECT_FLOAT_EQ(r.points[1].position[0], 9.85f);
    EXPECT_EQ(r.points[1].u, 1.0f);
    EXPECT_TRUE(r.cullFlag);
    wide.AddData(0.7f, m, m, 0, clVector3f(), 1.0f, 0.0f, 0.4f);
    v.Update();
    EXPECT_FALSE(v.cullFlag) << "the flag of the last ribbon updated: rival's, never fed";
    rival.AddData(0.7f, m, m, 0, clVector3f(), 2.0f, 0.0f, 0.4f);
    v.Update();
    EXPECT_TRUE(v.cullFlag);
    thin.AddData(0.7f, m, m, 0, clVector3f(), 0.0f, 0.0f, 0.4f);
    EXPECT_FALSE(r.cullFlag) << "a side of 0 leaves culling off";
    // Visible once N / 2 cross-sections have filled the ring.
    auto drawable = [](const clVapor& x) {
        for (int k = 0; k < x.count; k += 2)
            if (!x.At(k).live || !x.At(k + 1).live) return false;
        return true;
    };
    for (int i = 2; i < 49; ++i) thin.AddData(0.7f, m, m, 0, clVector3f(), 1.0f, 0.0f, 0.4f);
    EXPECT_FALSE(drawable(r));
    thin.AddData(0.7f, m, m, 0, clVector3f(), 1.0f, 0.0f, 0.4f);
    EXPECT_TRUE(drawable(r));
    // After the ring is full the pair after the newest is hidden.
    thin.AddData(0.7f, m, m, 0, clVector3f(), 1.0f, 0.0f, 0.4f);
    EXPECT_EQ(r.points[static_cast<size_t>(r.cursor)].alpha, 0.0f);
    EXPECT_EQ(r.points[static_cast<size_t>((r.cursor + 1) % r.count)].alpha, 0.0f);
    // From the 50th drawn point on the opacity falls by fade / 45 a point, written back.
    v.Draw();
    EXPECT_FLOAT_EQ(r.At(48).alpha, 0.7f);
    for (int t = 49; t < 99; ++t)
        EXPECT_NEAR(r.At(t).alpha, 0.4f - 0.4f / 45.0f * static_cast<float>(t - 48), 1e-4f) << t;
}

// ---- debris ----

TEST_F(StageEffectTest, DebrisStartsPushesAndLives49Frames) {
    CourseHub(GAME_COURSE_LONDON);
    OwnCar(clVector3f());
    clDestoryTrash trash;
    clMatrix44f hit;
    // A zero push: the emitter stays (raised by 5), the vertical push at its lower bound.
    trash.Set(clVector3f(1, 2, 3), clVector3f(), hit, clVector4f(1, 0, 0, 1), 0, 0.0f);
    EXPECT_TRUE(trash.active);
    EXPECT_EQ(trash.GetPimpl().emitterPosition, clVector3f(1, 7, 3));
    EXPECT_EQ(trash.GetPimpl().baseVelocity, clVector3f(0, 0.1f, 0));
    // Standing still: every particle gets exactly the base velocity.
    trash.Update();
    const stParticleObject& p = trash.GetPimpl().particles.GetParticle(0);
    EXPECT_EQ(p.age, 1);
    EXPECT_NEAR(p.position.y, 7 + 5 + (0.1f - 0.015f), 3.1f);  // spawn spread of 3 in y
    // Its life: full until 39, then -0.1 a frame, freed at 49.
    clDestoryLeaf leaf;
    leaf.Set(clVector3f(), clVector3f(), hit, clVector4f(1, 1, 1, 1), -1);
    int life = 0;
    for (int f = 1; f < 60 && !life; ++f) {
        leaf.Update();
        if (leaf.GetPimpl().particles.GetParticle(0).age < 0) life = f;
    }
    EXPECT_EQ(life, 49);
    // A leaf start fills its 15 slots in 15 frames and goes idle at its 50th frame.
    clDestoryLeaf again;
    again.Set(clVector3f(), clVector3f(), hit, clVector4f(1, 1, 1, 1), -1);
    int frames = 0;
    while (again.active && frames < 100) again.Update(), ++frames;
    EXPECT_EQ(frames, 50);
}

TEST_F(StageEffectTest, SlopeRaisesOneStartOnly) {
    CourseHub(GAME_COURSE_LONDON);
    OwnCar(clVector3f());
    clDestoryCup cup;
    clMatrix44f hit;
    struct stCase {
        float slope, spawn;
    };
    for (const stCase& c : {stCase{3.5f, 8.5f}, stCase{0.0f, 5.0f}, stCase{2.0f, 5.0f}}) {
        cup.Set(clVector3f(), clVector3f(), hit, clVector4f(1, 1, 1, 1), 0, c.slope);
        EXPECT_FLOAT_EQ(cup.GetPimpl().spawnHeight, c.spawn) << c.slope;
        while (cup.active) cup.Update();
    }
    // A second start while emitting keeps the first start's colour and place.
    cup.Set(clVector3f(1, 0, 0), clVector3f(), hit, clVector4f(1, 0, 0, 1), 0, 0);
    cup.Set(clVector3f(9, 0, 0), clVector3f(), hit, clVector4f(0, 1, 0, 1), 0, 5);
    EXPECT_EQ(cup.GetPimpl().effectColor, clVector4f(1, 0, 0, 1));
    EXPECT_EQ(cup.GetPimpl().emitterPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(cup.GetPimpl().spawnHeight, 5.0f);
}

// ---- hydrant ----

TEST_F(StageEffectTest, HydrantRampsSpraysUntilPassedAndFades) {
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    Camera(clVector3f(0, 20, 100), clVector3f(0, 20, 0));
    clEffectFfw& f = hub.GetDestroyEffectManager()->effectFfw[0];
    EXPECT_TRUE(f.drawModel);
    f.Set(clVector3f(0, 0, 0));
    EXPECT_TRUE(f.GetEffectVisibFlag(0));
    std::vector<float> strength;
    int firstParticle = 0;
    for (int frame = 1; frame <= 8; ++frame) {
        f.Update();
        strength.push_back(f.GetPimpl().strength.y);
        if (!firstParticle)
            for (int i = 0; i < 12; ++i)
                if (f.GetPimpl().particles.GetParticle(i).age >= 0) firstParticle = frame;
    }
    EXPECT_FLOAT_EQ(strength[5], 3.0f);
    EXPECT_FLOAT_EQ(strength[6], 3.2f) << "3.2 in the seventh frame";
    EXPECT_EQ(firstParticle, 4) << "the first emission waits for the timer";
    // Particles grow but never beyond 32.5.
    for (int frame = 0; frame < 40; ++frame) f.Update();
    for (int i = 0; i < 12; ++i) {
        const stParticleObject& p = f.GetPimpl().particles.GetParticle(i);
        if (p.age >= 0) {
            EXPECT_LE(p.scale.y, 32.5f);
        }
    }
    // Moving the camera past the hydrant stops the spray in that frame.
    Camera(clVector3f(0, 20, -10), clVector3f(0, 20, -110));
    f.Update();
    EXPECT_FALSE(f.GetEffectVisibFlag(0));
    // A spray that has run 30000 frames fades by 0.2 a frame: 16 frames from 3.2.
    Camera(clVector3f(0, 20, 100), clVector3f(0, 20, 0));
    f.Set(clVector3f());
    f.GetPimpl().sprayFrames = 30000;
    int fade = 0;
    while (f.GetEffectVisibFlag(0) && fade < 50) f.Move(), ++fade;
    EXPECT_EQ(fade, 16);
    EXPECT_EQ(f.GetPimpl().sprayFrames, 0);
}

// ---- steam ----

class SteamTest : public StageEffectTest {
protected:
    void SetUp() override {
        StageEffectTest::SetUp();
        if (!m_ready) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("line/course", m_dir.path(), error)) << error;
    }
};

TEST_F(SteamTest, RunsOnNewYorkBetweenPoints20And50) {
    for (enGameCourseId c : {GAME_COURSE_LONDON, GAME_COURSE_NONE}) {
        clStageSteamer& s = *CourseHub(c).GetStageSteamer();
        EXPECT_FALSE(s.HasNullModels()) << c;
        EXPECT_TRUE(s.GetEmitters().empty()) << c;
    }
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    clStageSteamer& s = *hub.GetStageSteamer();
    ASSERT_TRUE(s.HasNullModels());
    ASSERT_GE(s.GetEmitters().size(), 4u);
    clLineManager line(GAME_COURSE_NEW_YORK);
    line.EntryPoint(0, true);
    const clVector3f e = s.GetEmitters()[0].position;
    Camera(e + clVector3f(0, 30, 200), e);
    OwnCar(e + clVector3f(0, 0, 150));
    for (const auto& [point, runs] : std::vector<std::pair<int, bool>>{{19, false}, {20, true}, {50, true}, {51, false}}) {
        line.m_entry[0].pointIndex = point;
        s.Update();
        s.Draw();
        EXPECT_EQ(s.GetDrawnCount() > 0, runs) << point;
    }
}

TEST_F(SteamTest, VisibilityDistanceAndCover) {
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    clStageSteamer& s = *hub.GetStageSteamer();
    ASSERT_FALSE(s.GetEmitters().empty());
    clLineManager line(GAME_COURSE_NEW_YORK);
    line.EntryPoint(0, true);
    line.m_entry[0].pointIndex = 30;
    std::vector<clStageSteamer::stSteParam>& list = s.GetEmitters();
    list.resize(1);
    list[0].position = clVector3f(0, 0, 0);
    // Looking along -z from +z: in front at 1500, not at 1500.1; directly above counts.
    struct stCase {
        clVector3f eye;
        bool visible;
    };
    OwnCar(clVector3f(500, 0, 500));
    for (const stCase& c : {stCase{{0, 0, 1500}, true}, stCase{{0, 0, 1500.1f}, false},
                            stCase{{0, 0, -100}, false}, stCase{{0, 80, 0}, true}}) {
        const bool above = c.eye.y > 0;
        Camera(c.eye, above ? clVector3f() : c.eye + clVector3f(0, 0, -1),
               above ? clVector3f(0, 0, -1) : clVector3f(0, 1, 0));
        s.Update();
        EXPECT_EQ(list[0].visible, c.visible) << c.eye.z << " " << c.eye.y;
    }
    // The car parked on it for 100 frames takes it from 1 to 0, and 100 frames bring it back.
    Camera(clVector3f(0, 30, 300), clVector3f(0, 0, 0));
    OwnCar(clVector3f(0, 0, 0));
    list[0].intensity = 1.0f;
    for (int i = 0; i < 99; ++i) s.Update();
    EXPECT_GT(list[0].intensity, 0.0f);
    s.Update();
    EXPECT_NEAR(list[0].intensity, 0.0f, 1e-5f);
    EXPECT_TRUE(list[0].covered);
    OwnCar(clVector3f(200, 0, 0));
    for (int i = 0; i < 100; ++i) s.Update();
    EXPECT_NEAR(list[0].intensity, 1.0f, 1e-5f);
}

TEST_F(SteamTest, NullModelNodesStopAtTheFirstGap) {
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/gap.bin",
                                        nsMkdata::SteamNullModel("area4_ef_%d", {1, 2, 4},
                                                                 {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}}),
                                        error));
    CourseHub(GAME_COURSE_NEW_YORK);
    const clDrawObject model("data/gap.bin", true, false, false, COURSE_NONE);
    std::vector<clStageSteamer::stSteParam> out;
    clStageSteamer::CollectEmitters(model, "area4_ef_%d", &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].position.x, 2.0f);
}

// ---- snow ----

TEST_F(StageEffectTest, SnowBandsDriftGateAndThicken) {
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    clSnowEffect3DManager& snow = *hub.GetSnowEffect3DManager();
    Camera(clVector3f(0, 10, 0), clVector3f(0, 10, -1));
    OwnCar(clVector3f(0, 0, 0));
    snow.Update();
    EXPECT_EQ(snow.GetDrawnCount(), 0) << "hidden until switched on";
    hub.SetSnow3dEnable(true);
    clSnowEffect3D::stPimpl& b0 = snow.GetBand(0).GetPimpl();
    // At speed the range rises to base + 50 within 50 frames; standing it falls back.
    OwnCar(clVector3f(0, 0, 0), clVector3f(0, 0, 250));
    for (int i = 0; i < 50; ++i) snow.Update();
    EXPECT_EQ(b0.rangeMin, 171);
    EXPECT_EQ(b0.rangeMax, 250);
    OwnCar(clVector3f(0, 0, 0));
    for (int i = 0; i < 50; ++i) snow.Update();
    EXPECT_EQ(b0.rangeMin, 121);
    EXPECT_EQ(b0.rangeMax, 200);
    // drawLimit grows one slot per 6 frames and turns from 99 back to 98: slot 99 never drawn.
    b0.drawLimit = 99;
    b0.drawCounter = 5;
    snow.Update();
    EXPECT_EQ(b0.drawLimit, 98);
    // A car within 10 of the middle of gate 0 passes it; 10 from the line beyond its end does not.
    const float* g = clSnowEffect3DManager::SNOW_POINT[0];
    clSnowEffect3D::stPimpl& b1 = snow.GetBand(1).GetPimpl();
    b1.gate = 0;
    OwnCar(clVector3f(g[2] + 10, 0, g[3]));
    snow.Update();
    EXPECT_EQ(b1.gate, 0);
    OwnCar(clVector3f((g[0] + g[2]) / 2, 0, (g[1] + g[3]) / 2 + 9.9f));
    snow.Update();
    EXPECT_EQ(b1.gate, 1);
    // Inside the current no-snow rectangle nothing is spawned; past gate 3 everything is.
    clSnowEffect3D band(0, 0, 0);
    band.SetParam(1, 2, 0);
    band.SetVisibFlag(true);
    const float* a = clSnowEffect3DManager::SNOW_AREA[0];
    Camera(clVector3f((a[0] + a[1]) / 2, 0, (a[2] + a[3]) / 2), clVector3f((a[0] + a[1]) / 2, 0, (a[2] + a[3]) / 2 - 1));
    OwnCar(clVector3f(0, -1000, 0));
    band.Update();
    int live = 0;
    for (int i = 0; i < 100; ++i) live += band.GetPimpl().pool.GetParticle(i).age >= 0;
    EXPECT_EQ(live, 0);
    band.GetPimpl().gate = 3;
    band.Update();
    live = 0;
    for (int i = 0; i < 100; ++i) live += band.GetPimpl().pool.GetParticle(i).age >= 0;
    EXPECT_EQ(live, 3);
}

TEST_F(StageEffectTest, FlakesBehindTheCameraFadeAndGrowthStops) {
    CourseHub(GAME_COURSE_NEW_YORK);
    Camera(clVector3f(0, 10, 0), clVector3f(0, 10, -1));
    OwnCar(clVector3f(0, 100, 0));  // the flake is below the car as well
    stSnowParticle f;
    f.Reset();
    f.position = clVector3f(0, 50, 180);  // behind
    f.callback = &clSnowEffect3D::UpdateStageEffect;
    f.scale = clVector3f(1.79f, 1.79f, 1.79f);
    f.scaleSpeed = clVector3f(0.002f, 0.002f, 0.002f);
    f.age = 0;
    int frames = 0;
    while (f.age >= 0 && frames < 20) {
        ++f.age;
        f.callback(&f);
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "0.2 a frame from 1";
    EXPECT_LE(f.scale.x, 1.8f);
    // AddObject gives the slot, and 0 once the pool is full.
    clSnowEffect3D band(0, 0, 0);
    stSnowParticle s;
    s.Reset();
    EXPECT_EQ(band.AddObject(s), 0);
    EXPECT_EQ(band.AddObject(s), 1);
    for (int i = 2; i < 100; ++i) band.AddObject(s);
    EXPECT_EQ(band.AddObject(s), 0);
}

}  // namespace
}  // namespace nsTest
