// A cabinet without devices for the game flows: a private cabinet directory
// as the working directory, the configuration, frame timing, a game clock the
// test moves, the operator store, the file cache and the game object. The
// flows' screens are scripted through the sub-flow table: each scripted
// screen logs its name and returns the next code queued for it.
#pragma once

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Config.h"
#include "common/FileCacheManager.h"
#include "common/Locale.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "seq/SeqFlowMain.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "testmode/TestMode.h"

namespace nsFlowTest {

inline unsigned long long g_clock = 0;
inline unsigned long long Clock() { return g_clock; }
inline unsigned long long Epoch(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<unsigned long long>(timegm(&t));
}

// The script: codes queued per screen, the log of screens run, and an
// optional action per screen run before it returns.
struct stScript {
    std::map<std::string, std::deque<int>> codes;
    std::map<std::string, std::function<void()>> action;
    std::vector<std::string> log;

    int run(const std::string& name) {
        log.push_back(name);
        if (action.count(name)) action[name]();
        std::deque<int>& q = codes[name];
        if (q.empty()) return 0;
        const int code = q.front();
        q.pop_front();
        return code;
    }
};
inline stScript* g_script = nullptr;
inline int Script(const char* name) { return g_script ? g_script->run(name) : 0; }

class clFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = boost::filesystem;
        for (const char* d : {"save0/testmode", "save1/testmode", "save0/tmp", "save1/tmp"})
            fs::create_directories(m_dir.file(d));
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("csv/config", m_dir.path(), error)) << error;
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        g_clock = Epoch(2026, 6, 15, 12, 0, 0);
        clLocale::setSystemClock(Clock);
        m_locale = std::make_unique<clLocale>();
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_cache = std::make_unique<clFileCacheManager>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        g_script = &m_script;
        nsSeqFlow::ResetSubFlows();
        ScriptAll();
    }
    void TearDown() override {
        nsSeqFlow::ResetSubFlows();
        g_script = nullptr;
        delete clApplication::getInstance();
        m_game.reset();
        m_cache.reset();
        m_store.reset();
        clAppSystem::destroy();
        m_config.reset();
        m_locale.reset();
        clLocale::setSystemClock(nullptr);
        m_cwd.reset();
    }

    // Every screen and sub-flow of the table scripted.
    static void ScriptAll() {
        nsSeqFlow::stSubFlows& f = nsSeqFlow::SubFlows();
        f.wakeup = [] { Script("wakeup"); };
        f.clockCheck = [] { return Script("clock"); };
        f.testModeWait = [] { return Script("wait"); };
        f.boot = [] { return Script("boot"); };
        f.isFinishBootRun = [] { return Script("preload") == 0; };
        f.testMode = [] { return Script("test"); };
        f.app = [] { return Script("app"); };
        f.attract = [] { return Script("attract"); };
        f.selectMenu = [] { return Script("select"); };
        f.pixcamShot = [] { return Script("photo"); };
        f.continueWait = [] { return Script("continueWait"); };
        f.gameRuleBattle = [] { return Script("battleRules"); };
        f.flowSingle = [](bool skip) { return Script(skip ? "single(skip)" : "single"); };
        f.flowBattle = [] { return Script("battle"); };
        f.continueScreen = [] { return Script("continue"); };
        f.gameRuleSingle = [] { return Script("rules"); };
    }

    // A small file entered under a cache key; isEntered tells whether it still is.
    std::string enter(int key) {
        const std::string name = "key" + std::to_string(key) + ".bin";
        if (!boost::filesystem::exists(m_dir.file(name))) std::ofstream(m_dir.file(name)) << "cached";
        m_cache->entry(name.c_str(), key);
        return name;
    }
    bool isEntered(int key) const {
        return m_cache->isEntry(("key" + std::to_string(key) + ".bin").c_str());
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clLocale> m_locale;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clTestMode> m_store;
    std::unique_ptr<clFileCacheManager> m_cache;
    std::unique_ptr<clGame> m_game;
    stScript m_script;
};

}  // namespace nsFlowTest
