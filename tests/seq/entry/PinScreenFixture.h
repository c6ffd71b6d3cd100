// Test bed of the PIN screens: the menu widgets' sprite layer on GL, the
// widgets' generated animations, the fiber slots, the game object, a player
// database and the ten-key device whose trigger word a test sets per frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "audio/SNDCallLog.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/FiberControl.h"
#include "system/InputDevice.h"
#include "system/InputDevicePinKey.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

namespace nsTest {

// Builds what a PIN screen's fiber needs to run, then lets a test step it frame by frame with
// chosen keys. SetUp writes the widget animations and creates the managers, the game, the player
// database, the application and the input device; TearDown ends the fibers first and then takes
// these down. Frame is the single step under Type and RunToEnd, and a test reads the outcome from
// the live fibers, the game's PIN and the sound log.
class clPinScreenTest : public clMenuWidgetTest {
protected:
    static constexpr uint32_t kEnter = 0x800;
    static constexpr uint32_t kStar = 0x400;
    static uint32_t D(int d) { return 1u << d; }

    void SetUp() override {
        clMenuWidgetTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
        // asked for here before anything is built on it.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("anime/resource/menu_widgets", m_dir.path(), error)) << error;
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        ASSERT_EQ(ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0), 8);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        m_db = std::make_unique<clGhostManager>();
        m_lights = std::make_unique<clLightControl>();
        m_app = std::make_unique<clApplication>();
        m_app->m_draw = false;
        clInputDevice::create();
        // Frame writes the key word through m_pinkey, so the ten-key device has to be added before
        // the first frame.
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_PINKEY);
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
    }
    void TearDown() override {
        nsAudio::nsSNDCallLog::SetRecording(false);
        nsAudio::nsSNDCallLog::Clear();
        // The application is null when SetUp returned early. Otherwise the killed fibers get three
        // more frames while the game, the database and the lights still exist.
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        m_app.reset();
        delete clInputDevice::getInstance();
        m_lights.reset();
        m_db.reset();
        m_game.reset();
        m_store.reset();
        if (clAppSystem::getInstance()) clAppSystem::destroy();
        m_csv.reset();
        m_targets.reset();
        m_config.reset();
        clMenuWidgetTest::TearDown();
    }

    // Takes the PIN as digit text and stores it in the record's own form; a record that the
    // database refuses fails the test.
    void AddPlayer(int number, const std::string& pin) {
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(number, 0, clDateTime());
        r.m_pin = nsPlayerDbTree::PinFromDigits(pin);
        ASSERT_TRUE(m_db->addPinPlayerData(r));
    }
    // One frame with these ten-key presses.
    void Frame(uint32_t keys = 0) {
        // The trigger word holds for this one run and is then cleared, so a key counts as pressed
        // in a single frame and the same digit can follow in the next.
        clInputDevice::getInstance()->m_pinkey->m_trigger = keys;
        m_app->Run();
        clInputDevice::getInstance()->m_pinkey->m_trigger = 0;
    }
    void Type(const std::string& digits) {
        for (char c : digits) Frame(D(c - '0'));
    }
    // Counts the live slots of the application's fiber table; zero is what RunToEnd takes as the
    // end.
    int LiveFibers() const {
        int live = 0;
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) ++live;
        return live;
    }
    // Frames until the fiber has ended (false when it does not within `limit`).
    bool RunToEnd(int limit = 5000) {
        // With no live fiber this runs no frame and returns true at once. The final check decides,
        // so a fiber that ends in the last allowed frame still counts.
        for (int i = 0; i < limit && LiveFibers() > 0; ++i) Frame();
        return LiveFibers() == 0;
    }
    // Negative entries are empty places and are left out: 1, 2, 3, 4 followed by -1 gives "1234",
    // and a player without a PIN gives an empty string.
    std::string OwnPin() const {
        std::string s;
        for (int8_t d : m_game->m_player[0].m_pin)
            if (d >= 0) s += char('0' + d);
        return s;
    }
    static int Played(int id) {
        return nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(" + std::to_string(id) + ")");
    }

    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clTestMode> m_store;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clGhostManager> m_db;
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clApplication> m_app;
};

}  // namespace nsTest
