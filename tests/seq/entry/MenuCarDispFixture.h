// Test bed of the menu car displays: the menu scene's GL bed (render-target
// table, outer target), the generated cars and car tables, the menu widgets'
// animations, the draw manager, the car texture pool, a default sprite
// manager and a game object whose own entry drives car 2 in colour 3.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "common/SpriteManager.h"
#include "draw/DrawManager.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "seq/CallLog.h"
#include "seq/util/menu/common/MenuSceneGLSupport.h"

namespace nsTest {

class clMenuCarDispTest : public clMenuSceneGLTest {
protected:
    clMenuCarDispTest() : m_sprites(512) {}
    void SetUp() override {
        clMenuSceneGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"csv/car", "model/car", "anime/resource/menu_widgets"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        clSpriteManager::setDefault(&m_sprites);
        m_config->USE_CAR_SHADER = false;
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        m_dm = std::make_unique<clDrawManager>();
        m_pool = std::make_unique<clCarFBOManager>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        clGame::SetStGamePlayerCarId(&m_game->m_player[0], enGameCarId(2));
        clGame::SetStGamePlayerColor(&m_game->m_player[0], 3);
        nsCallLog::Clear();
    }
    void TearDown() override {
        m_game.reset();
        m_pool.reset();
        m_dm.reset();
        m_csv.reset();
        clQVVIEW::active = nullptr;
        clSpriteManager::setDefault(nullptr);
        clMenuSceneGLTest::TearDown();
    }
    // Writes a data file below the test's folder.
    void Data(const std::string& rel, const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), rel, text, error)) << error;
    }
    // The outer target cleared to grey, `draw` run into it, read back.
    template <class Fn>
    std::vector<uint8_t> Picture(Fn draw) {
        m_outer->bind(false);
        glViewport(0, 0, kW, kH);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        std::vector<uint8_t> px = Read(m_outer->getFrameBuffer());
        m_outer->unbind();
        return px;
    }
    // Pixels of a rectangle (GL rows) that differ from the grey clear.
    static int Changed(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1, int* darker = nullptr) {
        int n = 0, d = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &px[(size_t(y) * kW + x) * 4];
                const int diff = std::abs(p[0] - 128) + std::abs(p[1] - 128) + std::abs(p[2] - 128);
                if (diff > 6) ++n;
                if (diff > 6 && p[0] + p[1] + p[2] < 3 * 128) ++d;
            }
        if (darker) *darker = d;
        return n;
    }

    clSpriteManager m_sprites;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCarFBOManager> m_pool;
    std::unique_ptr<clGame> m_game;
};

}  // namespace nsTest
