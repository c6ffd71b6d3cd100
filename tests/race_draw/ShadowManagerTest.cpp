// The car shadows: the slot table and its handles, the grid laid on the
// ground and stretched from the light, and the polygon on screen.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/GroundColl.h"
#include "common/MatrixBuilder.h"
#include "common/StencilShadow.h"
#include "draw/DrawShadowVolume.h"
#include "draw/QVView.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "mkdata/GroundHit.h"
#include "race_draw/CarGLFixture.h"
#include "race_draw/ShadowManager.h"
#include "support/CountingNew.h"

namespace {

// The drawing order of the 18 triangles, as grid points 4 r + c.
const int kOrder[54] = {3,  7,  2,  7,  2,  6,  2,  6,  1, 6,  1, 5,  1, 5,  0, 5,  0, 4,
                        7,  11, 6,  11, 6,  10, 6,  10, 5, 10, 5, 9,  5, 9,  4, 9,  4, 8,
                        11, 15, 10, 15, 10, 14, 10, 14, 9, 14, 9, 13, 9, 13, 8, 13, 8, 12};

// The local grid point of index i at scale 1.
float GridX(int i) { return 18.0f - 12.0f * (i % 4); }
float GridZ(int i) { return 25.0f - 50.0f * (i / 4) / 3.0f; }

clMatrix44f At(float x, float y, float z) {
    clMatrix44f m;
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

// Ground of layer 0 over x0..x1 (z -100..100) on a 4 x 4 grid of 50 round
// the origin, at height y0 + slope z; selected while the object lives.
class clGround {
public:
    clGround(float x0, float x1, float y0, float slope = 0.0f) {
        nsMkdata::stGroundGrid g;
        g.columns = g.rows = 4;
        g.cellWidth = g.cellDepth = 50;
        g.xOffset = g.zOffset = 100;
        auto p = [&](float x, float z) { return stVector3{x, y0 + slope * z, z}; };
        nsMkdata::stGroundTri a, b;
        a.p[0] = p(x0, -100), a.p[1] = p(x0, 100), a.p[2] = p(x1, 100);
        b.p[0] = p(x0, -100), b.p[1] = p(x1, 100), b.p[2] = p(x1, -100);
        nsMkdata::OrientGroundTri(a);
        nsMkdata::OrientGroundTri(b);
        const std::string bytes = nsMkdata::BuildGroundFile(g, {a, b}, {});
        m_words.resize(bytes.size() / 4 + 1);
        std::memcpy(m_words.data(), bytes.data(), bytes.size());
        clGroundColl::setGround(clGroundColl::mapping(m_words.data(), bytes.size()), nullptr);
    }
    ~clGround() { clGroundColl::setGround(nullptr, nullptr); }

private:
    std::vector<uint32_t> m_words;
};

// Heights of the 16 grid points from one built polygon.
std::vector<float> Heights(const DrawPolygon::stVertex3D* v) {
    std::vector<float> h(16);
    for (int k = 0; k < 54; ++k) h[static_cast<size_t>(kOrder[k])] = v[k].y;
    return h;
}

TEST(ShadowHandles, EightSlotsLowestFirstAndStaleHandlesDoNothing) {
    clShadowManager m(SHADOW_TYPE_0, 512, true);
    clShadowHandle h[9];
    for (int i = 0; i < 9; ++i) h[i] = m.CreateShadow(i % 2 ? "" : nullptr);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(h[i].GetSlot(), i);
        EXPECT_TRUE(m.IsLive(h[i])) << i;
    }
    EXPECT_TRUE(h[8].IsEmpty());
    EXPECT_EQ(h[8].GetShadow(), nullptr);
    EXPECT_FALSE(m.IsLive(h[8]));
    h[8].SetDrawFlag(false);  // through the empty handle: nothing
    m.ReleaseShadow(&h[8]);
    m.ReleaseShadow(nullptr);

    // A released slot is the next one taken; its old handle stays stale.
    m.ReleaseShadow(&h[3]);
    EXPECT_FALSE(m.IsLive(h[3]));
    const clShadowHandle again = m.CreateShadow("");
    EXPECT_EQ(again.GetSlot(), 3);
    // A handle of slot 3 that does not hold the slot's shadow changes nothing.
    clShadow elsewhere;
    clShadowHandle stale(&elsewhere, 3);
    stale.SetDrawFlag(false);
    stale.SetMatrix(At(1, 2, 3));
    m.ReleaseShadow(&stale);
    ASSERT_TRUE(m.IsLive(again));
    EXPECT_TRUE(again.GetShadow()->drawFlag);
    EXPECT_EQ(again.GetShadow()->matrix[12], 0.0f);
    EXPECT_TRUE(elsewhere.drawFlag);

    m.ReleaseShadowAll();
    for (const clShadowHandle& old : h) EXPECT_FALSE(m.IsLive(old));
    EXPECT_FALSE(m.IsLive(again));
    EXPECT_EQ(m.CreateShadow("").GetSlot(), 0);
}

TEST(ShadowHandles, HandlesOfAGoneManagerDoNothing) {
    clShadowHandle old;
    {
        clShadowManager m(SHADOW_TYPE_0, 512, true);
        old = m.CreateShadow("");
    }
    ASSERT_EQ(clShadowManager::getInstance(), nullptr);
    old.SetMatrix(At(1, 2, 3));  // the shadow is freed: only the liveness test keeps this safe
    old.SetDrawFlag(false);
    old.SetPolygonDraw(false);
    old.SetStencilDraw(true);
    old.SetPolyScale(2, 2);

    clShadowManager m(SHADOW_TYPE_0, 512, true);
    const clShadowHandle mine = m.CreateShadow("");
    if (mine.GetShadow() != old.GetShadow()) {  // unless the allocator gave the same address back
        EXPECT_FALSE(m.IsLive(old));
        old.SetDrawFlag(false);
        EXPECT_TRUE(mine.GetShadow()->drawFlag);
    }
}

TEST(ShadowHandles, SwitchesScalesAndStencilVolumes) {
    clShadowManager m(SHADOW_TYPE_0, 512, true);
    clShadowHandle h = m.CreateShadow("");
    const clShadow& s = *h.GetShadow();
    EXPECT_TRUE(s.drawFlag && s.polygonFlag && !s.stencilFlag);
    EXPECT_EQ(s.stencilIndex, -1);
    EXPECT_EQ(s.polyScaleX * s.polyScaleZ, 1.0f);
    h.SetPolyScale(0.9f, 1.2f);
    EXPECT_EQ(s.polyScaleX, 0.9f);
    EXPECT_EQ(s.polyScaleZ, 1.2f);
    h.SetStencilDraw(true);  // no stencil service: ignored
    EXPECT_TRUE(s.polygonFlag && !s.stencilFlag);

    clStencilShadow volumes(2);
    h.SetStencilDraw(true);
    EXPECT_TRUE(s.stencilFlag && !s.polygonFlag);
    EXPECT_EQ(s.stencilIndex, 0);
    h.SetPolygonDraw(true);  // back to the polygon, the volume kept
    EXPECT_TRUE(s.polygonFlag && !s.stencilFlag);
    h.SetStencilDraw(true);
    EXPECT_EQ(s.stencilIndex, 0);
    clShadowHandle second = m.CreateShadow("");
    second.SetStencilDraw(true);
    EXPECT_EQ(second.GetShadow()->stencilIndex, 1);
    clShadowHandle third = m.CreateShadow("");
    third.SetStencilDraw(true);
    EXPECT_EQ(third.GetShadow()->stencilIndex, -1) << "no volume left";
    m.ReleaseShadowAll();
}

TEST(ShadowManager, BindDataIsNoShadowMapAndServesTheMaterialsWhileItLives) {
    EXPECT_EQ(clDrawShadowBind::get(), nullptr);
    {
        clShadowManager m(SHADOW_TYPE_0, 512, true);
        EXPECT_EQ(clDrawShadowBind::get(), &m);
        m.GetBindData(nullptr, nullptr, nullptr);
        int texture = 7;
        clMatrix44f a, b;
        a[3] = 5, b[12] = 9;
        clDrawShadowBind::get()->GetBindData(&texture, &a, nullptr);
        EXPECT_EQ(texture, 0);
        EXPECT_EQ(a, clMatrix44f());
        EXPECT_EQ(b[12], 9.0f);  // a null pointer is skipped, the others still written
        m.GetBindData(nullptr, nullptr, &b);
        EXPECT_EQ(b, clMatrix44f());
    }
    EXPECT_EQ(clDrawShadowBind::get(), nullptr);
}

TEST(ShadowPolygon, GridInDrawingOrderWithoutStretchUnderLightFromAbove) {
    clShadow s;
    s.matrix = At(100, 12, -40);
    s.polyScaleX = 2.0f;
    s.polyScaleZ = 0.5f;
    DrawPolygon::stVertex3D v[54];
    for (const clVector3f light : {clVector3f(0, 1, 0), clVector3f(0, 250, 0)}) {
        clShadowManager::BuildPolygon(s, light, 1e6f, 0, v);
        for (int k = 0; k < 54; ++k) {
            const int i = kOrder[k];
            EXPECT_FLOAT_EQ(v[k].x, 100 + GridX(i) * 2.0f) << k;
            EXPECT_FLOAT_EQ(v[k].z, -40 + GridZ(i) * 0.5f) << k;
            EXPECT_FLOAT_EQ(v[k].y, 12.0f) << k;  // no ground: the car's plane
            EXPECT_FLOAT_EQ(v[k].u, 1.0f - (i % 4) / 3.0f) << k;
            EXPECT_FLOAT_EQ(v[k].v, 1.0f - (i / 4) / 3.0f) << k;
        }
    }
}

TEST(ShadowPolygon, StretchesAwayFromTheLightByAtMost15Units) {
    clShadow s;  // at the origin, facing +z
    DrawPolygon::stVertex3D v[54];
    // Light from +x, 45 degrees up: the horizontal part of its unit vector is 1/sqrt 2.
    clShadowManager::BuildPolygon(s, clVector3f(1, 1, 0), 1e6f, 0, v);
    float shift[16];
    for (int k = 0; k < 54; ++k) {
        const int i = kOrder[k];
        shift[i] = GridX(i) - v[k].x;
        EXPECT_FLOAT_EQ(v[k].z, GridZ(i)) << k;
        EXPECT_GE(shift[i], 0.0f) << i;
        EXPECT_LE(shift[i], 15.0f / std::sqrt(2.0f) + 1e-4f) << i;
    }
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(shift[4 * r], 0.0f) << "the column on the light's side stays, row " << r;
        EXPECT_LT(shift[4 * r + 1], shift[4 * r + 2]);
        EXPECT_LT(shift[4 * r + 2], shift[4 * r + 3]);
    }
    const float d = 18.0f / std::sqrt(18.0f * 18 + 25 * 25);
    EXPECT_NEAR(shift[3], 15.0f * (0.3f + 0.7f * d) / std::sqrt(2.0f), 1e-4f);
}

TEST(ShadowPolygon, PointsLieOnTheGroundBelowTheCar) {
    const struct {
        const char* what;
        bool ground;
        float groundY, carY, expect;
    } cases[] = {
        {"flat ground below", true, 10, 12, 10.5f},
        {"ground up to 4 above the car counts", true, 10, 6.5f, 10.5f},
        {"ground higher above is not the car's", true, 10, 5, 5},
        {"a drop just under 65", true, 10, 74.9f, 10.5f},
        {"a drop of 65 is no ground", true, 10, 75, 75},
        {"no ground at all: the car's plane", false, 0, 33, 33},
    };
    DrawPolygon::stVertex3D v[54];
    for (const auto& c : cases) {
        std::unique_ptr<clGround> g(c.ground ? new clGround(-100, 100, c.groundY) : nullptr);
        clShadow s;
        s.matrix = At(0, c.carY, 0);
        clShadowManager::BuildPolygon(s, clVector3f(0, 1, 0), 1e6f, 0, v);
        for (float h : Heights(v)) EXPECT_FLOAT_EQ(h, c.expect) << c.what;
        for (float h : s.lastHeight) EXPECT_FLOAT_EQ(h, c.expect) << c.what << ": stored for the next frame";
    }
    // A tilted car over nothing: each point keeps its own height in the car's plane.
    clShadow tilted;
    tilted.matrix = clMatrix44f(1, 0, 0, 0, 0, 0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 50, 0, 1);
    clShadowManager::BuildPolygon(tilted, clVector3f(0, 1, 0), 1e6f, 0, v);
    const std::vector<float> h = Heights(v);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(h[static_cast<size_t>(i)], 50 - 0.6f * GridZ(i), 1e-4f) << i;
}

TEST(ShadowPolygon, PointsOffTheGroundFollowTheirNeighbours) {
    DrawPolygon::stVertex3D v[54];
    // First frame, ground under the light-side half only (x >= 0, columns 0
    // and 1): with no heights from before, the others take their grounded
    // neighbours' mean.
    {
        const clGround half(0, 100, 10);
        clShadow s;
        s.matrix = At(0, 12, 0);
        clShadowManager::BuildPolygon(s, clVector3f(0, 1, 0), 1e6f, 0, v);
        for (float h : Heights(v)) EXPECT_FLOAT_EQ(h, 10.5f);
    }
    // On a slope the missing half keeps last frame's shape, moved as its
    // neighbours moved.
    clShadow s;
    s.matrix = At(0, 30, 0);
    std::vector<float> before;
    {
        const clGround whole(-100, 100, 10, 0.2f);
        clShadowManager::BuildPolygon(s, clVector3f(0, 1, 0), 1e6f, 0, v);
        before = Heights(v);
    }
    {
        const clGround half(0, 100, 13, 0.2f);  // the road rose by 3 and lost its left half
        clShadowManager::BuildPolygon(s, clVector3f(0, 1, 0), 1e6f, 0, v);
    }
    const std::vector<float> after = Heights(v);
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(after[i], before[i] + 3.0f, 1e-4f) << i;
    EXPECT_GT(before[0] - before[12], 9.0f) << "the slope is in the shape";
}

TEST(ShadowPolygon, EightShadowsHalfOffTheGroundAllocateNothing) {
    const clGround half(0, 100, 0);
    clShadow cars[8];
    for (int i = 0; i < 8; ++i) cars[i].matrix = At(-80.0f + 25 * i, 1, 10);
    DrawPolygon::stVertex3D v[54];
    const long allocs = g_allocs.load();
    for (int frame = 0; frame < 3; ++frame)
        for (clShadow& s : cars) clShadowManager::BuildPolygon(s, clVector3f(40, 200, 60), 0, 0, v);
    EXPECT_EQ(g_allocs.load() - allocs, 0);
}

TEST(ShadowPolygon, DepthTestOnlyBeyond200UnitsFromTheCamera) {
    const struct {
        float x, z;
        bool depthTest;
    } cases[] = {{150, 0, false}, {0, -199.9f, false}, {120, 160.1f, true}, {250, 0, true}};
    DrawPolygon::stVertex3D v[54];
    for (const auto& c : cases) {
        clShadow s;
        s.matrix = At(c.x + 5, 70, c.z - 3);  // the camera's height does not count
        EXPECT_EQ(clShadowManager::BuildPolygon(s, clVector3f(0, 1, 0), 5, -3, v), c.depthTest)
            << c.x << "," << c.z;
    }
}

// ---- on screen ----

// The camera 100 above the origin looking straight down; white ground of
// 400 x 400 under it; the generated shadow texture in data/.
class ShadowDrawTest : public nsTest::clCarGLTest {
protected:
    static void SetUpTestSuite() {
        s_data = std::make_unique<nsTest::clTempDir>();
        if (!nsMkdata::Write("model/car", s_data->path(), s_error)) s_data.reset();
    }
    static void TearDownTestSuite() { s_data.reset(); }

    void SetUp() override {
        clCarGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(s_data) << s_error;
        boost::filesystem::create_directories(m_dir.file("data/model/shadow"));
        boost::filesystem::copy_file(s_data->file(clShadowManager::TEXTURE_PATH),
                                     m_dir.file(clShadowManager::TEXTURE_PATH));
        m_view = std::make_unique<clQVVIEW>(0, 0, 64, 64, 60.0f, 1.0f, 2000.0f);
        m_view->setClearColor(0, 0, 0, 1);
    }
    void TearDown() override {
        m_view.reset();
        clQVVIEW::active = nullptr;
        clCarGLTest::TearDown();
    }
    void Frame(float eyeX = 0, float eyeZ = 0) {
        m_view->setupView();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clMatrix44f look;
        CreateLookAtMatrix(&look, eyeX, 100, eyeZ, eyeX, 0, eyeZ, 0, 0, -1);
        m_ms->LoadMatrix(MATRIX_VIEW, look);
        clDrawPolygonFixed<4, DrawPolygon::stVertex3D> ground;
        const DrawPolygon::stVertex3D q[4] = {
            {-200, 0, -200, 0, 0}, {200, 0, -200, 0, 0}, {-200, 0, 200, 0, 0}, {200, 0, 200, 0, 0}};
        std::copy(q, q + 4, ground.vertex);
        ground.draw();
    }

    static inline std::unique_ptr<nsTest::clTempDir> s_data;
    static inline std::string s_error;
    std::unique_ptr<clQVVIEW> m_view;
};

TEST_F(ShadowDrawTest, WhiteGroundUnderTheCarDarkensOnlyWithTheTexture) {
    const struct {
        const char* what;
        bool texture;
        int centre;
    } cases[] = {
        // Black texel of alpha 200 at the centre, times the polygon's 0.8.
        {"generated texture", true, static_cast<int>(std::lround(255 * (1 - 0.8 * 200 / 255.0)))},
        {"texture file missing", false, 255},
    };
    for (const auto& c : cases) {
        if (!c.texture) boost::filesystem::remove(m_dir.file(clShadowManager::TEXTURE_PATH));
        clShadowManager m(SHADOW_TYPE_0, 512, true);
        EXPECT_EQ(clQVTEXCTRL::isLoaded(m.GetTextureSlot()), c.texture ? 1 : 0) << c.what;
        clShadowHandle h = m.CreateShadow("");
        h.SetMatrix(At(0, 0, 0));
        Frame();
        m.Draw();
        glFinish();
        EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), c.centre, c.centre, c.centre, 3))
            << c.what << ": " << nsTest::ReadPixel(32, 32)[0];
        // 1.8 units a pixel: 20 pixels out is beyond the 36 x 50 grid.
        for (const auto& p : {std::make_pair(32, 2), std::make_pair(2, 32), std::make_pair(60, 60)})
            EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(p.first, p.second), 255, 255, 255, 1)) << c.what;
        EXPECT_EQ(m_rs->GetPushDepth(), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
}

TEST_F(ShadowDrawTest, FarShadowsAreDepthTestedFromTheViewCamera) {
    clShadowManager m(SHADOW_TYPE_0, 512, true);
    clShadowHandle h = m.CreateShadow("");
    for (float distance : {150.0f, 250.0f}) {
        h.SetMatrix(At(-30 + distance, 0, 40));
        Frame(-30, 40);
        m.DrawPolygonShadow();
        EXPECT_EQ(m.GetPolygon().depthTest, distance > 200) << distance;
    }
    // Switched off shadows are not drawn: the polygon keeps the last one.
    h.SetMatrix(At(0, 0, 0));
    h.SetDrawFlag(false);
    m.DrawPolygonShadow();
    EXPECT_TRUE(m.GetPolygon().depthTest);
    EXPECT_FLOAT_EQ(m.GetPolygon().vertex[0].x, 250 - 30 - 18);
}

TEST_F(ShadowDrawTest, EightShadowsAllocateNothingAndLeaveTheRenderState) {
    const clGround half(0, 100, 0);
    clShadowManager m(SHADOW_TYPE_0, 512, true);
    m.SetLightVector(0, clVector3f(40, 200, 60));
    for (int i = 0; i < 8; ++i) m.CreateShadow("").SetMatrix(At(-80.0f + 25 * i, 1, 10));
    Frame();
    const stWriteState before = m_rs->GetWriteState();
    // The driver builds its programs for the new state in the first frames.
    for (int i = 0; i < 2; ++i) m.DrawPolygonShadow(), m.Draw(), glFinish();
    const long allocs = g_allocs.load();
    for (int i = 0; i < 3; ++i) m.DrawPolygonShadow(), m.Draw(), glFinish();
#ifndef RG_COUNT_BY_HOOK  // there every malloc counts, the driver's own too
    EXPECT_EQ(g_allocs.load() - allocs, 0);
#else
    (void)allocs;
#endif
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    EXPECT_EQ(m_rs->GetWriteState().b.is_depth_mask, before.b.is_depth_mask);
    EXPECT_EQ(m_rs->GetWriteState().b.is_alpha_test, before.b.is_alpha_test);
    EXPECT_EQ(m_rs->GetColorState().b.is_color_blend, 0);
}

TEST_F(ShadowDrawTest, StencilVolumesStandOneUnitTowardTheLight) {
    clStencilShadow volumes(2);
    clShadowManager m(SHADOW_TYPE_0, 512, true);
    m.SetLightVector(0, clVector3f(30, 500, 40));  // horizontally (0.6, 0.8)
    clShadowHandle h = m.CreateShadow("");
    h.SetMatrix(At(10, 2, 20));
    h.SetStencilDraw(true);
    Frame();
    m.Draw();
    const clMatrix44f* posture = volumes.getPostureMatrix(h.GetShadow()->stencilIndex);
    ASSERT_NE(posture, nullptr);
    EXPECT_FLOAT_EQ((*posture)[12], 10.6f);
    EXPECT_FLOAT_EQ((*posture)[13], 2.0f);
    EXPECT_FLOAT_EQ((*posture)[14], 20.8f);
    // No polygon is built for a stencil shadow.
    EXPECT_EQ(m.GetPolygon().vertex[0].x, 0.0f);
    m.ReleaseShadowAll();
}

// A car's stencil shadow with the sample data's volume, seen from above in
// a target with stencil: the road round the car's place is darkened by half,
// the road beyond the volume is not.
TEST_F(ShadowDrawTest, CarsStencilVolumeDarkensTheRoadAroundIt) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/stencil_shadow", m_dir.path(), error)) << error;
    stFrameBufferObjectParam p = {
        64,   64,    GL_RGBA, GL_RGBA, GL_CLAMP, GL_CLAMP, GL_NEAREST, GL_NEAREST, GL_UNSIGNED_BYTE,
        true, false, false,   0,       true,     false};
    clFrameBufferObject target(p);
    target.bind(false);
    clStencilShadow::setVolumeFactory(&clDrawShadowVolume::Make);
    {
        clStencilShadow volumes(16);
        clShadowManager m(SHADOW_TYPE_0, 512, true);
        m.SetLightVector(0, clVector3f(0, 500, 0));  // straight down: the volume stays on the car
        clShadowHandle h = m.CreateShadow("");
        h.SetMatrix(At(0, 0, 0));
        h.SetStencilDraw(true);
        // White road with its depth, as the course map leaves it before the shadows.
        m_view->setupView();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        clMatrix44f look;
        CreateLookAtMatrix(&look, 0, 100, 0, 0, 0, 0, 0, 0, -1);
        m_ms->LoadMatrix(MATRIX_VIEW, look);
        stWriteState w = m_rs->GetWriteState();
        w.b.is_depth_test = w.b.is_depth_mask = 1;
        w.b.is_cull = 0;
        m_rs->SetWriteState(w);
        m_rs->SetLighting(false);
        m_rs->Setup();
        m_ms->SetRenderMatrix();
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glVertex3f(-200, 0, -200), glVertex3f(-200, 0, 200), glVertex3f(200, 0, 200),
            glVertex3f(200, 0, -200);
        glEnd();
        glFinish();
        const std::vector<int> road = nsTest::ReadPixel(2, 2);
        ASSERT_GT(road[0] + road[1] + road[2], 60) << "the road shows";
        m.Draw();
        glFinish();
        // From 100 units up with a 60-degree view, the 19.8 x 48.4 volume covers
        // about 11 x 27 pixels round the centre, its long side up the picture.
        for (const auto& at : {std::make_pair(32, 32), std::make_pair(36, 32), std::make_pair(32, 42)}) {
            const std::vector<int> px = nsTest::ReadPixel(at.first, at.second);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], road[c] / 2, 3) << at.first << "," << at.second;
        }
        for (const auto& at : {std::make_pair(44, 32), std::make_pair(32, 52), std::make_pair(2, 2)}) {
            const std::vector<int> px = nsTest::ReadPixel(at.first, at.second);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], road[c], 3) << at.first << "," << at.second;
        }
        m.ReleaseShadowAll();
    }
    clStencilShadow::setVolumeFactory(nullptr);
    target.unbind();
}

}  // namespace
