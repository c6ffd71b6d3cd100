// The smoke layers, sparks and nitro flames against a real hub: which layers
// a course has, the camera tests that free particles, the count answers, the
// streak orientation and the flame atlas frames, read back from the instances.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/DrawMaterialEx.h"
#include "race_draw/EffectPoolFixture.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"

namespace nsTest {
namespace {

using L = clSmokeManager::enLayer;

// Reset runs first so that the fields not set here hold their reset values. The tests below count
// on the numbers: scale 10 gives a half width of 5, and alpha 0.5 reads back as about 127. With
// the default alphaSpeed of 0 the alpha stays at 0.5.
clSmokeManager::stReductionSmoke Puff(const clVector3f& at, float alphaSpeed = 0.0f) {
    clSmokeManager::stReductionSmoke s;
    s.Reset();
    s.position = at;
    s.scale = clVector3f(10, 10, 10);
    s.color.a = 0.5f;
    s.colorSpeed.a = alphaSpeed;
    return s;
}

class SmokeTest : public clEffectPoolTest {};

TEST_F(SmokeTest, LayersFollowTheCourse) {
    // The two flags are both the expected answers of the add calls and the switch between a real
    // capacity and 0 in the checks below.
    struct stCase {
        enGameCourseId course;
        bool steam, snow;
    };
    for (const stCase& c : {stCase{GAME_COURSE_NONE, false, false}, stCase{GAME_COURSE_LONDON, false, false},
                            stCase{GAME_COURSE_SAN_FRANCISCO, true, false}, stCase{GAME_COURSE_NEW_YORK, false, true}}) {
        clSmokeManager& s = *CourseHub(c.course).GetSmokeManager();
        stParticleObject p;
        p.Reset();
        p.position = clVector3f(0, 0, -100);
        EXPECT_EQ(s.AddObject(p, clSmokeManager::LAYER_FULL), c.steam) << c.course;
        EXPECT_EQ(s.AddReductionSmoke(Puff(clVector3f(0, 0, -100)), clSmokeManager::LAYER_SNOW), c.snow) << c.course;
        // The space is the layer's capacity and not the room left: on the steam course one
        // particle has just been added and the answer is still 600. The used count below is still
        // 0 at that point too, because no Update has run.
        EXPECT_EQ(s.GetBufferSpace(clSmokeManager::LAYER_FULL), c.steam ? 600 : 0) << c.course;
        EXPECT_EQ(s.GetBufferSpace(clSmokeManager::LAYER_SNOW), c.snow ? 300 : 0) << c.course;
        EXPECT_EQ(s.GetBufferUsed(clSmokeManager::LAYER_FULL), 0) << c.course;
        EXPECT_EQ(s.GetReductionPool(clSmokeManager::LAYER_SNOW) != nullptr, c.snow) << c.course;
        // The full layer takes stParticleObject through AddObject, so it has no reduction pool
        // even on the course where the layer exists.
        EXPECT_EQ(s.GetReductionPool(clSmokeManager::LAYER_FULL), nullptr) << c.course;
        // Layers only for their own add operation; out-of-range answers -1.
        EXPECT_FALSE(s.AddObject(p, clSmokeManager::LAYER_TIRE));
        EXPECT_FALSE(s.AddReductionSmoke(Puff(clVector3f()), clSmokeManager::LAYER_FULL));
        EXPECT_FALSE(s.AddReductionSmoke(Puff(clVector3f()), L(5)));
        // An answer of -1 means that the value names no single layer, while 0 above means a valid
        // layer that this course doesn't have.
        EXPECT_EQ(s.GetBufferUsed(clSmokeManager::LAYER_ALL), -1);
        EXPECT_EQ(s.GetBufferSpace(L(-1)), -1);
        EXPECT_EQ(s.GetBufferSpace(clSmokeManager::LAYER_TIRE), 600);
        EXPECT_EQ(s.GetBufferSpace(clSmokeManager::LAYER_START), 500);
    }
}

TEST_F(SmokeTest, CameraTestsFreeParticlesAndDeadOnesStillCount) {
    struct stCase {
        const char* name;
        clVector3f at;
        float alphaSpeed;
        bool drawn, alive;
    };
    // The camera sits at the origin and looks along -z. Each failing row leaves one reason to be
    // freed: at x = 4 the limit itself still counts as too near, the puff at z = 100 has y = 50
    // and so passes the xy test, and the last puff stands where the first row is visible, so only
    // its fade from 0.5 at speed -2 can end it.
    const std::vector<stCase> cases = {
        {"in front", {0, 50, -100}, 0, true, true},
        {"3 beside in x, far along z: inside the xy distance of 4", {3, 0, -1000}, 0, false, false},
        {"exactly 4 off in x", {4, 0, -1000}, 0, false, false},
        {"behind the camera", {0, 50, 100}, 0, false, false},
        {"dies in its own step", {0, 50, -100}, -2.0f, false, false},
    };
    for (const stCase& c : cases) {
        // Each case needs an empty pool from CourseHub, since the checks expect a used count of
        // exactly 1 and look at slot 0.
        clSmokeManager& sm = *CourseHub(GAME_COURSE_LONDON).GetSmokeManager();
        Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
        ASSERT_TRUE(sm.AddReductionSmoke(Puff(c.at, c.alphaSpeed), clSmokeManager::LAYER_TIRE));
        sm.Update();
        // The used count includes a particle that was live when the step began, even if that step
        // freed it. The drawn count holds only those that got an instance.
        EXPECT_EQ(sm.GetBufferUsed(clSmokeManager::LAYER_TIRE), 1) << c.name;
        EXPECT_EQ(sm.GetDrawnCount(clSmokeManager::LAYER_TIRE), c.drawn ? 1 : 0) << c.name;
        // A negative age marks a free slot, which tells a freed puff from one that is merely not
        // drawn.
        EXPECT_EQ(sm.GetReductionPool(clSmokeManager::LAYER_TIRE)->GetParticle(0).age >= 0, c.alive) << c.name;
        if (c.drawn) {
            clDrawPrimitiveVBO& m = *sm.GetModel(clSmokeManager::LAYER_TIRE);
            const clVector3f centre = InstanceCentre(m, 0);
            EXPECT_NEAR(centre.x, c.at.x, 0.01f) << c.name;
            EXPECT_NEAR(centre.y, c.at.y, 0.01f) << c.name;
            EXPECT_NEAR(centre.z, c.at.z, 0.01f) << c.name;
            // Half of 255 is 127.5, so the tolerance accepts the byte whichever way it was
            // rounded.
            EXPECT_NEAR(InstanceColour(m, 0, 3), 0.5f * 255, 1.5f) << c.name;  // the alpha, not the colour
        }
    }
}

TEST_F(SmokeTest, PuffsFaceTheCameraAndSpinInTheViewPlane) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    // Looking along -x: a puff in the x-y plane turns to face +x.
    Camera(clVector3f(100, 0, 0), clVector3f(0, 0, 0));
    clSmokeManager& s = *hub.GetSmokeManager();
    clSmokeManager::stReductionSmoke p = Puff(clVector3f(0, 0, 0));
    ASSERT_TRUE(s.AddReductionSmoke(p, clSmokeManager::LAYER_START));
    s.Update();
    clDrawPrimitiveVBO& m = *s.GetModel(clSmokeManager::LAYER_START);
    ASSERT_EQ(s.GetDrawnCount(clSmokeManager::LAYER_START), 1);
    // The puff sits at the origin, so the largest absolute coordinate is its half extent on that
    // axis. Facing +x leaves no extent in x, and scale 10 gives 5 in z. The first vertsPerInstance
    // vertices belong to instance 0.
    float spanX = 0, spanZ = 0;
    std::vector<clVector3>& v = m.mesh.getVertexList();
    for (int i = 0; i < m.vertsPerInstance; ++i) {
        spanX = std::max(spanX, std::fabs(v[static_cast<size_t>(i)].x));
        spanZ = std::max(spanZ, std::fabs(v[static_cast<size_t>(i)].z));
    }
    EXPECT_NEAR(spanX, 0.0f, 1e-3f);
    EXPECT_NEAR(spanZ, 5.0f, 1e-3f);
}

TEST_F(SmokeTest, ReleaseEmitterClearsOnlyPointersIntoTheRange) {
    // This is the course with a snow layer, so all three reduction layers can be filled.
    clSmokeManager& s = *CourseHub(GAME_COURSE_NEW_YORK).GetSmokeManager();
    clVector3f wheels[4], other;
    for (L layer : {clSmokeManager::LAYER_TIRE, clSmokeManager::LAYER_START, clSmokeManager::LAYER_SNOW}) {
        clSmokeManager::stReductionSmoke a = Puff(clVector3f(0, 0, -100)), b = a;
        // The remainder keeps the index inside the array whatever the value of the layer.
        a.emitterVelocity = &wheels[layer % 4];
        b.emitterVelocity = &other;
        ASSERT_TRUE(s.AddReductionSmoke(a, layer));
        ASSERT_TRUE(s.AddReductionSmoke(b, layer));
    }
    // The end pointer is exclusive. It matters here because other may happen to lie directly
    // behind wheels in memory, and its pointer has to survive. No Update runs in between, so slots
    // 0 and 1 still hold a and b in the order they were added.
    s.ReleaseEmitter(wheels, wheels + 4);
    for (L layer : {clSmokeManager::LAYER_TIRE, clSmokeManager::LAYER_START, clSmokeManager::LAYER_SNOW}) {
        EXPECT_EQ(s.GetReductionPool(layer)->GetParticle(0).emitterVelocity, nullptr) << layer;
        EXPECT_EQ(s.GetReductionPool(layer)->GetParticle(1).emitterVelocity, &other) << layer;
    }
}

// ---- sparks ----

class SparkTest : public clEffectPoolTest {};

TEST_F(SparkTest, StreakOrientationAndPoolLimits) {
    struct stCase {
        const char* name;
        clVector3f velocity, direction;
        float weight;
        clVector3f axis;  // the streak's long axis (unit) or zero
    };
    // In the second row a fifth of the velocity is added to the direction: (1, 0, 0) + 0.2 * (0,
    // 1, 0), normalised to about (0.98, 0.20, 0). The third row has speed 3 but a unit axis, so
    // speed doesn't lengthen the streak. The first row has nothing to normalise and must give
    // zero, yet it still counts as drawn.
    const std::vector<stCase> cases = {
        {"zero velocity, weight 0: a degenerate streak", {0, 0, 0}, {1, 0, 0}, 0.0f, {0, 0, 0}},
        {"weight 1 follows the direction nudged by the motion", {0, 1, 0}, {1, 0, 0}, 1.0f,
         nsEffectMath::Normalised(clVector3f(1, 0.2f, 0))},
        {"weight 0 follows the motion", {0, 3, 0}, {1, 0, 0}, 0.0f, {0, 1, 0}},
    };
    for (const stCase& c : cases) {
        clSparkManager& sm = *CourseHub(GAME_COURSE_LONDON).GetSparkManager();
        clSparkManager::stObject k;
        k.Reset();
        k.position = clVector3f(0, 0, -50);
        k.velocity = c.velocity;
        k.direction = c.direction;
        k.directionWeight = c.weight;
        ASSERT_TRUE(sm.AddObject(k));
        // Stepped for nothing: a zero velocity stays put; others move once.
        sm.GetSparkPool().GetParticle(0).velocity = c.velocity;
        // Draw is called without an Update, so the spark is still at k.position, which the axis
        // calculation below subtracts.
        sm.Draw();
        ASSERT_EQ(sm.GetSparkDrawnCount(), 1) << c.name;
        // The streak runs from local y 0 to 1: its centre lies half its axis from the spark.
        const clVector3f axis = (InstanceCentre(*sm.GetSparkModel(), 0) - k.position) * 2.0f;
        EXPECT_NEAR(axis.x, c.axis.x, 1e-4f) << c.name;
        EXPECT_NEAR(axis.y, c.axis.y, 1e-4f) << c.name;
        EXPECT_NEAR(axis.z, c.axis.z, 1e-4f) << c.name;
    }
    // The 121st spark and the 301st splash are refused.
    clSparkManager& s = *CourseHub(GAME_COURSE_LONDON).GetSparkManager();
    clSparkManager::stObject k;
    k.Reset();
    k.position = clVector3f(0, 0, -50);
    clSparkManager::stSplashObject sp;
    sp.Reset();
    int sparks = 0, splashes = 0;
    // Each add returns a bool, so the sum counts the accepted ones. Both loops run ten past the
    // limit to show that a full pool keeps refusing.
    for (int i = 0; i < 130; ++i) sparks += s.AddObject(k);
    for (int i = 0; i < 310; ++i) splashes += s.AddSplashObject(sp);
    // The search looks at N - 1 slots: a fresh pool takes all of them from slot 0 on.
    EXPECT_EQ(sparks, 120);
    EXPECT_EQ(splashes, 300);
}

TEST_F(SparkTest, SplashSpritesAddTheirColourAndBehindTheCameraIsFreed) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clSparkManager& s = *hub.GetSparkManager();
    clSparkManager::stSplashObject a, b;
    a.Reset();
    a.position = clVector3f(0, 0, -40);
    a.rotation = clVector3f(1, 2, 3);  // not used
    a.color = clColor4f(0.5f, 0.25f, 0, 0);
    // The two splashes differ only in z, so the side of the camera alone decides that slot 0 is
    // drawn and slot 1 is freed. Splash a lies on the view axis, where a smoke puff would be freed
    // for its xy distance.
    b = a;
    b.position = clVector3f(0, 0, 40);
    ASSERT_TRUE(s.AddSplashObject(a));
    ASSERT_TRUE(s.AddSplashObject(b));
    s.Update();
    EXPECT_EQ(s.GetSplashDrawnCount(), 1);
    EXPECT_LT(s.GetSplashPool().GetParticle(1).age, 0);
    clDrawPrimitiveVBO& m = *s.GetSplashModel();
    // The model's vertex colour is white: the offset saturates it.
    EXPECT_EQ(InstanceColour(m, 0, 0), 255);
    const clVector3f c = InstanceCentre(m, 0);
    EXPECT_NEAR(c.z, -40.0f, 1e-3f);
}

// ---- nitro ----

class NitroTest : public clEffectPoolTest {};

TEST_F(NitroTest, AtlasFramesReadByRows) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    const std::vector<clVector2f>& t = hub.GetNitroFireManager()->GetAnimationTable();
    // Four columns of 0.25 and two rows of 0.5: frame i is at (i % 4 * 0.25, i / 4 * 0.5), so
    // frame 5 is at (0.25, 0.5).
    const float want[8][2] = {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f},
                              {0.75f, 0.5f}};
    // This has to stop the test on failure, because the loop below indexes eight entries.
    ASSERT_EQ(t.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(t[static_cast<size_t>(i)].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(t[static_cast<size_t>(i)].y, want[i][1]) << i;
    }
    // Without cells, or with cells that divide nothing: the one offset (0, 0).
    EXPECT_EQ(clNitroFireManager::AnimationTable(nullptr).size(), 1u);
    clDrawMaterialEx* ex = dynamic_cast<clDrawMaterialEx*>(hub.GetNitroFireManager()->GetFlameModel()->material.get());
    ASSERT_NE(ex, nullptr);
    struct stBad {
        float du, dv;
        int n;
    };
    // Each row spoils one value, a zero step, a negative step or a zero count, and leaves the
    // other two usable.
    for (const stBad& b : {stBad{0, 0.5f, 8}, stBad{0.25f, -1, 8}, stBad{0.25f, 0.5f, 0}}) {
        const float su = ex->stepU, sv = ex->stepV;
        const int sn = ex->cellCount;
        ex->stepU = b.du, ex->stepV = b.dv, ex->cellCount = b.n;
        const std::vector<clVector2f> one = clNitroFireManager::AnimationTable(ex);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0], clVector2f(0, 0));
        // The material is the one the flame model uses, so its values are put back before the next
        // row changes its own.
        ex->stepU = su, ex->stepV = sv, ex->cellCount = sn;
    }
}

TEST_F(NitroTest, FlamesAppearAtTheirAgeAndHoldTheLastFrame) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    clNitroFireManager& n = *hub.GetNitroFireManager();
    clNitroFireManager::stNitroFireParticle f;
    f.Reset();
    f.position = clVector3f(0, 0, -30);
    f.appearAge = 3;
    ASSERT_TRUE(n.AddObject(f));
    clDrawPrimitiveVBO& m = *n.GetFlameModel();
    // Read before the first Update, while the model still has its unshifted coordinates. The frame
    // offsets below are measured from it.
    const clVector2f base = InstanceUV(m, 0);
    std::vector<int> drawn;
    std::vector<float> u;
    for (int frame = 1; frame <= 12; ++frame) {
        n.Update();
        drawn.push_back(n.GetFlameDrawnCount());
        // Packs both offsets into one number. The x part is at most 0.75 and the y part is 0 or
        // 0.5 times 10, so frame 7 reads 0.75 + 5 = 5.75. Entry k belongs to age k + 1.
        u.push_back(InstanceUV(m, 0).x - base.x + (InstanceUV(m, 0).y - base.y) * 10);
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Age 3 is frame 3 (0.75, 0); age 7 is frame 7 (0.75, 0.5); older ages stay there.
    EXPECT_NEAR(u[2], 0.75f, 1e-5f);
    EXPECT_NEAR(u[6], 0.75f + 5.0f, 1e-5f);
    EXPECT_NEAR(u[11], 0.75f + 5.0f, 1e-5f);
    // The 1001st live flame is refused.
    int added = 1;
    for (int i = 0; i < 1010; ++i) added += n.AddObject(f);
    EXPECT_EQ(added, 1000);
}

TEST_F(NitroTest, AfterFireFollowsItsMatrixAndIsDroppedWithoutOne) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    Camera(clVector3f(0, 0, 0), clVector3f(0, 0, -1));
    m_ms->LoadMatrix(MATRIX_VIEW, hub.m_view_matrix);
    clNitroFireManager& n = *hub.GetNitroFireManager();
    clMatrix44f exhaust;
    // Elements 12 and 14 are the x and z translation. The other elements keep their defaults,
    // whose z axis is the unit (0, 0, 1).
    exhaust[12] = 10;
    exhaust[14] = -60;
    clNitroFireManager::stAfterFireParticle a;
    a.Reset();
    a.position = clVector3f(5, 5, 2);  // only z is used: along the matrix's z axis
    // The particle keeps the address and reads the matrix at each draw, so the matrix must stay
    // alive until ReleaseAfterFire has been called for it.
    a.baseMatrix = &exhaust;
    clNitroFireManager::stAfterFireParticle lost = a;
    lost.baseMatrix = nullptr;
    ASSERT_TRUE(n.AddAfterFireObject(a));
    ASSERT_TRUE(n.AddAfterFireObject(lost));
    n.DrawParticle();
    EXPECT_EQ(n.GetAfterFireDrawnCount(), 1);
    EXPECT_LT(n.GetAfterFirePool()->GetParticle(1).age, 0);
    clDrawPrimitiveVBO& m = *n.GetAfterFireModel();
    // The x is the matrix's 10 and not 15, as the particle's own x is ignored. The z is -60 plus
    // the particle's 2 along the z axis.
    EXPECT_NEAR(InstanceCentre(m, 0).x, 10.0f, 1e-3f);
    EXPECT_NEAR(InstanceCentre(m, 0).z, -58.0f, 1e-3f);
    // Moved in the same frame: the flame is drawn at the new place.
    exhaust[12] = -20;
    n.DrawParticle();
    EXPECT_NEAR(InstanceCentre(m, 0).x, -20.0f, 1e-3f);
    // Turned away behind the camera it is hidden, not freed.
    exhaust[14] = 60;
    n.DrawParticle();
    EXPECT_EQ(n.GetAfterFireDrawnCount(), 0);
    // Unlike smoke and splashes, which lose their slot behind the camera, this flame keeps its
    // slot and can be drawn again once its matrix returns to view.
    EXPECT_GE(n.GetAfterFirePool()->GetParticle(0).age, 0);
    // The owner lets go of its matrices: the flame is freed.
    n.ReleaseAfterFire(&exhaust, &exhaust + 1);
    EXPECT_LT(n.GetAfterFirePool()->GetParticle(0).age, 0);
}

}  // namespace
}  // namespace nsTest
