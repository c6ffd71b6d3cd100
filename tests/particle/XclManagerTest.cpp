/*
 * Drives clXclManager in a real GL scene. A test writes an effect file into the working directory,
 * Request loads it and returns an id, and requestPlaying lets it start; Update then steps the
 * effects and sorts them into draw groups, and Draw issues the batches. Results are read from the
 * manager's state, from draw calls counted by the GL recorder and from pixels. The scene is
 * declared before the manager, so the GL context outlives what the manager holds.
 */
#include "particle/XclManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "XclFixtures.h"
#include "draw/DrawPolygonVBO.h"
#include "draw/DrawScene.h"
#include "glrecorder/GLRecorder.h"
#include "particle/Effect.h"
#include "particle/XclRender.h"
#include "particle/XclResource.h"
#include "support/CountingNew.h"

namespace {
using namespace nsTestXcl;
using nsTest::clDrawScene;

// A white quad facing the screen, one unit across, that stays: a looping
// emitter with one long-lived particle. blend and key as given.
stXclbDesc Spot(int blend, const char* key, float z = 0) {
    stXclbDesc d;
    stXclbEmitter e = Emitter(10.0f);
    e.loop = true;
    e.batchKey = key;
    d.emitters.push_back(e);
    stXclbParticle p = Particle(20.0f);
    p.blendMode = blend;
    p.translation.valueBase = {0, 0, z};
    p.textureName = "none.dds";
    d.particles.push_back(p);
    return d;
}

// The unnamed stream is closed before the return, so the name can go straight into Request.
std::string Write(const std::string& name, const stXclbDesc& d) {
    std::ofstream(name, std::ios::binary) << WriteXclb(d);
    return name;
}

// Adds up both entry points, so the tests do not depend on which one a batch uses. It covers what
// was recorded between Start and Stop.
int DrawCalls() { return nsGLRecorder::Count("glDrawArrays") + nsGLRecorder::Count("glDrawElements"); }

// Update and Draw as the race scene does, n frames.
void Frames(clXclManager& m, int n) {
    // Update comes first because it fills m_DrawGroup, which Draw works from.
    for (int i = 0; i < n; ++i) {
        m.Update();
        m.Draw();
    }
}

TEST(XclManager, IdsRequestsAndRemoval) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clXclManager m;
    EXPECT_EQ(clXclManager::getInstance(), &m);
    // Table rows run from 0 to 255, and 0 is the answer for a number outside them. Valid ids
    // therefore start at 1.
    EXPECT_EQ(m.Request(-1), 0u);
    EXPECT_EQ(m.Request(256), 0u);
    stXclbDesc once;
    once.emitters.push_back(Emitter(0.01f));
    once.particles.push_back(Particle(0.01f));
    const unsigned a = m.Request(Write("once.xclb", once).c_str());
    const unsigned b = m.Request(5);  // a row past the table's rows: no file
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(m.getEffectObject(b)->emitterCount(), 0u);
    EXPECT_EQ(m.getEffectObject(a)->m_PlacementID, -1);
    m.getEffectObject(a)->requestPlaying();
    m.setEffectTrans(a, 1, 2, 3);
    m.setEffectRotate(a, 0.5f);
    m.setEffectTrans(99, 1, 2, 3);  // no such id: nothing
    EXPECT_EQ(m.getEffectObject(a)->m_BaseTrans[2], 3.0f);
    EXPECT_EQ(m.getEffectObject(a)->m_BaseRotate, 0.5f);
    clEffect* e = m.getEffectObject(a);
    // The cap of 30 steps turns an effect that never ends into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 30 && e->m_State != clEffect::STATE_ENDING; ++i) m.Update();
    ASSERT_EQ(e->m_State, clEffect::STATE_ENDING);
    EXPECT_NE(m.getEffectObject(a), nullptr);
    // An ended effect stays reachable for one more round, so its owner can still see the state.
    // After this Update the manager has dropped it and e must not be used.
    m.Update();
    EXPECT_EQ(m.getEffectObject(a), nullptr);  // removed by the next Update
    EXPECT_EQ(m.Request(Write("again.xclb", once).c_str()), 3u);  // ids are not reused
}

TEST(XclManager, BatchGroupsFollowWhatIsDrawn) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clXclManager m;
    const std::string x = Write("x.xclb", Spot(0, "x")), y = Write("y.xclb", Spot(0, "y"));
    for (const std::string& p : {x, x, y}) m.getEffectObject(m.Request(p.c_str()))->requestPlaying();
    Frames(m, 2);
    // One entry per effect, in request order, with -1 closing the list. The two x effects share
    // group 0 and y opens group 1, hence two draw calls.
    EXPECT_EQ((std::vector<int>(m.m_DrawGroup, m.m_DrawGroup + 4)), (std::vector<int>{0, 0, 1, -1}));
    nsGLRecorder::Start();
    m.Draw();
    nsGLRecorder::Stop();
    EXPECT_EQ(DrawCalls(), 2);

    // Played before its first step: not drawn yet, so it takes no group.
    clEffect* late = m.getEffectObject(m.Request(x.c_str()));
    late->play();
    EXPECT_EQ(late->m_State, clEffect::STATE_BUILT);
    m.getEffectObject(m.Request(y.c_str()))->requestPlaying();
    m.Update();
    // A group is a run of neighbours with the same key. The late x does not rejoin group 0 across
    // the y between them, and the last y opens group 3 instead of joining group 1.
    EXPECT_EQ((std::vector<int>(m.m_DrawGroup, m.m_DrawGroup + 6)), (std::vector<int>{0, 0, 1, 2, 3, -1}));
    EXPECT_TRUE(late->isPlaying());

    // With no playing effect nothing is flushed.
    clXclManager* none = &m;
    // Pausing takes the effects out of the groups although they stay in the manager's list.
    for (clEffect* e : none->effects()) e->setPause(true);
    m.Update();
    EXPECT_EQ(m.m_DrawGroup[0], -1);
    nsGLRecorder::Start();
    m.Draw();
    nsGLRecorder::Stop();
    EXPECT_EQ(DrawCalls(), 0);
}

TEST(XclManager, FortyEffectsAreAllSteppedAndDrawn) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clXclManager m;
    const std::string a = Write("a.xclb", Spot(0, "a")), b = Write("b.xclb", Spot(0, "b"));
    // Keys alternate, so no two neighbours can share a group and each effect needs its own.
    for (int i = 0; i < 40; ++i) m.getEffectObject(m.Request((i % 2 ? a : b).c_str()))->requestPlaying();
    Frames(m, 2);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(m.m_DrawGroup[i], i) << i;
    // The list holds 32 groups and then the closing -1, so effects 33 to 40 get no entry.
    EXPECT_EQ(m.m_DrawGroup[32], -1);
    // Goes over all 40 effects: those without a group entry must have been stepped too, each with
    // its one particle alive.
    for (clEffect* e : m.effects()) EXPECT_EQ(e->m_EmitterList[0]->m_ActiveList.size(), 1u);
    // The last eight stay in the buffer for a later flush.
    EXPECT_EQ(xclRender::getVBO()->count, 8u * 4u);
}

TEST(XclManager, AdditiveBrightensAndReverseSubtractDarkens) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    const struct {
        int blend;
        bool brighter;
    } cases[] = {{2, true}, {3, false}};
    for (const auto& c : cases) {
        // A new manager for each case keeps the previous blend mode's quad out of the picture.
        clXclManager fresh;
        const unsigned id = fresh.Request(Write("spot.xclb", Spot(c.blend, "spot", 0)).c_str());
        fresh.setEffectTrans(id, 0, 0, -5);
        fresh.getEffectObject(id)->requestPlaying();
        fresh.Update();
        fresh.Update();
        // Mid grey leaves room both ways: a white quad can add to it or subtract from it by more
        // than the 100 steps asked for below.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Read before Draw as the reference. The same corner must be unchanged afterwards, which
        // shows that the quad touched just its own area.
        const std::vector<int> side = nsTest::ReadPixel(4, 4);
        fresh.Draw();
        const std::vector<int> centre = nsTest::ReadPixel(32, 32), away = nsTest::ReadPixel(4, 4);
        EXPECT_EQ(away, side) << "blend " << c.blend;
        if (c.brighter)
            EXPECT_GT(centre[0], side[0] + 100) << centre[0];
        else
            EXPECT_LT(centre[0], side[0] - 100) << centre[0];
        EXPECT_TRUE(scene.clean());
    }
}

TEST(XclManager, OneBatchKeyIsOneDrawCall) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clXclManager m;
    const std::string p = Write("k.xclb", Spot(2, "same"));
    for (float x : {-2.0f, 2.0f}) {
        const unsigned id = m.Request(p.c_str());
        // The two effects stand at different places but must share one draw call. Their positions
        // therefore have to be in the vertices, as a matrix cannot change within a call.
        m.setEffectTrans(id, x, 0, -8);
        m.getEffectObject(id)->requestPlaying();
    }
    m.Update();
    m.Update();
    scene.clear();
    // Saved before Draw, which must leave the render state stack and both matrices as it found
    // them for whatever is drawn next.
    const int depth = scene.rs->GetPushDepth();
    const clMatrix44f view = *scene.ms->GetMatrix(MATRIX_VIEW), model = *scene.ms->GetMatrix(MATRIX_MODEL);
    nsGLRecorder::Start();
    m.Draw();
    nsGLRecorder::Stop();
    EXPECT_EQ(DrawCalls(), 1);
    // Both quads show, left and right of the centre.
    EXPECT_GT(nsTest::ReadPixel(32 - 9, 32)[0], 200);
    EXPECT_GT(nsTest::ReadPixel(32 + 9, 32)[0], 200);
    EXPECT_LT(nsTest::ReadPixel(32, 32)[0], 20);
    EXPECT_EQ(scene.rs->GetPushDepth(), depth);
    EXPECT_EQ(*scene.ms->GetMatrix(MATRIX_VIEW), view);
    EXPECT_EQ(*scene.ms->GetMatrix(MATRIX_MODEL), model);
}

TEST(XclManager, UpdateAndDrawAllocateNothingOnceBuilt) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clXclManager m;
    stXclbDesc busy = Spot(0, "busy");
    // 120 events of 2 shots make 240 particles per one-second loop, each living half a second, so
    // particles keep ending and starting while allocations are counted.
    busy.emitters[0].eventCount = 120;
    busy.emitters[0].shotCount = 2;
    busy.emitters[0].lifeMin = busy.emitters[0].lifeMax = 1.0f;
    busy.particles[0].lifeMin = busy.particles[0].lifeMax = 0.5f;
    const std::string p = Write("busy.xclb", busy);
    for (int i = 0; i < 4; ++i) m.getEffectObject(m.Request(p.c_str()))->requestPlaying();
    clXclManager::RaceData race;
    Frames(m, 90);  // particles start, die and are reused
    long update = 0, draw = 0;
    for (int i = 0; i < 120; ++i) {
        race.m_CoursePoint = i;
        // The counter is read before the updates, between them and Draw, and after Draw, so each
        // side has its own total. The checks wait until after the loop, where their own
        // allocations do not count.
        const long a = g_allocs.load();
        m.updateStageEffect(race);
        m.Update();
        const long b = g_allocs.load();
        m.Draw();
        update += b - a;
        draw += g_allocs.load() - b;
    }
    EXPECT_EQ(update, 0);
#ifndef RG_COUNT_BY_HOOK
    // The thread sanitizer's hook also counts the GL driver's own blocks.
    EXPECT_EQ(draw, 0);
#else
    (void)draw;
#endif
}

TEST(XclManager, ADamagedFileIsNamedOnce) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clXclManager m;
    std::string bytes = GoldenMode1();
    EmitterAt(bytes, 0)->lifeMin = std::numeric_limits<float>::infinity();
    std::ofstream("bad.xclb", std::ios::binary) << bytes;
    testing::internal::CaptureStderr();
    // Both requests still return an id with an effect behind it; that effect has no emitters and
    // keeps the error code.
    const unsigned a = m.Request("bad.xclb"), b = m.Request("bad.xclb");
    m.Request(Write("good.xclb", Mode1Desc()).c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    // One line for three requests: the second try at the bad file adds none, and neither does the
    // good file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("bad.xclb"), std::string::npos) << err;
    EXPECT_NE(err.find(XCL_CheckName(XCL_CHECK_NOT_FINITE)), std::string::npos) << err;
    EXPECT_EQ(m.getEffectObject(a)->GetLoadError(), XCL_CHECK_NOT_FINITE);
    EXPECT_EQ(m.getEffectObject(b)->emitterCount(), 0u);
}

}  // namespace
