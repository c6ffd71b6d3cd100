// The 2D layer's test bed: a GL context, a working directory with the sprite
// programs, the render state, matrix stacks, texture table, shader table and
// the image resources over the game's image table. Pictures are written on
// demand, so each test reads only the files it needs.
#pragma once

#include <memory>
#include <string>

#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ShaderManager.h"
#include "draw/QVTexture.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"
#include "support/TestSupport.h"
#include "system/ProgramEntry.h"

namespace nsTest {

class clSpriteTest : public ::testing::Test {
protected:
    explicit clSpriteTest(int w = 64, int h = 64) : m_gl(w, h), m_cwd(m_dir.path()) {}
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        SCREEN_W = 1360;
        SCREEN_H = 768;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource", m_dir.path(), error)) << error;
        ASSERT_TRUE(nsMkdata::Write("sprite/shader", m_dir.path(), error)) << error;
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        ASSERT_EQ(qvCreateTextureControler(), 1);
        m_shaders.reset(new clShaderManager);
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
    }
    void TearDown() override {
        m_images.reset();
        m_shaders.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
    }
    void Picture(int id) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteSpritePicture(m_dir.path(), id, error)) << error;
    }
    void Picture(int id, nsMkdata::stRGBA colour) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteSpritePictureColor(m_dir.path(), id, colour, error)) << error;
    }
    clImageResourceManager& images() { return *m_images; }

    clGLTestContext m_gl;
    clTempDir m_dir;
    clScopedCwd m_cwd;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clImageResourceManager> m_images;
};

}  // namespace nsTest
