// A GL test bed for the car display: a context on the tests' Xvfb, the
// render state, matrix stacks, texture table, configuration and table cache,
// in a working directory with the generated car tables. Textures are written
// by each test, small and uncompressed so texel values read back exactly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/QVTexture.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace nsTest {

class clCarGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("csv/car", m_dir.path(), error)) << error;
        m_cwd = std::make_unique<clScopedCwd>(m_dir.path());
        m_config = std::make_unique<clConfig>();
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        ASSERT_EQ(qvCreateTextureControler(), 1);
        m_csv = std::make_unique<clCSVObjectManager>(16u);
    }
    void TearDown() override {
        m_csv.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        m_cwd.reset();
    }
    // A 4 x 4 texture whose texels come from fn(x, y) (row 0 first).
    void Texture(const std::string& rel, const std::function<nsMkdata::stRGBA(int x, int y)>& fn) {
        std::string error;
        const std::string dds = nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 4, 4, 1, false,
                                                   [&](int, int, int x, int y) { return fn(x, y); });
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), rel, dds, error)) << error;
    }
    void Solid(const std::string& rel, nsMkdata::stRGBA c) {
        Texture(rel, [c](int, int) { return c; });
    }

    clGLTestContext m_gl;
    clTempDir m_dir;
    std::unique_ptr<clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clCSVObjectManager> m_csv;
};

}  // namespace nsTest
