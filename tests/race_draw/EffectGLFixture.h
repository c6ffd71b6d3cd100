// A GL bed for the effect pipeline: a 256 x 256 window that is also the
// render size, the render targets, the shader table with the generated
// programs, the texture table, and helpers that draw small scenes into the
// hub's scene target and read the picture back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/EffectManager.h"
#include "support/TestSupport.h"
#include "system/ProgramEntry.h"

namespace nsTest {

// SetUp builds the GL objects in dependency order and TearDown releases them in reverse. A test
// first calls Hub(), then Ortho() or Perspective(), then Frame(), and reads the result with
// Picture().
class clEffectGLTest : public ::testing::Test {
protected:
    static constexpr int W = 256, H = 256;

    clEffectGLTest() : m_gl(W, H) {}

    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        std::string error;
        for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu",
                              "model/effect", "csv/effect"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        // From here relative paths resolve inside the temporary directory, so the generated files
        // are found there and a test can add or remove files without touching the real tree.
        m_cwd = std::make_unique<clScopedCwd>(m_dir.path());
        // The target table and the four screen sizes are globals shared by the whole process, so
        // they are copied before this fixture changes them and put back in TearDown for the next
        // test.
        std::copy(FBOParam, FBOParam + FBO_MAX, m_table);
        m_sizes[0] = SCREEN_W, m_sizes[1] = SCREEN_H, m_sizes[2] = SCREEN_RENDER_W,
        m_sizes[3] = SCREEN_RENDER_H;
        SCREEN_W = SCREEN_RENDER_W = W;
        SCREEN_H = SCREEN_RENDER_H = H;
        ApplyFrameBufferObjectOverrides(W, H, W, H, false, 0);
        m_config = std::make_unique<clConfig>();
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        ASSERT_EQ(qvCreateTextureControler(), 1);
        m_dm = std::make_unique<clDrawManager>();
        m_targets = std::make_unique<clFrameBufferObjectManager>();
        m_shaders = std::make_unique<clShaderManager>();
        nsEffectHooks::Install();
        // Set last: TearDown returns at once unless the whole setup succeeded, so a skipped or
        // failed setup is not torn down through half-built objects.
        m_ready = true;
    }
    void TearDown() override {
        if (!m_ready) return;
        // The hub goes first, while the managers it draws with still exist.
        m_hub.reset();
        for (unsigned t : m_textures) glDeleteTextures(1, &t);
        m_shaders.reset();
        m_targets.reset();
        m_dm.reset();
        qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        std::copy(m_table, m_table + FBO_MAX, FBOParam);
        SCREEN_W = m_sizes[0], SCREEN_H = m_sizes[1], SCREEN_RENDER_W = m_sizes[2],
        SCREEN_RENDER_H = m_sizes[3];
        // The working directory is left before m_dir, which lives until the fixture itself is
        // destroyed.
        m_cwd.reset();
    }

    // A hub with every composite flag off unless a test switches it on.
    clEffectManager& Hub(enGameCourseId course = GAME_COURSE_NONE) {
        // The old hub is destroyed before the new one is built. A single reset with the new
        // pointer would run the new constructor first and the old destructor after it, with both
        // hubs alive in between.
        m_hub.reset();
        m_hub.reset(new clEffectManager(course));
        m_hub->m_nitro_dof = false;
        m_hub->m_bloom_enable = false;
        m_hub->SetToneMapParameter(false);
        m_hub->SetBlurParameter(0, 1);
        m_hub->m_lens_flare_enable = false;
        return *m_hub;
    }

    // The camera for the next frame: a unit-square orthographic view, or a
    // perspective one looking down -z from the origin.
    void Ortho() {
        // The unit square fills the 256-pixel window, so scene x 0.5 falls on pixel column 128.
        clMatrix44f p;
        CreateOrthoMatrix(&p, 0, 1, 0, 1, -1, 1);
        m_ms->LoadMatrix(MATRIX_PROJECTION, p);
        m_ms->LoadIdentity(MATRIX_VIEW);
        m_ms->LoadIdentity(MATRIX_MODEL);
        m_ms->SetRenderMatrix();
    }
    // With a 60 degree view and aspect 1, half the picture's width at distance d is d * tan(30
    // degrees), about 0.577 d. The clip distances also go to the hub if there is one, so call this
    // after Hub().
    void Perspective(float nearClip = 1.0f, float farClip = 1000.0f) {
        clMatrix44f p;
        CreatePerspectiveMatrix(&p, 60.0f, 1.0f, nearClip, farClip);
        m_ms->LoadMatrix(MATRIX_PROJECTION, p);
        m_ms->LoadIdentity(MATRIX_VIEW);
        m_ms->LoadIdentity(MATRIX_MODEL);
        m_ms->SetRenderMatrix();
        if (m_hub) m_hub->m_near_clip = nearClip, m_hub->m_far_clip = farClip;
    }

    // Plain drawing state for the scenes: depth tested, untextured, unlit.
    void SceneState(unsigned texture = 0) {
        // Each state block starts from the current one and changes just the fields that matter
        // here; nothing is applied until the four Set calls and Setup() at the end.
        stWriteState w = m_rs->GetWriteState();
        w.b.is_depth_test = w.b.is_depth_mask = 1;
        w.b.is_cull = 0;
        w.b.is_alpha_test = 0;
        w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 1;
        w.depth_func = GL_LEQUAL;
        stColorState c = m_rs->GetColorState();
        c.b.is_color_blend = 0;
        c.b.is_color_material = 0;
        stTextureState t = m_rs->GetTextureState();
        for (int u = 0; u < stTextureState::UNIT_COUNT; ++u)
            t[u].enable = false, t[u].b.is_gen_s = t[u].b.is_gen_t = 0;
        t[0].enable = texture != 0;
        t[0].bind_type = GL_TEXTURE_2D;
        t[0].bind_id = static_cast<int>(texture);
        // GL_REPLACE takes the texel as it is, so the colour given to Rect has no effect while a
        // texture is bound.
        t[0].tex_env = GL_REPLACE;
        stLightState l = m_rs->GetLightState();
        l.b.is_lighting = 0;
        m_rs->SetWriteState(w);
        m_rs->SetColorState(c);
        m_rs->SetTextureState(t);
        m_rs->SetLightState(l);
        m_rs->Setup();
    }

public:
    // A rectangle at depth z (eye space) in bytes 0..255.
    static void Rect(float x0, float y0, float x1, float y1, float z, int r, int g, int b, float u0 = 0,
                     float v0 = 0, float u1 = 1, float v1 = 1) {
        // Opaque in the current state and matrices; the default texture coordinates stretch the
        // whole texture over the rectangle.
        glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b), 255);
        glBegin(GL_QUADS);
        glTexCoord2f(u0, v0), glVertex3f(x0, y0, z);
        glTexCoord2f(u1, v0), glVertex3f(x1, y0, z);
        glTexCoord2f(u1, v1), glVertex3f(x1, y1, z);
        glTexCoord2f(u0, v1), glVertex3f(x0, y1, z);
        glEnd();
    }

protected:
    // A texture of n x n texels from fn, nearest filtering.
    unsigned Texture(int n, const std::function<unsigned char(int x, int y)>& fn) {
        std::vector<unsigned char> px(static_cast<size_t>(n * n * 4));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // One value fills red, green and blue, with alpha 255. Row y = 0 is uploaded first
                // and so lies at v = 0, the bottom.
                const unsigned char v = fn(x, y);
                for (int c = 0; c < 3; ++c) px[static_cast<size_t>((y * n + x) * 4 + c)] = v;
                px[static_cast<size_t>((y * n + x) * 4 + 3)] = 255;
            }
        unsigned t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // Remembered so that TearDown can delete it while the context is still alive.
        m_textures.push_back(t);
        return t;
    }

    // One frame through the hub: scene() draws the world into the scene target.
    void Frame(const std::function<void()>& scene) {
        // Needs a hub from Hub() and a camera already loaded; the hub pointer is not checked.
        clEffectManager& h = *m_hub;
        h.BeginScene();
        // Gives every scene the same untextured, depth-tested start; a scene that wants a texture
        // calls SceneState again itself.
        SceneState();
        scene();
        h.DrawParticle();
        h.EndScene();
        // The composite goes to the window, so the viewport is set to the window's size after the
        // scene pass.
        glViewport(0, 0, W, H);
        h.DrawFrameBuffer();
        glFinish();
    }

    // The window's picture, RGBA rows from the bottom.
    std::vector<unsigned char> Picture() const {
        std::vector<unsigned char> px(static_cast<size_t>(W * H * 4));
        // Rows are packed without padding, which the index arithmetic of At relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // A texture's picture.
    static std::vector<unsigned char> TexturePicture(unsigned texture, int w, int h) {
        std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return px;
    }
    // Channel c of a pixel, counted from the bottom left: (128, 64) red is byte (64 * 256 + 128) *
    // 4 = 66048. The row length is W, so it suits window pictures and not textures of another
    // width.
    static int At(const std::vector<unsigned char>& px, int x, int y, int c = 0) {
        return px[static_cast<size_t>((y * W + x) * 4 + c)];
    }

    // Members are destroyed in reverse order, so the context, declared first, outlives every
    // object below it, and the directory outlives the working-directory guard.
    clGLTestContext m_gl;
    clTempDir m_dir;
    std::unique_ptr<clScopedCwd> m_cwd;
    stFrameBufferObjectParam m_table[FBO_MAX];
    // Saved in the order screen width, screen height, render width, render height.
    int m_sizes[4] = {};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clEffectManager> m_hub;
    std::vector<unsigned> m_textures;
    bool m_ready = false;
};

}  // namespace nsTest
