// The effect passes on screen (Mesa under Xvfb), each on a small scene, with
// the picture read back: the composites' colour control, tone curve and depth
// of field, the motion blur, the reduced-size buffer, the speed lines, the
// lens flare, bloom and the per-view targets of a stereoscopic monitor; and
// the uniforms and state the composite leaves (through the GL recorder).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "draw/DrawObject.h"
#include "draw/Monitor3D.h"
#include "glrecorder/GLRecorder.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/Bloom.h"
#include "race_draw/Blur.h"
#include "race_draw/Dashline.h"
#include "race_draw/EffectFrameBufferObject.h"
#include "race_draw/EffectGLFixture.h"
#include "race_draw/LensFlare.h"
#include "race_draw/ReductionBuffer.h"
#include "race_draw/ToneMapping.h"
#include "system/EnvironmentSource.h"

namespace {

using nsTest::clEffectGLTest;

// Four grey levels in the quarters of the picture.
void Greys() {
    clEffectGLTest::Rect(0, 0, 0.5f, 0.5f, 0, 64, 64, 64);
    clEffectGLTest::Rect(0.5f, 0, 1, 0.5f, 0, 128, 128, 128);
    // This quarter is green rather than grey, so a comparison of all three channels also notices
    // swapped channels.
    clEffectGLTest::Rect(0, 0.5f, 0.5f, 1, 0, 10, 200, 30);
    clEffectGLTest::Rect(0.5f, 0.5f, 1, 1, 0, 250, 250, 250);
}

// A location below zero means the linked program has no active uniform of that name, either
// because the name differs or because the shader does not use it.
TEST_F(clEffectGLTest, EveryProgramLinksWithEachUniformOfItsRow) {
    for (int id = 0; id < SHADER_MAX; ++id) {
        const clShaderObject* s = m_shaders->getShader(static_cast<emShaderID>(id));
        ASSERT_TRUE(s && s->isOpen()) << id;
        for (int slot = 0; slot < 10; ++slot) {
            const char* u = ShaderData[id].uniform[slot];
            // A null, empty or placeholder name such as "uni3" ends the row; the slots after it
            // are not looked at.
            if (!u || !*u || (std::string(u).rfind("uni", 0) == 0 && std::isdigit(u[3]))) break;
            EXPECT_GE(s->getLocation(slot), 0) << ShaderData[id].fragment << " " << u;
        }
    }
}

TEST_F(clEffectGLTest, PostEffectsOffCopyTheSceneExactly) {
    clEffectManager& h = Hub();
    // The colour control set next would turn grey 64 into about 128, so an exact copy shows that
    // it was bypassed.
    h.SetPostEffectEnable(false);
    h.SetColorControl(2.0f, 0.5f);  // not applied
    Ortho();
    Frame(Greys);
    // The reference is the scene target's own texture, so the test does not depend on how the
    // scene was rasterised. Only the colour channels are compared, not alpha.
    const std::vector<unsigned char> want = TexturePicture(h.GetSceneTarget()->getColorTexture(), W, H);
    const std::vector<unsigned char> got = Picture();
    for (int i = 0; i < W * H; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(got[i * 4 + c], want[i * 4 + c]) << i;
    EXPECT_EQ(h.GetLastCompositeIndex(), -1);  // no composite ran
}

TEST_F(clEffectGLTest, ColourControlAndTheToneCurve) {
    struct stCase {
        const char* name;
        float gamma, contrast, rate;  // rate < 1: tone mapping on at that rate
        int index;
        int in[2], out[2];  // grey in, grey out (tolerance 1)
    };
    // The gamma row follows out = 255 * (in / 255)^(1 / gamma): at gamma 2, 64 gives 127.7 and 250
    // gives 252.5. Contrast darkens 64 to 48 and leaves the middle grey 128 where it is.
    const stCase cases[] = {
        {"neutral", 1, 0, 1, 0, {64, 128}, {64, 128}},
        {"gamma 2", 2, 0, 1, 0, {64, 250}, {128, 252}},
        {"contrast", 1, 0.5f, 1, 0, {64, 128}, {48, 128}},
        {"tone at rate 0.5, tone 0.45", 1, 0, 0.5f, 2, {64, 128}, {89, 255}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hub for each case keeps one row's settings from leaking into the next.
        clEffectManager& h = Hub();
        h.SetColorControl(c.gamma, c.contrast);
        if (c.rate < 1) {
            h.SetToneMapParameter(true);
            h.GetToneMapping()->SetRate(c.rate);
        }
        Ortho();
        Frame(Greys);
        // The index is a sum of flags, as the tests here show: 1 for motion blur, 2 for tone
        // mapping, 4 for bloom and 8 for depth of field. Colour control alone gives 0.
        EXPECT_EQ(h.GetLastCompositeIndex(), c.index);
        const std::vector<unsigned char> px = Picture();
        const int x[2] = {64, 192};
        for (int k = 0; k < 2; ++k) {
            const int level = k == 0 ? c.in[0] : c.in[1];
            // The grey level chooses the quarter to sample: 64 is read at (64, 64), 128 at (192,
            // 64) and 250 at (192, 192).
            const int y = level == 250 ? 192 : 64;
            const int xx = level == 250 ? 192 : x[k];
            EXPECT_NEAR(At(px, xx, y), c.out[k], 1) << "grey " << level;
            // Blue is checked as well as red, so a curve applied to one channel alone fails.
            EXPECT_NEAR(At(px, xx, y, 2), c.out[k], 1) << "grey " << level;
        }
    }
    // Colour control switched off: the picture as it was, whatever Gamma says.
    clEffectManager& h = Hub();
    // Gamma 2 would lift 64 to 128, as in the table above, so reading 64 back proves the switch
    // works.
    h.SetColorControl(2.0f, 0.0f);
    h.SetUseColorControl(false);
    Ortho();
    Frame(Greys);
    EXPECT_NEAR(At(Picture(), 64, 64), 64, 1);
}

TEST_F(clEffectGLTest, DepthOfFieldSoftensTheFarBoardAndKeepsTheFocus) {
    clEffectManager& h = Hub();
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.Pattern = 1;
    n.DofRate1 = n.DofRate2 = 1.0f;
    n.DofStart1 = 0, n.DofEnd1 = 1, n.DofStart2 = 1, n.DofEnd2 = 1000,
    n.DofRestoreStart = n.DofRestoreEnd = 1000;
    h.SetNitroEffectParam(n, false);
    h.SetNitroDOFParameter(stDOFEffectParam{0.0f, 1.0f, 5.0f, 50.0f, 0.0f, 100.0f}, false);
    h.SetNitroFlag(true);
    // The boost's rate and weight are computed in Update, so both are asserted to have reached 1
    // before anything is drawn; a weaker blur would make the contrast limits below meaningless.
    for (int i = 0; i < 3; ++i) h.Update(-1, clVector3f(0, 0, 1));
    ASSERT_FLOAT_EQ(h.GetNitroDOFRate(), 1.0f);
    ASSERT_FLOAT_EQ(h.GetNitroDOFWeight(), 1.0f);
    // 1-pixel checkers: the near one at the focus, the far one beyond MaxFar.
    const unsigned checker = Texture(W, [](int x, int y) { return ((x + y) & 1) ? 255 : 0; });
    Perspective(1.0f, 1000.0f);
    // Half the picture's height at distance 1 for the fixture's 60 degree view. Scaling by each
    // board's distance makes the near one fill the left half and the far one the right half.
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    Frame([&] {
        // The checker has 256 texels across and each board shows half of them over 128 pixels, so
        // one texel covers one pixel and any softening lowers the contrast.
        SceneState(checker);
        Rect(-10 * t, -10 * t, 0, 10 * t, -10, 255, 255, 255, 0, 0, 0.5f, 1);
        Rect(0, -500 * t, 500 * t, 500 * t, -500, 255, 255, 255, 0.5f, 0, 1, 1);
    });
    EXPECT_EQ(h.GetLastCompositeIndex(), 8);
    const std::vector<unsigned char> px = Picture();
    // Spread between the darkest and brightest red in a 16 x 16 block from column x0 and row 120.
    // An untouched checker gives 255. Column 60 lies on the near board, column 180 on the far one.
    auto contrast = [&](int x0) {
        int lo = 255, hi = 0;
        for (int y = 120; y < 136; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                lo = std::min(lo, At(px, x, y)), hi = std::max(hi, At(px, x, y));
        return hi - lo;
    };
    EXPECT_GT(contrast(60), 200) << "the near board stays sharp";
    EXPECT_LT(contrast(180), 80) << "the far board loses most contrast";
}

TEST_F(clEffectGLTest, MotionBlurStreaksTheEdgesAndClearsWhenOff) {
    clEffectManager& h = Hub();
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.BlurRate = 1.0f;
    h.SetNitroEffectParam(n, false);
    // A bright bar in the ring outside the inner rectangle, on black.
    auto scene = [] { Rect(0.78f, 0, 0.82f, 1, 0, 255, 255, 255); };
    Ortho();
    // Hub() leaves the blur off, so this first frame is the unblurred reference.
    Frame(scene);
    const std::vector<unsigned char> plain = Picture();
    // The blur builds up over passes and runs on even frames only, so about half of these 30
    // frames add to the streak.
    for (int f = 0; f < 30; ++f) {
        h.SetBlurParameter(1.0f, 0.5f);
        h.Update(-1, clVector3f(0, 0, 1));
        Ortho();
        Frame(scene);
    }
    EXPECT_EQ(h.GetLastCompositeIndex(), 1);
    const std::vector<unsigned char> blurred = Picture();
    EXPECT_EQ(At(blurred, 128, 128), At(plain, 128, 128));  // inside the inner rectangle
    int streaked = 0;
    // The bar covers roughly columns 200 to 209, so columns 215 to 255 lie beyond it and are black
    // in the plain picture. A column counts when it is brighter by more than 4.
    for (int x = 215; x < 256; ++x) streaked += At(blurred, x, 128) > At(plain, x, 128) + 4;
    EXPECT_GT(streaked, 10) << "the bar is dragged towards the edge";
    // Off: the next composite clears both buffers.
    h.SetBlurParameter(0, 0.5f);
    h.Update(-1, clVector3f(0, 0, 1));
    Ortho();
    Frame(scene);
    h.Update(-1, clVector3f(0, 0, 1));
    const clFrameBufferObject* t = h.GetBlur()->GetTargets().GetMain();
    ASSERT_TRUE(t);
    // The target holds two colour textures, and both must be zero in every byte, alpha included; a
    // remainder in either would show up as a ghost when the blur is next switched on.
    for (int b = 0; b < 2; ++b) {
        const std::vector<unsigned char> px =
            TexturePicture(t->getColorTexture(b), t->getWidth(), t->getHeight());
        EXPECT_EQ(*std::max_element(px.begin(), px.end()), 0) << "buffer " << b;
    }
    EXPECT_FALSE(h.GetBlur()->IsClearRequest());
}

TEST_F(clEffectGLTest, TheTrailAfterABoostFadesInSixtySixPassesAndClearsOnce) {
    clEffectManager& h = Hub();
    // Drives the blur object directly instead of through the hub, so every call is a pass and the
    // even-frame rule does not halve the count.
    clBlur& b = *h.GetBlur();
    b.SetNitroBlur(1.0f);
    b.Finish(true);
    int passes = 0;
    // The limit of 100 ends the loop if the trail does not fade, so the test fails instead of
    // hanging.
    while (!b.IsOff() && passes < 100) {
        b.Draw(static_cast<int>(h.GetSceneTarget()->getColorTexture()), 0);
        ++passes;
    }
    EXPECT_EQ(passes, 66);
    EXPECT_TRUE(b.IsClearRequest());
    // Recording begins after the trail has faded, so the count holds just the clears of these two
    // draws: one for each of the two buffers from the first, none from the second.
    nsGLRecorder::Start();
    b.Draw(0, 0);
    b.Update();
    b.Draw(0, 0);  // nothing more to clear
    nsGLRecorder::Stop();
    EXPECT_EQ(nsGLRecorder::Count("glClear"), 2);  // both buffers, once
    EXPECT_FALSE(b.IsClearRequest());
}

TEST_F(clEffectGLTest, TheReducedBufferBlendsSoftensAndTintsBySmoke) {
    const unsigned white = Texture(4, [](int, int) { return 255; });
    for (const float rate : {1.0f, 0.5f}) {
        SCOPED_TRACE(rate);
        clEffectManager& h = Hub();
        // With the composite bypassed the scene reaches the window unchanged, which allows the
        // exact checks for 64 and 250 below.
        h.SetPostEffectEnable(false);
        Ortho();
        h.BeginScene();
        SceneState();
        Greys();
        clReductionBuffer& r = *h.GetReductionBuffer();
        // The reduced buffer is used after the scene has been drawn and before EndScene: Bind,
        // draw the smoke, Unbind, then Flip to lay it over the scene target.
        r.Bind(*h.GetSceneTarget(), rate);
        // A smoke quad drawn through the tint program the buffer left bound.
        stTextureState t = m_rs->GetTextureState();
        t[0].enable = true, t[0].bind_type = GL_TEXTURE_2D, t[0].bind_id = static_cast<int>(white);
        t[0].tex_env = GL_MODULATE;
        m_rs->SetTextureState(t);
        m_rs->Setup();
        m_ms->SetRenderMatrix();
        // Covers about pixels 77 to 115 both ways, inside the quarter of grey 64, with its centre
        // at (96, 96).
        Rect(0.3f, 0.3f, 0.45f, 0.45f, 0, 255, 255, 255);
        r.Unbind();
        r.Flip();
        h.EndScene();
        glViewport(0, 0, W, H);
        h.DrawFrameBuffer();
        glFinish();
        const std::vector<unsigned char> px = Picture();
        const int inside = At(px, 96, 96);
        EXPECT_EQ(At(px, 32, 32), 64) << "alpha 0 shows the scene";
        EXPECT_EQ(At(px, 200, 200), 250);
        // At rate 1 the white smoke hides the scene; at rate 0.5 the result lies between the
        // scene's 64 and 255.
        EXPECT_NEAR(inside, rate == 1.0f ? 255 : 166, 6);
        // Row 0.45 * 256 = 115 is the quad's upper edge. A hard edge would read either the scene's
        // 64 or the full smoke value, so a value well between the two shows the softening.
        const int edge = At(px, 96, static_cast<int>(0.45f * H));
        EXPECT_GT(edge, 64 + 10);
        EXPECT_LT(edge, inside - 10) << "the edge is softened";
        // The models' environment map while the hub lives.
        EXPECT_EQ(clEnvironmentSource::get(), &h);
        EXPECT_EQ(h.getEnvironmentTexture(), r.GetBuffer()->getColorTexture());
    }
    // Through the hub with no smoke in the pools: the scene copy for the
    // environment map is made, the blur and overlay are left out.
    clEffectManager& h = Hub();
    Ortho();
    nsGLRecorder::Start();
    Frame(Greys);
    nsGLRecorder::Stop();
    // Counting by program tells the passes apart: the copy runs once in the frame although no
    // smoke was drawn, while the Gauss pass does not run.
    EXPECT_EQ(nsGLRecorder::Count("glUseProgram", m_shaders->getShader(SHADER_REDUCTION_COPY)->getProgram()),
              1);
    EXPECT_EQ(nsGLRecorder::Count("glUseProgram", m_shaders->getShader(SHADER_REDUCTION_GAUSS)->getProgram()),
              0);
    EXPECT_EQ(At(Picture(), 32, 32), 64);
    (void)h;
    // The hub takes itself off as the environment source when it is destroyed, so models are not
    // left with a pointer to a dead hub.
    m_hub.reset();
    EXPECT_EQ(clEnvironmentSource::get(), nullptr);
}

int MaxRGB(const std::vector<unsigned char>& px) {
    int m = 0;
    // Alpha is skipped because the pictures are cleared to alpha 1, which would make the result
    // 255 even for a black picture.
    for (size_t i = 0; i < px.size(); i += 4) m = std::max({m, int(px[i]), int(px[i + 1]), int(px[i + 2])});
    return m;
}

TEST_F(clEffectGLTest, SpeedLinesMirrorFrameByFrame) {
    clDashline d;
    {
        // Objects alive together share one texture slot and count their references. When this one
        // ends the count drops by one and the texture must survive for d.
        clDashline other;
        EXPECT_EQ(other.GetTextureSlot(), d.GetTextureSlot());
        EXPECT_EQ(qv_control_texture[d.GetTextureSlot()].refCount, 2);
    }
    ASSERT_GT(clQVTEXCTRL::getTexture(d.GetTextureSlot()), 0);  // the other's end kept it
    d.SetRate(0.5f);
    std::vector<std::vector<unsigned char>> frames;
    for (int f = 0; f < 3; ++f) {
        d.Update();
        // These draws go straight to the window without a hub, so the test clears the picture
        // itself before each one.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        d.Draw();
        glFinish();
        frames.push_back(Picture());
    }
    EXPECT_EQ(d.GetFrameCounter(), 3);
    EXPECT_GT(MaxRGB(frames[0]), 64);
    // White at opacity 0.5 over black is 127.5, so 128 with one step for rounding is the upper
    // limit.
    EXPECT_LE(MaxRGB(frames[0]), 128 + 1);  // at opacity 0.5
    EXPECT_EQ(At(frames[0], 128, 128), 0);  // clear in the middle
    EXPECT_NE(frames[0], frames[1]) << "u mirrored";
    // The mirroring changes on every second count: the first update leaves the picture plain, and
    // the next two both mirror u.
    EXPECT_EQ(frames[1], frames[2]);
    d.SetRate(0);
    glClear(GL_COLOR_BUFFER_BIT);
    d.Update();
    d.Draw();
    EXPECT_EQ(MaxRGB(Picture()), 0);
}

TEST_F(clEffectGLTest, TheSpeedLinesCycleAndNeverDrawAWhiteVeil) {
    {
        // Kept in its own block so that its reference to the texture is gone before the file is
        // removed below; a later object would otherwise share the loaded picture.
        clDashline d;
        d.SetRate(1.0f);
        // For counter values 1 to 7 the entry is the counter halved and rounded down. After the
        // eighth update the counter is back at 1, which is the plain picture again.
        const int expect[8] = {0, 1, 1, 2, 2, 3, 3, 0};  // plain, u, v, both
        for (int f = 0; f < 8; ++f) {
            d.Update();
            const clMatrix44f& m = d.GetTextureMatrix();
            // Elements 0 and 5 are the u and v scales of the matrix, so a negative one means
            // mirrored: 1 for u, 2 for v and 3 for both.
            EXPECT_EQ((m[0] < 0) + 2 * (m[5] < 0), expect[f]) << f;
        }
        EXPECT_EQ(d.GetFrameCounter(), 1);
    }
    // Without its picture the slot holds the white placeholder: nothing is drawn.
    ASSERT_EQ(std::remove(clDashline::TEXTURE_PATH), 0);
    clDashline none;
    none.SetRate(1.0f);
    none.Update();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    none.Draw();
    EXPECT_EQ(MaxRGB(Picture()), 0);
}

// The sun straight ahead and up, over a black sky.
clVector3f SunUp() { return clVector3f(0.0f, 0.25f, -1.0f); }

TEST_F(clEffectGLTest, TheLensFlareFollowsTheSunAndHidesBehindABox) {
    clEffectManager& h = Hub();
    h.m_lens_flare_enable = true;
    // The direction (0, 0.25, -1) projects to 0.25 / 0.577 = 0.433 above the centre, which is
    // about row 183 from the bottom or 72 from the top.
    h.SetSunVector(SunUp());
    nsGLRecorder::Start();
    // The flare depends on an occlusion query whose result is read once it is available, so it is
    // given a few frames before the picture is judged.
    for (int f = 0; f < 3; ++f) {
        Perspective(1.0f, 200000.0f);
        Frame([] {});
    }
    const std::vector<unsigned char> seen = Picture();
    EXPECT_TRUE(h.GetLensFlare()->m_placed);
    // Bright along the vertical line from the sun (y 72 from the top) to the centre.
    EXPECT_GT(At(seen, 128, H - 1 - 72), 20);
    // Columns 99 and 156 lie 28.5 pixels either side of 127.5, the middle of the 256 columns.
    EXPECT_NEAR(At(seen, 99, 150), At(seen, 156, 150), 3) << "symmetric about the line";
    // A box over the sun point: hidden within three frames.
    int hiddenAfter = -1;
    for (int f = 0; f < 6 && hiddenAfter < 0; ++f) {
        Perspective(1.0f, 200000.0f);
        // At depth 10 the ray to the sun passes through x 0, y 2.5, which is inside this box. The
        // box starts above the horizon, so it leaves the lower half of the picture free.
        Frame([] { Rect(-2, 0.5f, 2, 4, -10, 0, 0, 255); });
        const std::vector<unsigned char> px = Picture();
        // Both sample points are in the lower half, outside the box, so light there can only come
        // from the flare.
        if (At(px, 20, 20) == 0 && At(px, 128, 20, 0) == 0) hiddenAfter = f + 1;
    }
    nsGLRecorder::Stop();
    EXPECT_GE(hiddenAfter, 1);
    EXPECT_LE(hiddenAfter, 3);
    // Every result read follows an answer that it is available.
    bool available = false;
    int reads = 0;
    for (const nsGLRecorder::stCall& c : nsGLRecorder::Calls()) {
        // Argument 1 is what was asked and argument 2 the recorded answer. The flag is dropped
        // after each read, so every result needs its own answer of available before it.
        if (c.name != "glGetQueryObjectuivARB") continue;
        if (c.args[1] == GL_QUERY_RESULT_AVAILABLE_ARB) available = c.args[2] != 0;
        if (c.args[1] == GL_QUERY_RESULT_ARB) {
            EXPECT_TRUE(available);
            available = false;
            ++reads;
        }
    }
    EXPECT_GT(reads, 0);
    // Every query begun but the last must have been read, hence the allowance of one.
    EXPECT_LE(nsGLRecorder::Count("glBeginQueryARB"), reads + 1);  // at most one query in flight
}

TEST_F(clEffectGLTest, TheFlareWindowAndNoQueryBits) {
    clEffectManager& h = Hub();
    h.m_lens_flare_enable = true;
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const struct {
        float x;  // where the sun projects, in render pixels
        bool placed;
    } cases[] = {{5, false}, {15, true}, {W + 5.0f, true}, {W + 12.0f, false}};
    for (const auto& c : cases) {
        // Turns a pixel column back into a direction: column 15 gives (15 / 128 - 1) * 0.577 =
        // -0.51, which projects to column 15 again. The cases put the left limit between 5 and 15
        // and the right one between 261 and 268, a little past the window's edge.
        h.SetSunVector(clVector3f((c.x / (W / 2.0f) - 1.0f) * t, 0, -1));
        Perspective(1.0f, 200000.0f);
        Frame([] {});
        EXPECT_EQ(h.GetLensFlare()->m_placed, c.placed) << c.x;
    }
    // Without a query object (no counter bits) the flare shows whatever hides the sun.
    clLensFlare& f = *h.GetLensFlare();
    // The GL object is deleted before the record is overwritten, since its name would be lost
    // afterwards.
    if (f.m_query->name) glDeleteQueriesARB(1, &f.m_query->name);
    *f.m_query = clOcclusionQuery{};
    h.SetSunVector(SunUp());
    for (int k = 0; k < 3; ++k) {
        Perspective(1.0f, 200000.0f);
        // The same box hides the flare in the test before; here, with no query to report it, the
        // flare stays visible.
        Frame([] { Rect(-2, 0.5f, 2, 4, -10, 0, 0, 255); });
    }
    EXPECT_TRUE(f.m_visible);
    // Pixel (20, 20) is outside the box, so its light comes from the flare.
    EXPECT_GT(At(Picture(), 20, 20), 0);
    // Disabled: neither the query nor the sprites.
    h.m_lens_flare_enable = false;
    nsGLRecorder::Start();
    Perspective(1.0f, 200000.0f);
    Frame([] {});
    nsGLRecorder::Stop();
    EXPECT_EQ(nsGLRecorder::Count("glBeginQueryARB"), 0);
    EXPECT_FALSE(f.m_placed);
}

// A closed box about the origin: the sky dome of the bloom's course.
std::string SkyBox(float r) {
    nsMkdata::stModelDesc d;
    nsMkdata::stMaterialDesc m;
    m.lighting = false;
    // The camera stands inside the box and sees the inner sides, so culling is off and the faces
    // need no common winding.
    m.cull = false;
    d.materials = {m};
    nsMkdata::stNodeDesc node;
    node.name = "sky";
    node.named = true;
    nsMkdata::stMeshDesc mesh;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the signs of x, y and z: corner 5, binary 101, is (+r, -r,
        // +r).
        mesh.positions.insert(mesh.positions.end(), {i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r});
        mesh.normals.insert(mesh.normals.end(), {0, 1, 0});
    }
    const uint16_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Each face lists its corners in order round the edge, so two triangles cover it: 0, 1, 3, 2
    // becomes 0-1-3 and 0-3-2.
    for (const auto& f : faces) mesh.indices.insert(mesh.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    // A corner is r * 1.73 from the centre, so 1.8 encloses the box: 900 against 866 for r = 500.
    mesh.boundRadius = r * 1.8f;
    node.meshes = {mesh};
    node.boundRadius = r * 1.8f;
    d.nodes = {node};
    d.roots = {0};
    return nsMkdata::WriteModelContainer(d);
}

TEST_F(clEffectGLTest, BloomBrightensTheSunSideOfAnOccluderOnly) {
    std::string error;
    // The dome must be on disk before the hub is made, because the constructor looks for it;
    // HasSky() is checked straight after.
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/model/stage/chicago/chi_sky.bin", SkyBox(500), error));
    clEffectManager& h = Hub(GAME_COURSE_CHICAGO);
    ASSERT_TRUE(h.GetBloom()->HasSky());
    h.SetSunVector(clVector3f(0, 0, -1));
    // At depth 5 the view reaches 2.9 to each side, so this covers the left half and its edge
    // passes through the sun at the centre.
    auto scene = [] { Rect(-20, -20, 0, 20, -5, 80, 80, 80); };  // the left half
    auto frames = [&](bool bloom) {
        h.m_bloom_enable = bloom;
        h.SetBloomParameter(bloom, 3, 3, 0.0f, 1.0f, 32.0f, 1.0f, clVector3f(1, 1, 1));
        // Bloom runs on every second frame, so three frames include at least one pass for it.
        for (int f = 0; f < 3; ++f) {
            h.Update(-1, clVector3f(0, 0, 1));
            Perspective(1.0f, 1000.0f);
            Frame(scene);
        }
        return Picture();
    };
    // The same hub and scene without bloom give the reference, so the comparisons below measure
    // the glow alone.
    const std::vector<unsigned char> off = frames(false);
    const std::vector<unsigned char> on = frames(true);
    EXPECT_EQ(h.GetLastCompositeIndex(), 4);
    // Column 122 is six pixels inside the occluder, where light can only have spread from the sky
    // beside it.
    EXPECT_GT(At(on, 122, 128), At(off, 122, 128) + 6) << "the sun-side edge glows";
    EXPECT_GT(At(on, 134, 128), 40) << "the sky around the sun";
    // Points far from the sun, on the occluder and on the sky, may differ by 2 at most, so the
    // glow has to stay local.
    for (const auto& p : {std::pair<int, int>{10, 128}, {40, 40}, {250, 250}, {250, 5}})
        EXPECT_LE(std::abs(At(on, p.first, p.second) - At(off, p.first, p.second)), 2)
            << p.first << "," << p.second;
}

TEST_F(clEffectGLTest, StereoViewsKeepTheirOwnBlurAndBloomTargets) {
    clMonitor3D monitor;
    monitor.set3D(true);
    monitor.SetUseSetting(true);
    // Must come before Hub(): the number of views is fixed when the hub creates its targets, as
    // the counts below show.
    SetGraphicsMonitor3D(&monitor);
    clEffectManager& h = Hub();
    ASSERT_EQ(h.GetBlur()->GetTargets().GetViewCount(), 2);
    ASSERT_EQ(h.GetBloom()->GetResult().GetViewCount(), 2);
    EXPECT_EQ(h.GetSceneSet()->GetViewCount(), 1);
    EXPECT_EQ(h.GetSceneTarget(), h.GetSceneSet()->GetView(0));  // the shared rule
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.BlurRate = 1.0f;
    h.SetNitroEffectParam(n, false);
    // Brightest colour value in either of a view's two blur buffers; 0 means that nothing has been
    // drawn for that view.
    auto lit = [&](int view) {
        const clFrameBufferObject* t = h.GetBlur()->GetTargets().GetView(view);
        int m = 0;
        for (int b = 0; b < 2; ++b)
            m = std::max(m, MaxRGB(TexturePicture(t->getColorTexture(b), t->getWidth(), t->getHeight())));
        return m;
    };
    for (int view = 0; view < 2; ++view) {
        monitor.setActiveScreenNo(view);
        h.SetBlurParameter(1.0f, 0.5f);
        h.Update(-1, clVector3f(0, 0, 1));
        // An odd counter after the first update gets a second one, so the frame drawn next
        // includes a blur pass.
        if (h.GetFrameCounter() & 1) h.Update(-1, clVector3f(0, 0, 1));  // the blur runs on even frames
        Ortho();
        Frame([] { Rect(0, 0, 1, 1, 0, 200, 200, 200); });
        EXPECT_GT(lit(view), 0) << view;
        if (view == 0) {
            // Only the first view has been drawn so far, so any light in the second would mean
            // that they share a target.
            EXPECT_EQ(lit(1), 0);
        }
    }
    // A view number beyond the two that exist falls back to the main target.
    EXPECT_EQ(h.GetBlur()->GetTargets().GetPerView(5), h.GetBlur()->GetTargets().GetMain());
    // The monitor is a local of this test, so the global pointer is cleared and the hub destroyed
    // before it goes out of scope.
    SetGraphicsMonitor3D(nullptr);
    m_hub.reset();
}

// The composite's uniform calls per frame, by name, while its program is current.
std::vector<std::string> CompositeUniforms(const clShaderObject& s) {
    // Names keep the order and number of the calls, so a uniform sent twice or in another order
    // changes the list.
    std::vector<std::string> out;
    unsigned current = 0;
    const char* names[3] = {"color_control", "luminance", "dof_param"};
    const int locations[3] = {glGetUniformLocation(s.getProgram(), "color_control"),
                              glGetUniformLocation(s.getProgram(), "luminance"),
                              glGetUniformLocation(s.getProgram(), "dof_param")};
    for (const nsGLRecorder::stCall& c : nsGLRecorder::Calls()) {
        // Replays the program switches, because a uniform call applies to the program current at
        // that moment and equal location numbers in other programs mean other uniforms.
        if (c.name == "glUseProgram") current = static_cast<unsigned>(c.args[0]);
        if (current != s.getProgram() || c.name.rfind("glUniform", 0) != 0) continue;
        for (int k = 0; k < 3; ++k)
            if (locations[k] >= 0 && c.args[0] == locations[k]) out.push_back(names[k]);
    }
    return out;
}

TEST_F(clEffectGLTest, UniformsAreSentOnlyWhenTheyChange) {
    clEffectManager& h = Hub();
    h.m_nitro_dof = true;
    h.SetToneMapParameter(true);
    h.GetToneMapping()->SetRate(0.5f);
    const clShaderObject& tone = *m_shaders->getShader(SHADER_COLOR_TONE_DOF_NB);
    const clShaderObject& dof = *m_shaders->getShader(SHADER_COLOR_DOF_NB);
    using tdList = std::vector<std::string>;
    auto frame = [&] {
        nsGLRecorder::Start();
        Ortho();
        Frame(Greys);
        nsGLRecorder::Stop();
    };
    // The first frame sends all three. Index 10 is tone mapping plus depth of field, 2 + 8.
    frame();
    EXPECT_EQ(h.GetLastCompositeIndex(), 10);
    EXPECT_EQ(CompositeUniforms(tone), (tdList{"luminance", "color_control", "dof_param"}));
    frame();
    // With nothing changed, only the depth of field's values go out again; they are sent every
    // frame.
    EXPECT_EQ(CompositeUniforms(tone), (tdList{"dof_param"}));
    h.GetToneMapping()->SetRate(0.6f);
    frame();
    EXPECT_EQ(CompositeUniforms(tone), (tdList{"luminance", "dof_param"}));
    h.SetToneMapParameter(false);
    frame();
    EXPECT_EQ(h.GetLastCompositeIndex(), 8);
    // The other program is now in use, so it gets its own colour control; having no tone curve, it
    // gets no luminance.
    EXPECT_EQ(CompositeUniforms(dof), (tdList{"color_control", "dof_param"}));
    h.SetToneMapParameter(true);
    frame();
    // Returning to the tone program sends everything again although no value differs from its last
    // frame: a change of program alone makes the values stale.
    EXPECT_EQ(CompositeUniforms(tone), (tdList{"luminance", "color_control", "dof_param"}));
}

TEST_F(clEffectGLTest, TheCompositeLeavesNoProgramStateOrMatrixChanged) {
    clEffectManager& h = Hub();
    h.m_nitro_dof = true;
    h.m_bloom_enable = true;
    h.SetToneMapParameter(true);
    h.GetToneMapping()->SetRate(0.5f);
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.BlurRate = 1.0f;
    h.SetNitroEffectParam(n, false);
    h.SetBlurParameter(1.0f, 0.5f);
    h.m_lens_flare_enable = true;
    // Two updates cover an odd and an even counter, the frames on which bloom and blur take their
    // turns.
    for (int f = 0; f < 2; ++f) {
        h.Update(-1, clVector3f(0, 0, 1));
        Perspective();
        // The steps of Frame() are written out here so that the state can be copied between
        // EndScene and the composite.
        h.BeginScene();
        SceneState();
        Greys();
        h.DrawParticle();
        h.EndScene();
        const stRenderState before = m_rs->GetRenderState();
        const int depth = m_rs->GetPushDepth();
        clMatrix44f m[4];
        for (int k = 0; k < 4; ++k) m[k] = *m_ms->GetMatrix(k);
        h.DrawFrameBuffer();
        // All four flags are on: 1 + 2 + 4 + 8.
        EXPECT_EQ(h.GetLastCompositeIndex(), 15);
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(program, 0);
        EXPECT_EQ(m_rs->GetPushDepth(), depth);
        // Compares the whole state block byte by byte, so a change to any field counts, even one
        // with no visible effect in this scene.
        EXPECT_EQ(std::memcmp(&before, &m_rs->GetRenderState(), sizeof before), 0);
        for (int k = 0; k < 4; ++k)
            for (int e = 0; e < 16; ++e) EXPECT_EQ((*m_ms->GetMatrix(k))[e], m[k][e]) << k;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(clEffectGLTest, BlurAndBloomTakeTurnsOnAlternateFrames) {
    std::string error;
    // The glow pass needs a dome to draw; without this file it would be left out and the odd
    // frames would show nothing.
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/model/stage/chicago/chi_sky.bin", SkyBox(500), error));
    clEffectManager& h = Hub(GAME_COURSE_CHICAGO);
    h.m_bloom_enable = true;
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.BlurRate = 1.0f;
    h.SetNitroEffectParam(n, false);
    EXPECT_EQ(h.GetBlur()->GetTargets().GetMain()->getWidth(), 320);  // half the build-time screen
    EXPECT_EQ(h.GetBlur()->GetTargets().GetMain()->getHeight(), 240);
    const unsigned blur = m_shaders->getShader(SHADER_BLUR)->getProgram();
    const unsigned glow = m_shaders->getShader(SHADER_BLOOM_SKYDOOM)->getProgram();
    for (int f = 0; f < 4; ++f) {
        h.SetBlurParameter(1.0f, 0.5f);
        h.Update(-1, clVector3f(0, 0, 1));
        Perspective();
        nsGLRecorder::Start();
        Frame([] {});
        nsGLRecorder::Stop();
        // The counter is read after the frame with no update in between, so it has the value the
        // passes saw: even means blur only, odd means bloom only.
        const bool even = (h.GetFrameCounter() & 1) == 0;
        EXPECT_EQ(nsGLRecorder::Count("glUseProgram", blur) > 0, even) << f;
        EXPECT_EQ(nsGLRecorder::Count("glUseProgram", glow) > 0, !even) << f;
    }
}

TEST_F(clEffectGLTest, MissingSkyDomeAndDepthModelLeaveTheirPassesOut) {
    // Removes the depth model that SetUp generated, from the temporary directory and before the
    // hub is made, so that its constructor finds neither file.
    ASSERT_EQ(std::remove(clEffectManager::NY_DEPTH_PATH), 0);
    clEffectManager& h = Hub(GAME_COURSE_NEW_YORK);  // neither file here
    EXPECT_FALSE(h.GetBloom()->HasSky());
    EXPECT_FALSE(h.GetOtherDepth());
    h.m_bloom_enable = true;
    h.SetUseColorControl(false);  // New York's settings would change the greys
    // Bloom is enabled and requested at full strength, so the unchanged grey below comes from the
    // missing dome and not from a switch left off.
    h.SetBloomParameter(true, 3, 3, 1, 1, 1, 1, clVector3f(1, 1, 1));
    for (int f = 0; f < 2; ++f) {
        h.Update(-1, clVector3f(0, 0, 1));
        Ortho();
        Frame(Greys);
    }
    EXPECT_NEAR(At(Picture(), 64, 64), 64, 2) << "no glow without a dome";
    // With the generated model the depth pass has its boxes.
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/effect", ".", error)) << error;
    // This destroys the hub that h refers to, so from here on only m_hub may be used.
    Hub(GAME_COURSE_NEW_YORK);
    ASSERT_TRUE(m_hub->GetOtherDepth());
    EXPECT_TRUE(m_hub->GetOtherDepth()->object->root);
}

}  // namespace
