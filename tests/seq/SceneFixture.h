// A GL test bed for the race scene: a context on the tests' Xvfb, the render
// state, matrix stacks, texture table, configuration, table cache and game
// object, in a working directory with the generated tables the scene reads.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "seq/CallLog.h"
#include "seq/RaceScene.h"
#include "support/TestSupport.h"

namespace nsTest {

class clSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        std::string error;
        for (const char* w : {"csv/menu_param", "csv/config"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_cwd = std::make_unique<clScopedCwd>(m_dir.path());
        m_config = std::make_unique<clConfig>();
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        ASSERT_EQ(qvCreateTextureControler(), 1);
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        m_game->m_course = GAME_COURSE_NONE;
        nsCallLog::Clear();
    }
    void TearDown() override {
        m_targets.reset();
        m_game.reset();
        m_csv.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        m_cwd.reset();
    }

    // The menu render targets of the game's start-up: the after-race screens
    // draw their cars into them.
    void CreateRenderTargets() {
        ASSERT_EQ(ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0), 8);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
    }

    static clRaceScene::stConstructParam RaceParam(enGameCourseId course = enGameCourseId(1)) {
        return {4, course, true, true, true, false, false};
    }
    // The log entries that name one of the given calls, in order.
    static std::vector<std::string> Trace(const std::vector<std::string>& wanted) {
        std::vector<std::string> out;
        for (const std::string& c : nsCallLog::Calls())
            if (std::find(wanted.begin(), wanted.end(), c) != wanted.end()) out.push_back(c);
        return out;
    }

    clGLTestContext m_gl;
    clTempDir m_dir;
    std::unique_ptr<clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
};

}  // namespace nsTest
