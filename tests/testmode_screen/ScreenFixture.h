// A cabinet for the test-mode screens: a private cabinet directory, the
// store, the coin unit, the merged input fed by a scripted cabinet, and the
// frame loop's fiber slots stepped one frame at a time by the test.
#pragma once

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include "common/CommandRunner.h"
#include "common/Config.h"
#include "common/Locale.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Coin.h"
#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "system/TestModeFont.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeScreen.h"

namespace nsScreenTest {

inline unsigned long long g_clock = 0;
inline unsigned long long Clock() { return g_clock; }

class clScriptCabinet : public clInputCabinetSource {
public:
    clScriptCabinet() { set(this); }
    ~clScriptCabinet() override { set(nullptr); }
    bool isCabinet() const override { return true; }
    bool isReady() const override { return true; }
    bool isError() const override { return false; }
    stCabinetRawInput read() const override { return raw; }
    uint16_t getTenKeySW(int row) const override { return row >= 0 && row < 3 ? tenKey[row] : 0; }
    stCabinetRawInput raw;
    uint16_t tenKey[3] = {};
};

// The cabinet's switch word bits of the named buttons.
enum : uint16_t {
    SW_ENTER = 0x200,
    SW_SERVICE = 0x4000,
    SW_UP = 0x2000,
    SW_DOWN = 0x1000,
    SW_NITRO = 0x40,
    SW_VIEW = 0x20,
    SW_BRAKE = 0x80,
};

class clScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = boost::filesystem;
        for (const char* d : {"save0/testmode", "save1/testmode", "save0/tmp", "save1/tmp"})
            fs::create_directories(m_dir.file(d));
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 5;
        t.tm_mday = 15;
        t.tm_hour = 12;
        g_clock = static_cast<unsigned long long>(timegm(&t));
        clLocale::setSystemClock(Clock);
        m_locale = std::make_unique<clLocale>();
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_coin = std::make_unique<clCoin>();
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JAMMA);
        m_app = new clApplication;
        m_app->m_no_error_check = false;
        // No screen runs a root command on the test machine.
        clCommandRunner::getInstance().setRecord(true, 0);
        clCommandRunner::getInstance().takeRecords();
    }
    void TearDown() override {
        clCommandRunner::getInstance().setRecord(false);
        delete m_app;
        delete clInputDevice::getInstance();
        m_coin.reset();
        m_store.reset();
        clAppSystem::destroy();
        m_config.reset();
        m_locale.reset();
        clLocale::setSystemClock(nullptr);
        m_cwd.reset();
    }

    // Starts a screen in a fiber slot; the test steps it.
    template <class T>
    T* Start() {
        T* fiber = m_app->CreateFiber<T>();
        EXPECT_NE(fiber, nullptr);
        return fiber;
    }
    // One frame with `held` switches down: input, one step of the fibers,
    // then the fiber's drawing into the text trace.
    void Frame(uint16_t held = 0, clFiber* draw = nullptr) {
        m_cabinet.raw.switches = held;
        clInputDevice::getInstance()->update();
        m_app->Run();
        nsTestMode::BeginFrame();
        if (draw && Live(draw)) draw->Draw();
    }
    // A press: one frame down, one frame up.
    void Press(uint16_t sw, clFiber* draw = nullptr, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Frame(sw, draw);
            Frame(0, draw);
        }
    }
    static bool Live(const clFiber* f) {
        const stFiberControl* c = f->getFiberControl();
        return c && nsFiber::IsLive(c->state);
    }
    // Runs frames until the fiber has ended (generous bound) and is reaped.
    void RunOut(clFiber* f) {
        for (int i = 0; i < 10000 && Live(f); ++i) Frame();
        m_app->Run();
        m_app->Run();
    }
    // The TEST switch leaving the test mode: the frame loop kills the screens.
    void KillAll() {
        m_app->KillAll();
        m_app->Run();
        m_app->Run();
    }
    // The text drawn at (x, y), or "" when none.
    static std::string TextAt(float x, float y, unsigned* colour = nullptr) {
        for (const nsTestMode::stTraceText& t : nsTestMode::FrameTexts())
            if (t.x == x && t.y == y) {
                if (colour) *colour = t.colour;
                return t.text;
            }
        return "";
    }
    static unsigned ColourOf(const std::string& text) {
        for (const nsTestMode::stTraceText& t : nsTestMode::FrameTexts())
            if (t.text == text) return t.colour;
        return 0;
    }
    // The text drawn in red among `items`, or "".
    static std::string RedOf(std::initializer_list<const char*> items) {
        for (const char* item : items)
            if (ColourOf(item) == static_cast<unsigned>(nsTestMode::COLOR_RED)) return item;
        return "";
    }
    // A fresh store from the files, as after a power cycle.
    clTestMode& Reload() {
        m_store.reset();
        m_store = std::make_unique<clTestMode>();
        return *m_store;
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clLocale> m_locale;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clTestMode> m_store;
    std::unique_ptr<clCoin> m_coin;
    clScriptCabinet m_cabinet;
    clApplication* m_app = nullptr;
};

constexpr unsigned kRed = static_cast<unsigned>(nsTestMode::COLOR_RED);
constexpr unsigned kGreen = static_cast<unsigned>(nsTestMode::COLOR_GREEN);
constexpr unsigned kYellow = static_cast<unsigned>(nsTestMode::COLOR_YELLOW);
constexpr unsigned kWhite = static_cast<unsigned>(nsTestMode::COLOR_WHITE);

}  // namespace nsScreenTest
