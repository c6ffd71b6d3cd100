// The scenery's calls into the effect managers, with a real hub and without
// one: the hydrant's spray and water sound, each kind's debris, San
// Francisco's plane smoke, New York's snow switch and the traffic's head lights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVObject.h"
#include "game/LineManager.h"
#include "mkdata/BreakObjects.h"
#include "race_draw/BOHydrant.h"
#include "race_draw/BOKinds.h"
#include "race_draw/BOPieceKinds.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectPoolFixture.h"
#include "race_draw/MapOtherObject.h"
#include "race_draw/ObjectSoundManager.h"
#include "race_draw/OtherCarManager.h"
#include "race_draw/SmokeManager.h"
#include "stage_effect/SnowEffect3D.h"

namespace nsTest {
namespace {

// Knocks over street objects and runs traffic and moving scenery, then reads the effect managers
// to see what was started. CourseHub supplies a course's effect hub, and a test that leaves it out
// checks that the same calls do nothing without one. Objects are built from a bare record with an
// identity rotation and the given x and z, flagged as hit by hand and passed to HitMoment. After
// that, effects and objects are stepped separately, so the order of the Update calls decides what
// an object sees of its effect.
stEditorObjectInfo Record(int type, float x = 0, float z = 0) {
    stEditorObjectInfo r{};
    r.type = type;
    r.pos[0] = x, r.pos[2] = z;
    for (int i = 0; i < 16; ++i) r.world[i] = i % 5 == 0 ? 1.0f : 0.0f;
    r.world[12] = x, r.world[14] = z;
    return r;
}

class SceneryTest : public clEffectPoolTest {
protected:
    void SetUp() override {
        clEffectPoolTest::SetUp();
        // When the base fixture is not ready, the pointers stay null, and the resets in TearDown
        // do nothing.
        if (!m_ready) return;
        m_table.loadString(nsMkdata::BreakObjectCsv());
        m_sounds = std::make_unique<clObjectSoundManager>();
        m_water = std::make_unique<clWaterSoundManager>();
    }
    void TearDown() override {
        // The sound managers go in the reverse order of SetUp and before the base fixture is taken
        // down.
        m_water.reset();
        m_sounds.reset();
        clEffectPoolTest::TearDown();
    }
    // Stands in for a collision: it sets the hit flag and the matching speed flag, then calls
    // HitMoment with a speed of 300 or 50 along z. The caller owns the object.
    template <class T>
    std::unique_ptr<T> Hit(int type, bool fast, float x = 0) {
        std::unique_ptr<T> o(new T(Record(type, x), m_table));
        o->m_flags |= BO_FLAG_HIT | (fast ? BO_FLAG_HIT_FAST : BO_FLAG_HIT_SLOW);
        clMatrix44f car;
        o->HitMoment(car, clVector3f(0, 0, fast ? 300.0f : 50.0f));
        return o;
    }
    clCSVObject m_table;
    std::unique_ptr<clObjectSoundManager> m_sounds;
    std::unique_ptr<clWaterSoundManager> m_water;
};

TEST_F(SceneryTest, HydrantsTakeSprayZeroThenOneThenNone) {
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    // The camera looks at the origin from z = 300, so the three hydrants at z = 0 are in front of
    // it.
    Camera(clVector3f(0, 20, 300), clVector3f(0, 0, 0));
    clEffectFfw* sprays = hub.GetDestroyEffectManager()->effectFfw;
    auto a = Hit<clBO_Syoukasen01>(29, true, 0);
    auto b = Hit<clBO_Syoukasen01>(29, true, 50);
    auto c = Hit<clBO_Syoukasen01>(29, false, 100);
    EXPECT_EQ(a->m_sprayIndex, 0);
    EXPECT_EQ(b->m_sprayIndex, 1);
    // There are two sprays for three hydrants. The third one shares index 0 without starting the
    // spray anew.
    EXPECT_EQ(c->m_sprayIndex, 0) << "both showing: watches spray 0, starts none";
    EXPECT_EQ(sprays[1].GetPimpl().sprayPosition.x, 50.0f);
    // The sound counts hydrants and not sprays, so c is included although it started none.
    EXPECT_EQ(m_water->m_useCount, 3);
    // Spray 0 ends when the camera passes its hydrant: a and c withdraw.
    Camera(clVector3f(0, 20, -5), clVector3f(0, 0, -300));
    // Only spray 0 is stepped here. Spray 1 has not yet noticed the camera's move, so b keeps its
    // index while a and c let go, and the count falls from 3 to 1.
    sprays[0].Update();
    a->Update();
    b->Update();
    c->Update();
    EXPECT_EQ(a->m_sprayIndex, -1);
    EXPECT_EQ(c->m_sprayIndex, -1);
    EXPECT_EQ(b->m_sprayIndex, 1);
    EXPECT_EQ(m_water->m_useCount, 1);
    // The spray has to be stepped before the hydrant: b gives up its share of the sound only once
    // it finds its spray ended.
    sprays[1].Update();
    b->Update();
    EXPECT_EQ(m_water->m_useCount, 0) << "the sound stops with the last spray";
}

TEST_F(SceneryTest, WithoutAHubNothingSpraysOrFlies) {
    // CourseHub is not called in this test, so the hit finds no hub. The hydrant then keeps index
    // -1 and does not join the water sound.
    auto h = Hit<clBO_Syoukasen01>(29, true);
    EXPECT_EQ(h->m_sprayIndex, -1);
    EXPECT_EQ(m_water->m_useCount, 0);
    h->Update();
    auto d = Hit<clBO_Dust_Box01>(10, true);
    auto v = Hit<clBO_Hanbai_01>(16, true);
    // The dust box and the vending box leave nothing to compare; getting here without a crash is
    // the check.
    SUCCEED();
}

TEST_F(SceneryTest, EachKindThrowsItsDebris) {
    struct stCase {
        const char* name;
        int type;
        bool fast;
        int leaf, paper, dust;  // instances started
    };
    const std::vector<stCase> cases = {
        {"dust box 01, slow", 10, false, 0, 0, 3},
        {"dust box 01, fast", 10, true, 0, 0, 3},
        {"dust box 02, slow", 11, false, 0, 0, 0},
        {"dust box 02, fast", 11, true, 0, 0, 3},
        {"shrub", 28, true, 1, 0, 0},
        {"vending box, slow", 16, false, 0, 0, 0},
        {"vending box, fast", 16, true, 0, 1, 0},
    };
    for (const stCase& c : cases) {
        // Asked for anew in each case, so the counts below hold only what this case started.
        clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
        clDestroyEffectManager& d = *hub.GetDestroyEffectManager();
        std::unique_ptr<clBO_Base> o;
        // Built by hand instead of through Hit because the record needs a z as well and the slope
        // and light index must be set before HitMoment.
        if (c.type == 16) {
            std::unique_ptr<clBO_Hanbai_01> v(new clBO_Hanbai_01(Record(16, 7, 9), m_table));
            v->m_groundSlope = 3.5f;
            v->m_lightIndex = -2;
            v->m_flags |= BO_FLAG_HIT | (c.fast ? BO_FLAG_HIT_FAST : BO_FLAG_HIT_SLOW);
            // The velocity is 300 in the slow case too, so here the flag alone decides whether
            // paper flies.
            v->HitMoment(clMatrix44f(), clVector3f(0, 0, 300));
            o = std::move(v);
        } else if (c.type == 10) {
            o = Hit<clBO_Dust_Box01>(c.type, c.fast);
        } else if (c.type == 11) {
            o = Hit<clBO_Dust_Box02>(c.type, c.fast);
        } else {
            o = Hit<clBO_Shruddery>(c.type, c.fast);
        }
        int leaf = 0, paper = 0, dust = 0;
        // Dust is the sum over three kinds of effect, trash, pet and cup, while leaf and paper are
        // counted on their own.
        for (int j = 0; j < 3; ++j) {
            leaf += d.leafEffects[j].active;
            paper += d.paperEffects[j].active;
            dust += d.trashEffects[j].active + d.petEffects[j].active + d.cupEffects[j].active;
        }
        EXPECT_EQ(leaf, c.leaf) << c.name;
        EXPECT_EQ(paper, c.paper) << c.name;
        EXPECT_EQ(dust, c.dust) << c.name;
        if (c.paper) {
            // 7 is the x of the record, so the paper starts from the box's place.
            EXPECT_EQ(d.paperEffects[0].GetPimpl().emitterPosition.x, 7.0f) << c.name;
            EXPECT_EQ(d.paperEffects[0].GetPimpl().effectColor, d.GetColorTable().courseColors[1][0]) << c.name;
        }
        if (c.dust) {
            // The bin's matrix went to each started member first.
            EXPECT_EQ(d.trashEffects[0].GetPimpl().objectMatrix, *o->m_model->getMatrix()) << c.name;
            EXPECT_FLOAT_EQ(d.trashEffects[0].GetPimpl().spawnHeight, 5.0f) << c.name << ": dust boxes pass slope 0";
        }
    }
}

TEST_F(SceneryTest, TrafficTakesThirtySlotsLightsItsNodesAndGivesThemBack) {
    std::string error;
    for (const char* w : {"line/course", "stage/traffic"})
        ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    clCarLightDrawManager& lights = *hub.GetCarLightDrawManager();
    clLineManager line(GAME_COURSE_NEW_YORK);
    line.EntryPoint(0, true);
    {
        // The inner block ends the manager's life while the hub lives on, so the slots can be
        // checked after its destruction.
        clOtherCarManager traffic(GAME_COURSE_NEW_YORK);
        int taken = 0;
        for (int i = 0; i < clCarLightDrawManager::OTHER_CAR_SLOT_COUNT; ++i) taken += lights.GetOtherCarLight(i) != nullptr;
        EXPECT_EQ(taken, 30) << "32 cars want a slot";
        // With all 30 slots taken, a further request gets an empty handle and no car loses its
        // light.
        EXPECT_FALSE(lights.CreateOtherCarLight().object);
        EXPECT_TRUE(traffic.HasHeadLightNode(0, 0));
        EXPECT_TRUE(traffic.HasHeadLightNode(0, 1));
        // One frame with the own car's record: the start cars light their nodes.
        ek::SInfoCarDisp d{};
        d.mBody = clMatrix44f();
        m_game->m_carParam.SetSInfoCarDisp(static_cast<enGameEntry>(0), d);
        traffic.Update();
        int lit = 0;
        // A slot counts only if both of its head light nodes are set.
        for (int i = 0; i < 30; ++i)
            if (const clOtherCarLightDrawObject* o = lights.GetOtherCarLight(i))
                lit += o->headNodeFlag[0] && o->headNodeFlag[1];
        EXPECT_GT(lit, 0);
        // A start car's light stands at its node, moved with the car.
        const clOtherCarManager::clOtherCar& car = traffic.GetStartCar(0);
        // New York's start cars begin to leave only after 800 updates, so after a single one car 0
        // is still there.
        ASSERT_TRUE(car.active);
        const clOtherCarLightDrawObject* o = lights.GetOtherCarLight(car.light.slot);
        ASSERT_NE(o, nullptr);
        const clVector3f p(o->headMatrix[0][12], o->headMatrix[0][13], o->headMatrix[0][14]);
        // Elements 12 to 14 of a matrix are its position. The bound is loose because the node sits
        // off the car's centre, but a light left at the model's own origin would be far outside it
        // for a car down the road.
        EXPECT_LT((p - clVector3f(car.matrix[12], car.matrix[13], car.matrix[14])).calcLength(), 40.0f);
    }
    // Destroying the traffic manager must return every slot it took.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(lights.GetOtherCarLight(i), nullptr) << i;
}

TEST_F(SceneryTest, SanFranciscosPlanesSmokeOnTheCountdownsFrames) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("stage/moving_objects", m_dir.path(), error)) << error;
    clEffectManager& hub = CourseHub(GAME_COURSE_SAN_FRANCISCO);
    clLineManager line(GAME_COURSE_SAN_FRANCISCO);
    // The entry is set before the first update, so the planes are already started when the smoke
    // frames are counted.
    line.m_entry[0].active = 1;
    line.m_entry[0].lap = 1;
    line.m_entry[0].pointIndex = 333;  // planes 1 and 2 start
    clMapOtherObject sf(GAME_COURSE_SAN_FRANCISCO, nullptr, 0);
    clSmokeManager& smoke = *hub.GetSmokeManager();
    // Counts the living puffs and not the new ones, so the totals below add up as long as none
    // dies within the 8 updates.
    auto puffs = [&]() {
        int n = 0;
        for (int i = 0; i < 600; ++i) n += smoke.GetSteamParticle(i)->age >= 0;
        return n;
    };
    std::vector<int> seen;
    for (int f = 1; f <= 8; ++f) {
        sf.Update();
        seen.push_back(puffs());
    }
    // Smoke on the 2nd, 5th and 8th update, one puff per started plane.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 2, 2, 4, 4, 4, 6}));
    const stParticleObject& p = *smoke.GetSteamParticle(0);
    EXPECT_GE(p.scale.x, 50.5f);
    EXPECT_FLOAT_EQ(p.colorSpeed.a, -0.01f);
    // Half a turn, pi, about the y axis.
    EXPECT_FLOAT_EQ(p.rotation.y, 3.1415927f);
}

TEST_F(SceneryTest, NewYorksSnowFromLapTwo) {
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    clLineManager line(GAME_COURSE_NEW_YORK);
    line.m_entry[0].active = 1;
    line.m_entry[0].lap = 1;
    clMapOtherObject ny(GAME_COURSE_NEW_YORK, nullptr, 0);
    ny.Update();
    EXPECT_FALSE(hub.GetSnowEffect3DManager()->GetVisibFlag());
    line.m_entry[0].lap = 2;
    // The same object sees the lap change between two updates, so the lap has to be read in Update
    // and not only when the object is built.
    ny.Update();
    EXPECT_TRUE(hub.GetSnowEffect3DManager()->GetVisibFlag());
}

}  // namespace
}  // namespace nsTest
