// The car effects against a real effect hub: the effect file, the hub's
// ground attributes, shadow rate and update order, and each emitter's
// counts, timing and what its particles point into.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <iterator>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CarEffectDataFixture.h"
#include "race_draw/CarEffectExercise.h"
#include "support/TestSupport.h"
#include "GroundLayers.h"
#include "common/CSVObject.h"
#include "common/FrameRate.h"
#include "game/GameLink.h"
#include "mkdata/CarEffects.h"
#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarAfterFire.h"
#include "race_draw/CarBlackMark.h"
#include "race_draw/CarEffect.h"
#include "race_draw/CarEffectData.h"
#include "race_draw/CarFallenLeaves.h"
#include "race_draw/CarObject.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "race_draw/CarLight.h"
#include "race_draw/CarNitroFire.h"
#include "race_draw/CarSmoke.h"
#include "race_draw/CarSpark.h"
#include "race_draw/CarVapor.h"
#include "race_draw/EffectPoolFixture.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "race_draw/StartSmoke.h"
#include "stage_effect/LeavesManager.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"

namespace nsTest {
namespace {

clCarConstructParam Aero(int aero, int car = 1) {
    clCarConstructParam p;
    p.m_car = enGameCarId(car);
    p.m_parts[2] = aero;
    return p;
}

// ---------------------------------------------------------------- effect data

TEST(CarEffectDataTest, GeneratedFilesAndDamagedTables) {
    for (int car = 1; car <= 8; ++car) {
        SCOPED_TRACE(car);
        const std::string code = nsMkdata::kCarEffectCodes[car - 1];
        for (int aero : {1, 2, 3}) {
            const auto d = EffectData(nsMkdata::CarEffectCsv(car), Aero(aero, car));
            const std::string want = "data/model/effect/ef_" + code + "/ef_" + code +
                                     (aero == 2 ? "_a01_lamp.bin" : "_lamp.bin");
            EXPECT_EQ(d->GetLightModelPath(), want);
            EXPECT_FLOAT_EQ(d->GetTailLightParam(clCarLight::TR_L1).ScaleX, 1.6f);
            EXPECT_FLOAT_EQ(d->GetTailLightParam(clCarLight::TR_L1).TransZ, aero == 2 ? -0.6f : -0.2f);
            // TR_R4 is named twice: the second line wins.
            EXPECT_FLOAT_EQ(d->GetTailLightParam(clCarLight::TR_R4).TransX, car == 5 || car == 8 ? 0.3f : 0.2f);
        }
    }
    struct stCase {
        const char* name;
        std::string csv;
        int aero;
        const char* path;
        int node;
        clCarEffectData::stTailLightParam want;
    };
    const std::string light = "<<light>>\n,Path\nNormal,n.bin\nAero,a.bin\n<<end-light>>\n";
    const std::string tail = "<<tail-light-Normal>>\nName,RotX,RotY,ScaleX,ScaleY,TransX,TransY,TransZ\n";
    const std::string end = "<<end-tail-light-Normal>>\n";
    const stCase cases[] = {
        {"only TransZ of TR_R2", light + tail + "TR_R2,,,,,,,4\n" + end, 1, "n.bin", 5, {0, 0, 1, 1, 0, 0, 4}},
        {"a 0 cell is read", light + tail + "TR_L1,0,0,0,2,0,0,0\n" + end, 1, "n.bin", 0, {0, 0, 0, 2, 0, 0, 0}},
        {"last line wins per value", light + tail + "TR_L2,1,2,3,4,5,6,7\nTR_L2,,9\n" + end, 1, "n.bin", 1,
         {1, 9, 3, 4, 5, 6, 7}},
        {"a 0 path is no path", "<<light>>\n,Path\nNormal,0\n<<end-light>>\n" + tail + "TR_L1,5\n" + end, 1, "", 0,
         {5, 0, 1, 1, 0, 0, 0}},
        {"aero reads its own rows", light + "<<tail-light-Aero>>\nName,ScaleY\nTR_L3,7\n<<end-tail-light-Aero>>\n", 2,
         "a.bin", 2, {0, 0, 1, 7, 0, 0, 0}},
        {"no end marker", light + tail + "TR_L1,5\n", 1, "n.bin", 0, {}},
        {"no end marker, section on the first line", tail + "TR_L1,5\n", 1, "", 0, {}},
        {"no Name column", light + "<<tail-light-Normal>>\nNode,RotX\nTR_L1,5\n" + end, 1, "n.bin", 0, {}},
        {"short lines and junk", light + tail + "TR_L4\nTR_L4,x,\"\"\n,,\n" + end, 1, "n.bin", 3,
         {0, 0, 1, 1, 0, 0, 0}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = EffectData(c.csv, Aero(c.aero));
        EXPECT_EQ(d->GetLightModelPath(), c.path);
        const clCarEffectData::stTailLightParam& p = d->GetTailLightParam(clCarLight::emTailNodeId(c.node));
        const float got[7] = {p.RotX, p.RotY, p.ScaleX, p.ScaleY, p.TransX, p.TransY, p.TransZ};
        const float want[7] = {c.want.RotX,   c.want.RotY,   c.want.ScaleX, c.want.ScaleY,
                               c.want.TransX, c.want.TransY, c.want.TransZ};
        for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(got[k], want[k]) << k;
    }
    // Car id 0 reads nothing, and without the cache every file is missing.
    clCarConstructParam none;
    none.m_car = enGameCarId(0);
    EXPECT_EQ(clCarEffectData(none).GetLightModelPath(), "");
}

TEST(CarLightTest, TailPlacementMatrix) {
    EXPECT_EQ(clCarLight::TailPlacement(0, 0, 1, 1, 0, 0, 0), clMatrix44f());
    const clMatrix44f m = clCarLight::TailPlacement(0, 90, 2, 3, 1, 2, 3);
    EXPECT_NEAR(m[0], 0, 1e-6f);
    EXPECT_NEAR(m[2], 2, 1e-6f);  // ScaleX cos A sin B
    EXPECT_NEAR(m[5], 3, 1e-6f);
    EXPECT_NEAR(m[8], -1, 1e-6f);
    EXPECT_FLOAT_EQ(m[12], 1);
    EXPECT_FLOAT_EQ(m[14], 3);
}

// ---------------------------------------------------------------- the hub

// A frame factor the test sets (1 at 60 Hz, 2 at 30 Hz).
class clTestFrameRate : public clFrameRate {
public:
    explicit clTestFrameRate(float f) : m_f(f) { setInstance(this); }
    ~clTestFrameRate() override { setInstance(nullptr); }
    int getFrameRate() const override { return static_cast<int>(60.0f / m_f); }
    float getFramePer() const override { return m_f; }
    float m_f;
};

class CarEffectTest : public clEffectPoolTest {
protected:
    void SetUp() override {
        clEffectPoolTest::SetUp();
        if (!m_ready || HasFatalFailure()) return;
        CourseHub(GAME_COURSE_LONDON);
        Camera(clVector3f(0, 50, 100), clVector3f(0, 0, 0));
    }
    void TearDown() override {
        clCarEffect::SetUpdateObserver(nullptr);
        clEffectPoolTest::TearDown();
    }
    // A record of a car at x, z with its wheels around it.
    static clCarEffect::stUpdateParam Record(float x, float z) {
        clCarEffect::stUpdateParam p{};
        p.m_matrix.identity();
        p.m_matrix[12] = x;
        p.m_matrix[14] = z;
        const float wx[4] = {7, -7, 7, -7}, wz[4] = {13, 13, -13, -13};
        for (int i = 0; i < 4; ++i) p.m_effect.vWheelPos[i] = clVector3f(x + wx[i], 0, z + wz[i]);
        return p;
    }
    int Live(clSmokeManager::enLayer layer) {
        clSmokeManager::clReductionPool* pool = m_hub->GetSmokeManager()->GetReductionPool(layer);
        int n = 0;
        for (int i = 0; pool && i < pool->GetCapacity(); ++i) n += pool->GetParticle(i).age >= 0;
        return n;
    }
};

TEST_F(CarEffectTest, GroundAttributesShadowRateAndLift) {
    if (!m_ready) GTEST_SKIP();
    // Attribute 5 for x < 0, 9 beyond, a gap at 20 <= x < 30; shade over z < 0.
    const clGroundLayers ground(
        FlatGround(-100, 100, -100, 100, 0, [](float x, float) { return x >= 20 && x < 30 ? -1 : x < 0 ? 5 : 9; }),
        FlatGround(-100, 100, -100, 100, 0, [](float, float z) { return z < 0 ? 0 : -1; }));
    clCarEffect hub(clCarConstructParam(), nullptr, false, 1);
    const float x[] = {-40, 0, 25};
    const int want[] = {5, 9, 9};  // over the gap the last attribute stays
    for (int k = 0; k < 3; ++k) {
        clCarEffect::stUpdateParam p = Record(x[k], 50);
        for (clVector3f& w : p.m_effect.vWheelPos) w.x = x[k];
        hub.SetupParam(p);
        hub.Update();
        EXPECT_EQ(hub.GetGroundAttribute(clCarDispInterface::TIRE_RL), want[k]) << x[k];
    }
    const float in[] = {0.25f, 0.5f, 0.75f, 1, 1}, out[] = {0.75f, 0.5f, 0.25f, 0, 0};
    for (float r : in) {
        hub.SetupParam(Record(0, -50));
        hub.Update();
        EXPECT_FLOAT_EQ(hub.GetShadowRate(), r);
        EXPECT_FLOAT_EQ(hub.GetParam().m_shadow_rate, r);
    }
    for (float r : out) {
        hub.SetupParam(Record(0, 50));
        hub.Update();
        EXPECT_FLOAT_EQ(hub.GetShadowRate(), r);
    }
    // Without a drop-shadow layer the rate stays 0.
    const clGroundLayers plain(FlatGround(-100, 100, -100, 100, 0, [](float, float) { return 0; }), "");
    for (int i = 0; i < 3; ++i) {
        hub.SetupParam(Record(0, -50));
        hub.Update();
    }
    EXPECT_FLOAT_EQ(hub.GetShadowRate(), 0);
    // No display: no body height, the car's point as given.
    clCarEffect::stUpdateParam tilted = Record(3, 4);
    tilted.m_matrix[4] = 0;
    tilted.m_matrix[5] = 2;  // an up axis of length 2 is normalised
    hub.SetupParam(tilted);
    EXPECT_FLOAT_EQ(hub.GetParam().m_matrix[13], 0);
}

TEST_F(CarEffectTest, UpdateOrderAndLeavesOnlyOnSanFrancisco) {
    if (!m_ready) GTEST_SKIP();
    static std::vector<std::string> s_steps;
    clCarEffect::SetUpdateObserver([](const char* step) { s_steps.push_back(step); });
    for (enGameCourseId course : {GAME_COURSE_LONDON, GAME_COURSE_SAN_FRANCISCO}) {
        m_game->m_course = course;
        clCarEffect hub(clCarConstructParam(), nullptr, false, 5);
        s_steps.clear();
        hub.SetupParam(Record(0, 0));
        hub.Update();
        std::vector<std::string> want = {"light",      "smoke",      "spark", "black_mark",
                                         "after_fire", "nitro_fire", "vapor", "start_smoke"};
        if (course == GAME_COURSE_SAN_FRANCISCO) want.push_back("leaves");
        EXPECT_EQ(s_steps, want);
        // Every car gets all nine effects.
        EXPECT_TRUE(hub.GetLight() && hub.GetSmoke() && hub.GetSpark() && hub.GetBlackMark() && hub.GetAfterFire() &&
                    hub.GetNitroFire() && hub.GetVapor() && hub.GetFallenLeaves() && hub.GetStartSmoke());
    }
}

TEST_F(CarEffectTest, SlotsForEightCarsAndTheOwnCarsHiddenMarks) {
    if (!m_ready) GTEST_SKIP();
    std::vector<std::unique_ptr<clCarEffect>> cars;
    for (int i = 0; i < 9; ++i) cars.emplace_back(new clCarEffect(clCarConstructParam(), nullptr, i == 0, i));
    EXPECT_GE(cars[7]->GetLight()->GetHandle().slot, 0);
    EXPECT_EQ(cars[8]->GetLight()->GetHandle().slot, -1);
    EXPECT_NE(cars[7]->GetBlackMark()->GetHandle(3).strip, nullptr);
    EXPECT_EQ(cars[8]->GetBlackMark()->GetHandle(0).strip, nullptr);
    // The own car's strips follow its hidden bit; another car's stay drawn.
    for (int k : {0, 1}) {
        clCarEffect::stUpdateParam p = Record(0, 0);
        p.m_flags = clCarObject::EFFECT_HIDDEN | clCarObject::EFFECT_TAIL_LAMP;
        p.m_effect.fBlackMark[0] = 1;
        cars[k]->SetupParam(p);
        cars[k]->Update();
        EXPECT_EQ(cars[k]->GetBlackMark()->GetHandle(0).strip->drawFlag, k == 1);
        // Tail glows only for other cars with bit 4.
        EXPECT_EQ(cars[k]->GetLight()->GetHandle().object->tailDrawFlag, k == 1);
    }
    // A slot freed with its car goes to the next one.
    const int slot = cars[3]->GetLight()->GetHandle().slot;
    cars[3].reset();
    clCarEffect late(clCarConstructParam(), nullptr, false, 9);
    EXPECT_EQ(late.GetLight()->GetHandle().slot, slot);
}

TEST_F(CarEffectTest, LampNodesByBrakeHeadLampsTimeOfDayAndWing) {
    if (!m_ready) GTEST_SKIP();
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/car_effects", m_dir.path(), error)) << error;
    const std::string csv = "<<light>>\n,Path\nNormal,data/model/effect/ef_grb/ef_grb_lamp.bin\n<<end-light>>\n";
    auto shown = [](const clCarLight& l, int slot) {
        const clDrawNode* n = l.GetLampNode(slot);
        return n && (n->flags & clDrawNode::FLAG_SUBTREE) != 0;
    };
    for (enGameCourseId course : {GAME_COURSE_LONDON, GAME_COURSE_NEW_YORK}) {
        const bool night = course == GAME_COURSE_NEW_YORK;
        CourseHub(course);
        for (int wing : {1, 2, 3}) {
            SCOPED_TRACE(std::string(night ? "night" : "day") + " wing " + std::to_string(wing));
            clCarConstructParam param;
            param.m_car = enGameCarId(1);
            param.m_parts[4] = wing;
            const auto data = EffectData(csv, param);
            clCarLight light(*data, nullptr, false);
            ASSERT_NE(light.GetLampModel(), nullptr);
            // The start state: brake lamps hidden, position lamps and lenses shown.
            for (int slot : {0, 1, 6, 7}) EXPECT_FALSE(shown(light, slot)) << slot;
            for (int slot : {2, 4, 5}) EXPECT_TRUE(shown(light, slot)) << slot;
            // Row 0 has no brake-glow nodes.
            EXPECT_EQ(light.GetLampNode(1) != nullptr, night);
            EXPECT_EQ(light.GetLampNode(7) != nullptr, night);
            for (int brake : {0, 1})
                for (int head : {0, 1}) {
                    clCarEffect::stUpdateParam p{};
                    p.m_matrix.identity();
                    p.m_flags = uint8_t((brake ? clCarObject::EFFECT_BRAKE_LAMP : 0) |
                                        (head ? clCarObject::EFFECT_HEAD_LAMP : 0));
                    light.Update(p);
                    EXPECT_EQ(shown(light, 0), brake == 1);
                    EXPECT_EQ(shown(light, 1), night && brake);
                    EXPECT_EQ(shown(light, 2), brake == 0);
                    EXPECT_EQ(shown(light, 4), head == 1);
                    EXPECT_EQ(shown(light, 6), brake && wing == 1);
                    EXPECT_EQ(shown(light, 7), night && brake && wing == 1);
                }
            // The head-lamp lens is left out of the first pass when the
            // camera looks at the car's front from ahead of it.
            clCarEffect::stUpdateParam p{};
            p.m_matrix.identity();
            p.m_flags = clCarObject::EFFECT_HEAD_LAMP;
            light.Update(p);
            Camera(clVector3f(0, 0, 100), clVector3f(0, 0, 0));
            light.DrawFirst();
            EXPECT_TRUE(light.WasHeadlightDrawn());
            Camera(clVector3f(0, 0, -100), clVector3f(0, 0, 0));
            light.DrawFirst();
            EXPECT_FALSE(light.WasHeadlightDrawn());
            EXPECT_TRUE(shown(light, 4)) << "given back after the pass";
            Camera(clVector3f(100, 0, -10), clVector3f(0, 0, 0));  // dot -0.0995: drawn
            light.DrawFirst();
            EXPECT_TRUE(light.WasHeadlightDrawn());
        }
    }
}

// ---------------------------------------------------------------- emitters

TEST_F(CarEffectTest, TyreSmokeFollowsThePathSpacing) {
    if (!m_ready) GTEST_SKIP();
    for (float f : {1.0f, 2.0f}) {
        SCOPED_TRACE(f);
        const clTestFrameRate rate(f);
        CourseHub(GAME_COURSE_LONDON);  // an empty tyre layer
        // 400 units beyond the 50 near the camera: spacing 15 for another car.
        Camera(clVector3f(0, 0, 450), clVector3f(0, 0, 0));
        struct stStep {
            float dz;  // the wheel's move
            int puffs;
            float strength;
        };
        const stStep steps[] = {
            {0, 0, 1},     // first frame: a jump from the start point
            {30, 2, 1},    // 30 / 15
            {20, 1, 1},    // 5 kept
            {9, 0, 1},     // 14 kept
            {6000, 0, 1},  // a jump moves without emitting
            {20, 0, 0},    // idle: the point drags along
            {16, 1, 1},
        };
        clCarSmoke smoke(*EffectData(), false);
        clCarEffect::stUpdateParam p{};
        p.m_matrix.identity();
        float z = 0;
        for (const stStep& st : steps) {
            z += st.dz;
            p.m_effect.vWheelPos[0] = clVector3f(0, 0, z);
            p.m_effect.fTireSmoke[0] = st.strength;
            const int before = Live(clSmokeManager::LAYER_TIRE);
            smoke.Update(p);
            EXPECT_EQ(Live(clSmokeManager::LAYER_TIRE) - before, st.puffs) << z;
        }
        // The puffs fade by their update function and are freed.
        int frames = 0;
        while (Live(clSmokeManager::LAYER_TIRE) > 0 && frames < 1000) {
            m_hub->GetSmokeManager()->Update();
            ++frames;
        }
        EXPECT_EQ(Live(clSmokeManager::LAYER_TIRE), 0);
    }
    // Snow on New York: every wheel multiplies the spacing by 1.3 and hands
    // it on: 5.24, 6.81, 8.86 and 11.51 at the camera.
    CourseHub(GAME_COURSE_NEW_YORK);
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clCarSmoke snow(*EffectData(), false);
    clCarEffect::stUpdateParam p{};
    p.m_matrix.identity();
    for (int i = 0; i < 4; ++i) {
        p.m_ground_attribute[i] = clCarSmoke::GROUND_SNOW;
        p.m_effect.fTireSmoke[i] = 0.1f;  // at least 0.8 on snow
    }
    snow.Update(p);
    for (int i = 0; i < 4; ++i) p.m_effect.vWheelPos[i] = clVector3f(0, 0, 12);
    snow.Update(p);
    EXPECT_EQ(Live(clSmokeManager::LAYER_SNOW), 2 + 1 + 1 + 1);
    EXPECT_EQ(Live(clSmokeManager::LAYER_TIRE), 0);
}

TEST_F(CarEffectTest, SparksCountByMovementAndAZeroContactSpeedStaysFinite) {
    if (!m_ready) GTEST_SKIP();
    clCarSpark spark(*EffectData(), false);
    clParticleManager<clSparkManager::stObject, clSparkManager::SPARK_COUNT>& pool =
        m_hub->GetSparkManager()->GetSparkPool();
    auto live = [&pool] {
        int n = 0;
        for (int i = 0; i < pool.GetCapacity(); ++i) n += pool.GetParticle(i).age >= 0;
        return n;
    };
    clCarEffect::stUpdateParam p{};
    p.m_matrix.identity();
    p.m_effect.fWallSpark = 1;
    p.m_effect.vWallSparkPos = clVector3f(5, 1, 0);
    spark.Update(p);
    EXPECT_EQ(live(), 0) << "a standing car throws nothing";
    // Moving 2 a frame with a zero contact velocity: full count, no NaN.
    for (int i = 1; i <= 3; ++i) {
        p.m_matrix[14] = -2.0f * static_cast<float>(i);
        spark.Update(p);
    }
    EXPECT_EQ(live(), 9);
    for (int i = 0; i < pool.GetCapacity(); ++i) {
        const clSparkManager::stObject& s = pool.GetParticle(i);
        if (s.age < 0) continue;
        EXPECT_TRUE(std::isfinite(s.velocity.x) && std::isfinite(s.velocity.y) && std::isfinite(s.direction.x));
        EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.scale.y));
    }
    // After a hard wall contact the sparks go on (at most 8 frames).
    p.m_effect.vWallSparkDir = clVector3f(0, 0, 60000);
    spark.Update(p);
    EXPECT_EQ(spark.GetWall().frames, 8);
    p.m_effect.fWallSpark = 0;
    for (int i = 7; i >= 1; --i) {
        p.m_matrix[14] -= 2;
        spark.Update(p);
        EXPECT_EQ(spark.GetWall().frames, i);
    }
}

TEST_F(CarEffectTest, OwnCarFlashSlotsAndTheQueuedFlash) {
    if (!m_ready) GTEST_SKIP();
    clCarSpark spark(*EffectData(), true);
    ASSERT_NE(spark.GetFlashModel(), nullptr);
    clCarEffect::stUpdateParam p{};
    p.m_matrix.identity();
    p.m_flags = clCarObject::EFFECT_HIDDEN;
    spark.Update(p);
    auto scale = [&spark] {
        const clMatrix44f& m = *const_cast<clDrawObject*>(spark.GetFlashModel())->getMatrix();
        return clVector3f(m[4], m[5], m[6]).calcLength();  // the flash's unit second axis, scaled
    };
    // One contact: 2.7, 3.4, 4.1, 4.8 with opacities 1, 1, 0.5, 0; a second
    // contact while it shows waits and starts one step earlier, at 2.0.
    const float want[] = {2.7f, 3.4f, 4.1f, 4.8f, 2.0f, 2.7f};
    const float alpha[] = {1, 1, 0.5f, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        p.m_effect.fWallSpark = i == 0 || i == 1 ? 0.5f : 0.0f;
        p.m_matrix[14] -= 2;
        spark.Update(p);
        EXPECT_NEAR(scale(), want[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(spark.GetFlashModel()->alpha, alpha[i]) << i;
    }
}

TEST_F(CarEffectTest, MufflerFlameWasteGateAndShiftFire) {
    if (!m_ready) GTEST_SKIP();
    clCarAfterFire fire(*EffectData(), nullptr);
    clCarEffect::stUpdateParam p{};
    p.m_effect.bBackFireNitro = 1;
    const float v[] = {0.5f, 1, 1.5f, 2, 0, 1 / 3.0f, 2 / 3.0f, 1, 1};
    for (float want : v) {
        fire.Update(p);
        EXPECT_NEAR(fire.GetMufflerScale(), want, 1e-6f);
    }
    // The waste-gate byte while nitro burns starts nothing, nor after it.
    p.m_effect.bBackFireWAccel = 1;
    fire.Update(p);
    EXPECT_TRUE(fire.IsWasteGateDone());
    p.m_effect.bBackFireNitro = 0;
    p.m_effect.bBackFireWAccel = 0;
    fire.Update(p);
    EXPECT_TRUE(fire.IsMufflerIdle());
    p.m_effect.bBackFireWAccel = 1;
    p.m_effect.bBackFire = 1;
    fire.Update(p);
    EXPECT_FALSE(fire.IsWasteGateDone());
    EXPECT_EQ(fire.GetShiftFrames(), 256) << "no shift fire when the puffs start";
    p.m_effect.bBackFireWAccel = 0;
    fire.Update(p);
    EXPECT_EQ(fire.GetShiftFrames(), 256) << "nor while they stop";
    EXPECT_TRUE(fire.IsWasteGateDone());
    fire.Update(p);
    EXPECT_EQ(fire.GetShiftFrames(), 1);
}

TEST_F(CarEffectTest, NitroFlameDelaysBySpeed) {
    if (!m_ready) GTEST_SKIP();
    struct stCase {
        float speed, other, own;
    };
    const stCase cases[] = {{6999, 0, 0}, {7000, 12, 6}, {20000, 6, 3}, {42999, 6, 3}, {43000, 5.4f, 2.7f}};
    for (const stCase& c : cases) {
        EXPECT_NEAR(clCarNitroFire::Delay(c.speed, false), c.other, 1e-4f) << c.speed;
        EXPECT_NEAR(clCarNitroFire::Delay(c.speed, true), c.own, 1e-4f) << c.speed;
    }
    for (float f : {1.0f, 2.0f}) {
        const clTestFrameRate rate(f);
        clCarNitroFire nitro(*EffectData(), false);
        clCarEffect::stUpdateParam p{};
        p.m_effect.vVelocity = clVector3f(0, 0, 6999);
        p.m_effect.fFireMark[2] = 1;
        nitro.Update(p);
        p.m_effect.vWheelPos[2] = clVector3f(0, 0, 30);
        nitro.Update(p);
        clParticleManager<clNitroFireManager::stNitroFireParticle, clNitroFireManager::FLAME_COUNT>& pool =
            m_hub->GetNitroFireManager()->GetFlamePool();
        auto live = [&pool] {
            int n = 0;
            for (int i = 0; i < pool.GetCapacity(); ++i) n += pool.GetParticle(i).age >= 0;
            return n;
        };
        EXPECT_EQ(live(), 0) << "none below 7000";
        p.m_effect.vVelocity = clVector3f(0, 0, 7000);
        p.m_effect.vWheelPos[2] = clVector3f(0, 0, 33);
        nitro.Update(p);
        const int laid = live();
        EXPECT_LE(laid, 2);
        // Each lives delay + 15 frames: gone by 27 updates at 60 Hz.
        for (int i = 0; i < static_cast<int>(28 / f) + 1; ++i) m_hub->GetNitroFireManager()->Update();
        EXPECT_EQ(live(), 0);
    }
}

TEST_F(CarEffectTest, LeavesOnlyOnTheLeafSurfaceAtSpeed) {
    if (!m_ready) GTEST_SKIP();
    CourseHub(GAME_COURSE_SAN_FRANCISCO);
    Camera(clVector3f(0, 0, 300), clVector3f(0, 0, 0));  // spacing 17
    clLeavesManager& pool = *m_hub->GetLeavesManager();
    auto live = [&pool] {
        int n = 0;
        for (int k = 0; k < clLeavesManager::POOL_COUNT; ++k)
            for (int i = 0; i < clLeavesManager::CAPACITY; ++i) n += pool.GetPool(k).GetParticle(i).age >= 0;
        return n;
    };
    struct stCase {
        const char* name;
        unsigned long attribute;
        float speed;
        int leaves;
    };
    const stCase cases[] = {{"leaf road at speed", 64, 2600, 8}, {"too slow", 64, 2500, 0}, {"plain road", 0, 9000, 0}};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        clCarFallenLeaves leaves(*EffectData());
        const unsigned long ground[4] = {c.attribute, c.attribute, c.attribute, c.attribute};
        clCarEffect::stUpdateParam p{};
        p.m_matrix.identity();
        p.m_effect.vVelocity = clVector3f(0, 0, c.speed);
        leaves.Update(p, ground);
        for (clVector3f& w : p.m_effect.vWheelPos) w = clVector3f(0, 0, 34);
        leaves.Update(p, ground);
        EXPECT_EQ(live(), c.leaves);
        // About 20 frames each.
        for (int i = 0; i < 15; ++i) pool.Update();
        EXPECT_EQ(live(), c.leaves);
        for (int i = 0; i < 7; ++i) pool.Update();
        EXPECT_EQ(live(), 0);
    }
}

TEST_F(CarEffectTest, StartSmokeFromTheTable) {
    if (!m_ready) GTEST_SKIP();
    auto table = [](const std::string& text) {
        auto t = std::make_unique<clCSVObject>();
        t->loadString(text);
        return t;
    };
    const auto fixture = table(nsMkdata::StartSmokeFixture());
    clCarEffect::stUpdateParam p{};
    p.m_matrix.identity();
    // 60 frames, interval 2, 3 particles: one emission every second update,
    // for both rear wheels and phases 0 and 1, scaled by the start value.
    for (float x : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(x);
        CourseHub(GAME_COURSE_LONDON);
        clStartSmoke smoke(*EffectData(), false, *fixture);
        EXPECT_EQ(smoke.GetCountdown(1, 1), 60);
        p.m_effect.fStartSmoke = x;
        smoke.Update(p);
        EXPECT_EQ(Live(clSmokeManager::LAYER_START), 0);
        smoke.Update(p);
        const int each = x == 1 ? 3 : x == 0.5f ? 2 : 0;
        EXPECT_EQ(Live(clSmokeManager::LAYER_START), each * 2 * 2);
        EXPECT_EQ(smoke.GetCountdown(0, 0), 58) << "the countdown runs whether or not it emits";
        for (int i = 2; i < 60; ++i) smoke.Update(p);
        const int after = Live(clSmokeManager::LAYER_START);
        for (int i = 0; i < 10; ++i) smoke.Update(p);
        EXPECT_EQ(Live(clSmokeManager::LAYER_START), after) << "the phases are over";
        EXPECT_EQ(smoke.GetCountdown(0, 1), -1);
    }
    // The own car's burn-out is held for 450 updates and needs the accelerator.
    {
        CourseHub(GAME_COURSE_LONDON);
        clStartSmoke own(*EffectData(), true, *fixture);
        for (int i = 0; i < 451; ++i) own.Update(p);
        EXPECT_EQ(own.GetCountdown(0, 2), 60);
        own.Update(p);  // no input device: the accelerator reads 0
        EXPECT_EQ(own.GetCountdown(0, 2), -1);
        EXPECT_FLOAT_EQ(nsBurnOutEfectParam::g_burnout, 0);
    }
    // What the table lacks selects nothing; a huge count ends at the full layer.
    struct stCase {
        const char* name;
        std::string text;
        enGameCourseId course;
        int countdown;
    };
    const stCase cases[] = {
        {"truncated", nsMkdata::StartSmokeFixtureTruncated(), GAME_COURSE_CHICAGO, 0},
        {"no course", nsMkdata::StartSmokeFixture(), GAME_COURSE_NONE, 0},
        {"the sample's New York", nsMkdata::StartSmokeSampleCsv(), GAME_COURSE_NEW_YORK, 120},
        {"huge count", nsMkdata::StartSmokeFixtureHugeCount(), GAME_COURSE_NEW_YORK, 60},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        CourseHub(c.course);
        const auto t = table(c.text);
        clStartSmoke smoke(*EffectData(), false, *t);
        EXPECT_EQ(smoke.GetCountdown(0, 0), c.countdown);
        p.m_effect.fStartSmoke = 1;
        for (int i = 0; i < 4; ++i) smoke.Update(p);
        EXPECT_LE(Live(clSmokeManager::LAYER_START), clSmokeManager::CAPACITY[1]);
        if (c.countdown == 0) {
            EXPECT_EQ(Live(clSmokeManager::LAYER_START), 0);
        } else {
            EXPECT_GT(Live(clSmokeManager::LAYER_START), 0);
        }
    }
}

// The race ranks the other cabinets publish, as the link reports them.
class clRankLink : public clGameLink {
public:
    int rank[4] = {0, 0, 0, 0};
    bool found[4] = {true, true, true, true};
    int getFoundCount() const override { return 4; }
    bool isFound(int id) const override { return id >= 0 && id < 4 && found[id]; }
    bool CheckFound(int id) const override { return isFound(id); }
    int getJoinState(int) const override { return 0; }
    bool getJoinDate(int, int*, int*, int*, int*, int*, int*) const override { return false; }
    void setJoinDate(const clDateTime&) override {}
    void setNewPinCode(int, const char*) override {}
    int getNewPinCodeNum(int) const override { return 0; }
    bool getNewPinCode(int, char*) const override { return false; }
    void setCheckNewPinCode(int, int, int) override {}
    void getJoinPinCode(int, char*) const override {}
    int getJoinRank(int id) const override { return rank[id & 3]; }
};

// Cabinet 1's car overtakes the local player (cabinet 0) with no nitro in its
// record: its ribbons show for about 310 frames and then stop.
TEST_F(CarEffectTest, VapourShowsWhileALinkedCarOvertakes) {
    if (!m_ready) GTEST_SKIP();
    clRankLink link;
    clGameLink::install(&link);
    m_game->m_playState.eState = 2;
    clCarVapor linked(*EffectData(), nullptr, false, 1);
    clCarVapor other(*EffectData(), nullptr, false, 5);
    ASSERT_TRUE(linked.IsLinkedCar());
    ASSERT_NE(linked.GetHandle(0).object, nullptr);
    clCarEffect::stUpdateParam p{};
    p.m_matrix.identity();
    clCarEffect::stUpdateParam nitro = p;
    nitro.m_effect.fNitroVapour = 1;
    // One frame: the remaining distances give the game's cars ahead (the
    // rival record's first word) and what cabinet 1 publishes of itself.
    auto frame = [&](float mine, float theirs) {
        ek::S2DInfoPlay play{};
        play.nMyPcbId = 0;
        play.fMyDistance = play.fDistance[0] = mine;
        play.fDistance[1] = theirs;
        play.bPresent[0] = play.bPresent[1] = 1;
        m_game->m_info2DRival.nZero = clGame::CarsAhead(play);
        link.rank[1] = theirs < mine ? 0 : 1;
        p.m_matrix[14] -= 4;
        nitro.m_matrix[14] = p.m_matrix[14];
        const int before = linked.GetHandle(0).object->cursor;
        linked.Update(p);
        other.Update(nitro);
        return linked.GetHandle(0).object->cursor != before;
    };
    // Ahead from the start: it never was behind, so nothing shows.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(frame(1000, 900));
    EXPECT_EQ(m_game->m_info2DRival.nZero, 1);
    // Behind, then past the player.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(frame(900, 950));
    EXPECT_EQ(m_game->m_info2DRival.nZero, 0);
    int shown = 0, sampled = 0;
    float peak = 0;
    for (int i = 0; i < 400; ++i) {
        sampled += frame(800, 790);
        if (linked.GetOvertakeLevel() > 0) {
            ++shown;
            EXPECT_EQ(shown, i + 1) << "one run of frames";
        }
        if (i == 9) peak = linked.GetOvertakeLevel();
        if (i == 110) {
            EXPECT_TRUE(linked.IsCycling());
        }
    }
    EXPECT_FLOAT_EQ(peak, 1) << "full after 10 frames";
    EXPECT_NEAR(shown, 310, 1);
    EXPECT_GE(sampled, 250) << "the on part of the first cycle lasts at least 250 frames";
    EXPECT_FALSE(linked.IsOvertakeShowing());
    EXPECT_FLOAT_EQ(linked.GetSign(), -1);
    // Still ahead: it does not start again until it has been behind.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(frame(700, 690));
    // Entries 4..10 never show ribbons, nitro or not.
    EXPECT_EQ(other.GetHandle(0).object->cursor, 0);
    // Outside the race the ranks are not read.
    m_game->m_playState.eState = 3;
    for (int i = 0; i < 20; ++i) frame(600, 650);
    EXPECT_FALSE(frame(500, 490));
    EXPECT_FALSE(linked.IsOvertakeShowing());
    clGameLink::install(nullptr);
}

// The own car's burn-out after the countdown runs on the start value stored
// during it, only while the accelerator is held, and fades g_burnout.
TEST_F(CarEffectTest, BurnOutWhileTheAcceleratorIsHeld) {
    if (!m_ready) GTEST_SKIP();
    const auto fixture = std::make_unique<clCSVObject>();
    fixture->loadString(nsMkdata::StartSmokeFixture());
    clInputDevice::create();
    clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JAMMA);
    clInputDeviceJamma& pedal = *clInputDevice::getInstance()->m_jamma;
    struct stCase {
        float accel, start;  // the pedal, the start value through the countdown
        int each;            // puffs per wheel and emission
    };
    const stCase cases[] = {{0.09f, 1, 0}, {0.1f, 1, 3}, {1, 0.5f, 2}};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.accel);
        CourseHub(GAME_COURSE_LONDON);
        clStartSmoke own(*EffectData(), true, *fixture);
        clCarEffect::stUpdateParam p{};
        p.m_matrix.identity();
        pedal.m_accel = c.accel;
        p.m_effect.fStartSmoke = c.start;
        for (int i = 0; i < 451; ++i) own.Update(p);
        p.m_effect.fStartSmoke = 0;  // the race is on: the stored value counts
        const int before = Live(clSmokeManager::LAYER_START);
        own.Update(p);
        own.Update(p);
        EXPECT_EQ(Live(clSmokeManager::LAYER_START) - before, 2 * c.each);
        if (c.each == 0) {
            EXPECT_EQ(own.GetCountdown(0, 2), -1);
            EXPECT_FLOAT_EQ(nsBurnOutEfectParam::g_burnout, 0);
            continue;
        }
        EXPECT_EQ(own.GetCountdown(0, 2), 58);
        EXPECT_NEAR(nsBurnOutEfectParam::g_burnout, 58.0f / 60.0f * c.start, 1e-6f);
        for (int i = 0; i < 40; ++i) own.Update(p);
        EXPECT_NEAR(nsBurnOutEfectParam::g_burnout, 18.0f / 60.0f * c.start, 1e-6f) << "fading";
        // Letting go ends it for good.
        pedal.m_accel = 0;
        own.Update(p);
        EXPECT_FLOAT_EQ(nsBurnOutEfectParam::g_burnout, 0);
        pedal.m_accel = 1;
        const int after = Live(clSmokeManager::LAYER_START);
        for (int i = 0; i < 4; ++i) own.Update(p);
        EXPECT_EQ(Live(clSmokeManager::LAYER_START), after);
        EXPECT_EQ(own.GetCountdown(1, 2), -1);
    }
    delete clInputDevice::getInstance();
}

// A third of a second at 60 Hz (20 updates) and at 30 Hz (10 updates, twice
// the movement each): what each emitter adds. Emitters spaced along the path
// give the same per second; sparks at speed and the start smoke count per
// update, as their tables do, and give half.
TEST_F(CarEffectTest, EmittersPerSecondAtThirtyHertz) {
    if (!m_ready) GTEST_SKIP();
    const auto table = std::make_unique<clCSVObject>();
    table->loadString(nsMkdata::StartSmokeFixture());
    auto live = [](const auto& pool) {
        int n = 0;
        for (int i = 0; i < pool.GetCapacity(); ++i) n += pool.GetParticle(i).age >= 0;
        return n;
    };
    // The car 2 units further per 60 Hz frame.
    auto step = [](clCarEffect::stUpdateParam& p, float f) {
        p.m_matrix[14] -= 2 * f;
        for (clVector3f& w : p.m_effect.vWheelPos) w.z -= 2 * f;
    };
    struct stCase {
        const char* name;
        enGameCourseId course;
        float ratio;  // per second at 30 Hz over 60 Hz
        std::function<int(float f, int updates)> run;
    };
    const stCase cases[] = {
        {"leaves", GAME_COURSE_SAN_FRANCISCO, 1,
         [&](float f, int n) {
             Camera(clVector3f(0, 0, 1000), clVector3f(0, 0, 0));  // spacing 17 throughout
             clCarFallenLeaves leaves(*EffectData());
             const unsigned long ground[4] = {64, 64, 64, 64};
             clCarEffect::stUpdateParam p = Record(0, 0);
             p.m_effect.vVelocity = clVector3f(0, 0, -9000);
             leaves.Update(p, ground);
             for (int i = 0; i < n; ++i) {
                 step(p, f);
                 leaves.Update(p, ground);
             }
             int k = 0;
             for (int q = 0; q < clLeavesManager::POOL_COUNT; ++q)
                 k += live(m_hub->GetLeavesManager()->GetPool(q));
             return k;
         }},
        {"vapour samples", GAME_COURSE_LONDON, 1,
         [&](float f, int n) {
             clCarVapor vapor(*EffectData(), nullptr, false, 1);
             clCarEffect::stUpdateParam p = Record(0, 0);
             p.m_effect.fNitroVapour = 1;
             vapor.Update(p);
             for (int i = 0; i < n; ++i) {
                 step(p, f);
                 vapor.Update(p);
             }
             return vapor.GetHandle(0).object->cursor + vapor.GetHandle(1).object->cursor;
         }},
        {"splash sparks", GAME_COURSE_LONDON, 1,
         [&](float f, int n) {
             clCarSpark spark(*EffectData(), false);
             clCarEffect::stUpdateParam p = Record(0, 0);
             p.m_effect.fWallSpark = 1;
             for (int i = 0; i <= n; ++i) {
                 p.m_effect.vWallSparkPos = clVector3f(5, 1, p.m_matrix[14]);
                 spark.Update(p);
                 step(p, f);
             }
             return live(m_hub->GetSparkManager()->GetSplashPool());
         }},
        {"sparks at speed", GAME_COURSE_LONDON, 0.5f,
         [&](float f, int n) {
             clCarSpark spark(*EffectData(), false);
             clCarEffect::stUpdateParam p = Record(0, 0);
             p.m_effect.fWallSpark = 1;
             for (int i = 0; i <= n; ++i) {
                 p.m_effect.vWallSparkPos = clVector3f(5, 1, p.m_matrix[14]);
                 spark.Update(p);
                 step(p, f);
             }
             return live(m_hub->GetSparkManager()->GetSparkPool());
         }},
        {"start smoke", GAME_COURSE_LONDON, 0.5f,
         [&](float, int n) {
             clStartSmoke smoke(*EffectData(), false, *table);
             clCarEffect::stUpdateParam p = Record(0, 0);
             p.m_effect.fStartSmoke = 1;
             for (int i = 0; i < n; ++i) smoke.Update(p);
             return Live(clSmokeManager::LAYER_START);
         }},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        int count[2];
        for (int k = 0; k < 2; ++k) {
            const float f = k == 0 ? 1.0f : 2.0f;
            const clTestFrameRate rate(f);
            CourseHub(c.course);
            Camera(clVector3f(0, 50, 100), clVector3f(0, 0, 0));
            count[k] = c.run(f, static_cast<int>(20 / f));
        }
        EXPECT_GT(count[0], 0);
        EXPECT_EQ(count[1], static_cast<int>(static_cast<float>(count[0]) * c.ratio)) << count[0];
    }
}

// The exhaust fires at 60 and 30 Hz on a body with four exhaust tips. The
// muffler fire's state machine counts updates, so the flare and restart take
// the same updates at both, and it adds one after-fire particle per tip per
// update (at 30 Hz half as many a second). The particles' lives and shrinking
// follow age times the frame factor: five frames at 60 Hz, three updates at
// 30 Hz. A waste-gate puff's clock and motion keep to the second: after 2n
// updates at 60 Hz it is where it is after n at 30 Hz.
TEST_F(CarEffectTest, ExhaustFiresAtThirtyHertz) {
    if (!m_ready) GTEST_SKIP();
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/car", m_dir.path(), error)) << error;
    ASSERT_TRUE(nsMkdata::Write("model/car_effects", m_dir.path(), error)) << error;  // the flames' motions
    const clDrawObject body("data/model/car/sub_grb/normal.bin", false, false, false, COURSE_NONE);
    const float scale[] = {0.5f, 1, 1.5f, 2, 0, 1 / 3.0f, 2 / 3.0f, 1, 1};
    int added[2];
    float puffAlpha[2][4], puffFrame[2][4];
    for (int k = 0; k < 2; ++k) {
        const float f = k == 0 ? 1.0f : 2.0f;
        SCOPED_TRACE(f);
        const clTestFrameRate rate(f);
        CourseHub(GAME_COURSE_LONDON);
        clNitroFireManager::tdAfterFirePool& pool = *m_hub->GetNitroFireManager()->GetAfterFirePool();
        auto live = [&pool] {
            int n = 0;
            for (int i = 0; i < pool.GetCapacity(); ++i) n += pool.GetParticle(i).age >= 0;
            return n;
        };
        clCarAfterFire fire(*EffectData(), &body);
        ASSERT_EQ(fire.GetExhaustCount(), 4);
        clCarEffect::stUpdateParam p = Record(0, 0);
        p.m_effect.bBackFireNitro = 1;
        const int updates = static_cast<int>(20 / f);
        for (int i = 0; i < updates; ++i) {
            fire.Update(p);
            if (i < 9) {
                EXPECT_NEAR(fire.GetMufflerScale(), scale[i], 1e-6f) << i;
            }
            EXPECT_EQ(live(), 4 * (i + 1)) << i;
        }
        added[k] = live();
        // Every particle is at age 0 now; each pool update ages them all.
        const int lives = static_cast<int>(std::ceil(5 / f)) - 1;  // updates with age * f below 5
        for (int u = 1; u <= lives + 1; ++u) {
            m_hub->GetNitroFireManager()->Update();
            const float c = static_cast<float>(u) * f;
            if (u > lives) {
                EXPECT_EQ(live(), 0) << "gone at age " << u;
                break;
            }
            ASSERT_EQ(live(), added[k]) << "age " << u;
            for (int i = 0; i < pool.GetCapacity(); ++i) {
                const stParticleObject& q = pool.GetParticle(i);
                if (q.age < 0) continue;
                EXPECT_NEAR(q.position.z, -1.6f * c, 1e-4f) << u;
                const float shrink = c <= 2 ? 1.0f : 1.0f - (c - 2) / 3 * 0.3f;
                EXPECT_NEAR(q.scale.x, q.scaleSpeed.x * shrink, 1e-5f) << u;
            }
        }

        clCarAfterFire gate(*EffectData(), &body);
        clCarEffect::stUpdateParam g = Record(0, 0);
        g.m_effect.bBackFireWAccel = 1;
        const int per = k == 0 ? 2 : 1;  // updates to one thirtieth of a second
        for (int n = 1; n <= 4 * per; ++n) {
            gate.Update(g);
            if (n % per) continue;
            puffAlpha[k][n / per - 1] = gate.GetPuffAlpha(0);
            puffFrame[k][n / per - 1] = gate.GetPuffFireFrame(0);
        }
        EXPECT_FALSE(gate.IsWasteGateDone());
    }
    EXPECT_EQ(added[1] * 2, added[0]);
    // The puff's clock at 2, 4, 6 and 8 sixtieths: opaque until 4, then fading.
    const float alpha[] = {1, 1, 0, -1};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(puffAlpha[k][j], alpha[j], 1e-5f) << k << " " << j;
            EXPECT_NEAR(puffFrame[k][j], 2.0f * static_cast<float>(j + 1), 1e-4f) << k << " " << j;
        }
    }
}

// A car's tyre smoke goes while its puffs live: they let go of it and fade
// where they are.
TEST_F(CarEffectTest, PuffsLetGoOfAnEmitterThatGoes) {
    if (!m_ready) GTEST_SKIP();
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clCarEffect::stUpdateParam p{};
    p.m_matrix.identity();
    {
        clCarSmoke smoke(*EffectData(), true);
        for (int i = 0; i < 4; ++i) p.m_effect.fTireSmoke[i] = 1;
        smoke.Update(p);
        for (clVector3f& w : p.m_effect.vWheelPos) w = clVector3f(0, 0, 20);
        smoke.Update(p);
        ASSERT_GT(Live(clSmokeManager::LAYER_TIRE), 0);
    }
    clSmokeManager::clReductionPool& pool = *m_hub->GetSmokeManager()->GetReductionPool(clSmokeManager::LAYER_TIRE);
    for (int i = 0; i < pool.GetCapacity(); ++i) {
        if (pool.GetParticle(i).age >= 0) {
            EXPECT_EQ(pool.GetParticle(i).emitterVelocity, nullptr);
        }
    }
    for (int i = 0; i < 100; ++i) m_hub->GetSmokeManager()->Update();
}

// The fuzz targets' seeds, replayed through the same entries.
TEST(CarEffectCorpusTest, SeedsReplay) {
    clGame game;
    namespace fs = boost::filesystem;
    int files = 0;
    for (const char* dir : {"CarEffectData", "StartSmokeTable"}) {
        for (const fs::directory_entry& e : fs::directory_iterator(nsTest::SourceDir() + "/tests/fuzz/corpus/" + dir)) {
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path().string(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
            if (std::string(dir) == "CarEffectData") {
                EXPECT_GT(nsTestCarEffect::EffectFile(data, bytes.size()), 0.0f) << "both lamp paths read";
            } else {
                nsTestCarEffect::StartSmokeTable(data, bytes.size());
            }
            ++files;
        }
    }
    EXPECT_GE(files, 12);
}

}  // namespace
}  // namespace nsTest
