// Test bed of the race HUD: the 2D layer on a GL context, the generated HUD
// animations and settings, a game object whose race records a test sets
// frame by frame, and a sound sink that records the console's calls and
// keeps a one-shot playing for a set number of frames.
#pragma once

#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "game/Game.h"
#include "race_console/ConsoleSound.h"

namespace nsTest {

struct stSoundLog : nsRaceConsoleSound::clSink {
    struct stCall {
        int frame;
        std::string what;
        int id;
    };
    std::vector<stCall> calls;
    std::map<int, int> playTime;  // frames a one-shot plays; 0 = not at all
    std::map<int, int> left;
    int frame = 0;

    void Tick() {
        ++frame;
        for (auto& l : left)
            if (l.second > 0) --l.second;
    }
    void OneshotPlay(int id) override {
        calls.push_back({frame, "play", id});
        left[id] = playTime.count(id) ? playTime[id] : 0;
    }
    bool OneshotIsPlaying(int id) override { return left.count(id) && left[id] > 0; }
    void OneshotStop(int id) override { left[id] = 0; }
    void StreamReady(int tone) override { calls.push_back({frame, "ready", tone}); }
    void StreamGo(int fade) override { calls.push_back({frame, "go", fade}); }

    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const stCall& c : calls)
            if (c.what == "play") ids.push_back(c.id);
        return ids;
    }
    int Count(int id) const {
        int n = 0;
        for (const stCall& c : calls) n += c.what == "play" && c.id == id;
        return n;
    }
    int FrameOf(const std::string& what, int id) const {
        for (const stCall& c : calls)
            if (c.what == what && c.id == id) return c.frame;
        return -1;
    }
};

class clConsoleTest : public clSpriteTest {
protected:
    explicit clConsoleTest(int w = 64, int h = 64) : clSpriteTest(w, h), m_sprites(512) {}
    void SetUp() override {
        clSpriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"anime/resource/race_hud", "csv/menu_param", "csv/config"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_config.reset(new clConfig);
        m_csv.reset(new clCSVObjectManager(16u));
        m_game.reset(new clGame);
        m_game->m_pcbId = 0;
        m_game->m_course = enGameCourseId(1);
        m_game->m_configPlay.MyCar.nNitroSwitch = 3;
        clGame::SetStGamePlayer(&m_game->m_player[0], GAME_PLAYER_OWN);
        for (int i = 1; i <= 7; ++i) clGame::SetStGamePlayer(&m_game->m_player[3 + i], GAME_PLAYER_GHOST);
        Race(5000.0f, 120.0f, {6000, 6100, 6200, 6300, 6400, 6500, 6600});
        m_sprites.sortEntries = false;
        clSpriteManager::setDefault(&m_sprites);
        nsRaceConsoleSound::SetSink(&m_sound);
    }
    void TearDown() override {
        nsRaceConsoleSound::SetSink(nullptr);
        clSpriteManager::setDefault(nullptr);
        m_game.reset();
        m_csv.reset();
        m_config.reset();
        clSpriteTest::TearDown();
    }

    // The player's metres and seconds left; the ghosts in slots 4..10.
    void Race(float metres, float rest, const std::vector<float>& ghosts) {
        ek::S2DInfoPlay& p = m_game->m_info2DPlay;
        p.fMyDistance = metres;
        p.fRest = rest;
        p.nMyPcbId = 0;
        for (int i = 0; i < ek::kVehicleSlotNum; ++i) p.bPresent[i] = 0, p.fDistance[i] = FLT_MAX;
        p.bPresent[0] = 1, p.fDistance[0] = metres;
        for (size_t g = 0; g < ghosts.size() && g < 7; ++g) p.bPresent[4 + g] = 1, p.fDistance[4 + g] = ghosts[g];
    }
    // One frame: the sound clock, Update, then Draw into the default manager.
    template <class Console>
    void Frame(Console& c) {
        m_sound.Tick();
        c.Update();
        m_sprites.begin();
        c.Draw();
        m_sprites.end();
    }
    // The atlas row each entry shows, in entry order; -1 for a whole picture.
    std::vector<int> Rows() const {
        std::vector<int> rows;
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) rows.push_back(RowOf(*m_sprites.getDrawEntry(i)));
        return rows;
    }
    // Only the rows inside lo..hi, in entry order.
    std::vector<int> Rows(int lo, int hi) const {
        std::vector<int> out;
        for (int r : Rows())
            if (r >= lo && r <= hi) out.push_back(r);
        return out;
    }
    static int RowOf(const clSpriteManager::stDrawEntry& e) {
        for (int r = 2; r < IMAGE_UV_COUNT; ++r) {
            const stImageUVData& row = ImageUVList[r];
            if (row.imageId == e.image && std::fabs(row.uv[0] - e.uv[0][0]) < 1e-5f &&
                std::fabs(row.uv[1] - e.uv[0][1]) < 1e-5f && std::fabs(row.uv[2] - e.uv[2][0]) < 1e-5f &&
                std::fabs(row.uv[3] - e.uv[2][1]) < 1e-5f)
                return r;
        }
        return -1;
    }
    std::vector<int> Images() const {
        std::vector<int> ids;
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) ids.push_back(m_sprites.getDrawEntry(i)->image);
        return ids;
    }

    clSpriteManager m_sprites;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clGame> m_game;
    stSoundLog m_sound;
};

}  // namespace nsTest
