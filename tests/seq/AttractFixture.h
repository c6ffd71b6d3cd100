// A test bed for the attract screens: the application object with its fiber
// slots (frames run without pacing), the game object, the operator store and
// the generated sample tree as working directory. GL is optional: screens
// that draw or load models ask for it.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "draw/Monitor3D.h"
#include "common/CSVObjectManager.h"
#include "common/CommandRunner.h"
#include "common/Config.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "seq/AtractGame.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/FiberControl.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

namespace nsTest {

class clAttractTest : public ::testing::Test {
protected:
    // The files the attract screens read.
    static constexpr const char* kWriters[] = {"csv/config",
                                               "csv/platform",
                                               "csv/menu_param",
                                               "csv/load_csv/seq_param",
                                               "csv/load_csv/seq_lighting",
                                               "anime/resource",
                                               "anime/resource/attract_screens",
                                               "sprite/resource",
                                               "model/title"};

    // withGL: a GL context, the render state, matrix stacks, texture table and
    // model pools (skips without an X display).
    void SetUpBed(bool withGL) {
        if (withGL) {
            m_gl = std::make_unique<clGLTestContext>();
            RG_REQUIRE_GL(*m_gl);
        }
        std::string error;
        const std::vector<std::string> writers(std::begin(kWriters), std::end(kWriters));
        ASSERT_TRUE(nsTest::WriteDataTreeOf(writers, m_dir.path(), error)) << error;
        m_cwd = std::make_unique<clScopedCwd>(m_dir.path());
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        if (withGL) {
            m_rs = std::make_unique<clRenderState>();
            m_ms = std::make_unique<clMatrixStack>();
            ASSERT_EQ(qvCreateTextureControler(), 1);
            clModel::initPool(64);
            clMotion::initPool(16);
        }
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        m_attract = std::make_unique<clAtractGame>();
        m_app = std::make_unique<clApplication>();
        clCommandRunner::getInstance().setRecord(true, 0);
        clCommandRunner::getInstance().takeRecords();
    }
    void TearDown() override {
        m_app.reset();
        m_attract.reset();
        m_game.reset();
        m_store.reset();
        if (clAppSystem::getInstance()) clAppSystem::destroy();
        m_csv.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        m_cwd.reset();
        clCommandRunner::getInstance().setRecord(false);
    }

    // Steps the live fibers n times (one frame loop pass each, without the
    // frame loop's other hooks but the stereoscopic display's Apply, which
    // makes the settings the fibers changed live).
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            m_app->Run();
            if (clMonitor3D* m = GetGraphicsMonitor3D()) m->Apply();
        }
    }
    int LiveFibers() const {
        int live = 0;
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) ++live;
        return live;
    }
    // Kills every fiber and reaps the slots.
    void KillAll() {
        m_app->KillAll();
        Step(3);
    }

    std::unique_ptr<clGLTestContext> m_gl;
    clTempDir m_dir;
    std::unique_ptr<clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clTestMode> m_store;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clAtractGame> m_attract;
    std::unique_ptr<clApplication> m_app;
};

}  // namespace nsTest
