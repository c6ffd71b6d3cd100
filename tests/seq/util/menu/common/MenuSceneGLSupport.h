// Test bed of the menu blur and model scene: the sprite layer's GL bed with
// the menu programs, the configuration, the render-target table at
// 1360 x 768 (FSAA as asked) and an outer target of the screen's size, with
// depth, that stands for the sequence's target.
#pragma once

#include <memory>
#include <vector>

#include "common/Config.h"
#include "common/SpriteTestSupport.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"

namespace nsTest {

class clMenuSceneGLTest : public clSpriteTest {
protected:
    static constexpr int kW = 1360, kH = 768;

    void SetUp() override {
        clSpriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource/menu", m_dir.path(), error)) << error;
        m_shaders.reset();
        m_shaders.reset(new clShaderManager);
        m_config.reset(new clConfig);
        Targets(0);
    }
    void TearDown() override {
        m_outer.reset();
        m_targets.reset();
        m_config.reset();
        clSpriteTest::TearDown();
    }
    // The target table (again) with this FSAA.
    void Targets(int fsaa) {
        m_outer.reset();
        m_targets.reset();
        m_config->FSAA = fsaa;
        ASSERT_EQ(ApplyFrameBufferObjectOverrides(kW, kH, 1120, 630, false, fsaa), 8);
        m_targets.reset(new clFrameBufferObjectManager);
        stFrameBufferObjectParam p = m_targets->get(FBO_MENU_MODEL)->getParam();  // RGBA with depth
        p.double_buffer = false;
        m_outer.reset(new clFrameBufferObject(p));
    }
    // RGBA rows of the bound read framebuffer, bottom row first.
    static std::vector<uint8_t> Read(GLuint framebuffer, int w = kW, int h = kH) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static std::vector<uint8_t> TextureRgba(GLuint texture, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return px;
    }
    // Fills a rectangle of the bound target (GL coordinates) by a scissored clear.
    static void Fill(int x, int y, int w, int h, float r, float g, float b, float a) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clFrameBufferObject> m_outer;
};

}  // namespace nsTest
