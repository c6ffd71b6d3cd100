// The I/O checks against the simulated board on a pseudo-terminal: the
// switches, pedals, wheel, ten-key and coins come over the link, the lamps go
// out on the board's general outputs, and the board is unplugged and plugged
// again under the I/O PCB CHECK.
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "jvssim/JvsBoardSim.h"
#include "system/DrawError.h"
#include "system/InputDeviceJamma.h"
#include "system/JvsTestSupport.h"
#include "system/Kickback.h"
#include "system/SignalSystemR5.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"
#include "testmode_screen/SeqTestModeLampTest.h"
#include "testmode_screen/SeqTestModePcb.h"
#include "testmode_screen/SeqTestModeSwitchTest.h"

namespace {

using namespace nsScreenTest;

class BoardScreensTest : public clScreenTest {
protected:
    void SetUp() override {
        using J = clInputDeviceJamma;
        m_saved = {J::sm_handle_center, J::sm_handle_left_max, J::sm_handle_right_max, J::sm_accel_center,
                   J::sm_accel_max,     J::m_left_pedal_std,   J::m_left_pedal_w};
        clScreenTest::SetUp();
        clInputCabinetSource::set(nullptr);  // the link's record, not the script
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_PINKEY);
        m_config->STR_STEERING_MARGIN = 0.1f;
        m_config->STR_ACCEL_MARGIN = 0.1f;
        m_config->STR_BRAKE_DIGITAL = false;
        m_config->USE_JAMMA_DEVICE = true;
        ASSERT_TRUE(m_board.start());
        nsSystemR5Setting::Set(stSystemR5Setting{m_board.devicePath()});
        ASSERT_TRUE(clSystemR5::init(true, false));
    }
    void TearDown() override {
        clSystemR5::final();
        m_board.stop();
        clScreenTest::TearDown();
        using J = clInputDeviceJamma;
        J::sm_handle_center = m_saved[0];
        J::sm_handle_left_max = m_saved[1];
        J::sm_handle_right_max = m_saved[2];
        J::sm_accel_center = m_saved[3];
        J::sm_accel_max = m_saved[4];
        J::m_left_pedal_std = m_saved[5];
        J::m_left_pedal_w = m_saved[6];
    }
    // The link's 60 Hz tick, twice so that the board has taken the last
    // request and its answer is in the record.
    void Tick() {
        for (int i = 0; i < 2; ++i) {
            const long before = m_board.answers();
            clSignalSystemR5::signalFunction(m_record.getPimpl());
            if (m_plugged) m_board.waitAnswers(before + 1, 50);
        }
    }
    void BoardFrame(clFiber* f) {
        Tick();
        m_coin->update();
        clInputDevice::getInstance()->update();
        m_app->Run();
        nsTestMode::BeginFrame();
        if (Live(f)) f->Draw();
    }
    void BoardPress(const char* button, clFiber* f) {
        ASSERT_TRUE(m_board.setButton(button, true));
        BoardFrame(f);
        ASSERT_TRUE(m_board.setButton(button, false));
        BoardFrame(f);
    }
    // The lamp bits of the board's outputs: the ten-key row select and the
    // steering power left out.
    std::vector<int> Lamps() const {
        const std::vector<uint8_t> g = m_board.generalOutputs();
        if (g.size() < 2) return {};
        return {g[0] & 0x7F, g[1] & 0x1F};
    }
    // The lamps test lights blink: every output lit over `frames` frames.
    std::vector<int> LitOver(clFiber* f, int frames = 40) {
        std::vector<int> lit = {0, 0};
        for (int i = 0; i < frames; ++i) {
            BoardFrame(f);
            const std::vector<int> now = Lamps();
            if (now.size() == 2) lit = {lit[0] | now[0], lit[1] | now[1]};
        }
        return lit;
    }
    // Runs a screen that has been left until the loop has reaped it.
    void Reap(clFiber* f) {
        for (int i = 0; i < 5 && Live(f); ++i) BoardFrame(f);
        EXPECT_FALSE(Live(f));
        m_app->Run();
        m_app->Run();
    }
    std::vector<long> m_saved;
    bool m_plugged = true;
    clJvsBoardSim m_board;
    clSignalSystemR5 m_record;
};

const float kValueX = 470, kMarkX = 620;

TEST_F(BoardScreensTest, SwitchTestFollowsTheBoardAndTakesItsCoinsBack) {
    using J = clInputDeviceJamma;
    J::sm_handle_center = 30000;
    J::sm_handle_left_max = 10000;
    J::sm_handle_right_max = 50000;
    J::sm_accel_center = 5000;
    J::sm_accel_max = 55000;
    J::m_left_pedal_std = 2000;
    J::m_left_pedal_w = 20000;
    m_board.setAnalog(0, 30000);  // the calibrated centre
    m_board.setAnalog(1, 5000);
    m_board.setAnalog(2, 2000);
    auto* f = Start<clSeqTestModeSwitchTestThread>();
    for (int i = 0; i < 3; ++i) BoardFrame(f);
    unsigned colour = 0;
    EXPECT_EQ(TextAt(kValueX, 280), "+0");
    EXPECT_EQ(TextAt(kMarkX, 280, &colour), "CENTER");
    EXPECT_EQ(colour, kGreen);
    EXPECT_EQ(TextAt(kValueX, 130), "0");

    // Full right, gas at 90 % of its travel, a ten-key digit, NITRO held.
    m_board.setAnalog(0, 48000);
    m_board.setAnalog(1, 5000 + 45000);
    m_board.setTenKey('5', true);
    ASSERT_TRUE(m_board.setButton("nitro", true));
    for (int i = 0; i < 4; ++i) BoardFrame(f);  // the ten-key rows take three ticks
    EXPECT_EQ(TextAt(kValueX, 280), "+500");
    EXPECT_EQ(TextAt(kMarkX, 280), "RIGHT OK");
    EXPECT_EQ(TextAt(kValueX, 310), "+1000");
    EXPECT_EQ(TextAt(kMarkX, 310), "OK");
    EXPECT_EQ(TextAt(kValueX, 370, &colour), "5");
    EXPECT_EQ(colour, kRed);
    EXPECT_EQ(TextAt(kValueX, 400, &colour), "ON");
    EXPECT_EQ(colour, kRed);
    m_board.setTenKey('5', false);
    ASSERT_TRUE(m_board.setButton("nitro", false));

    m_board.insertCoins(0, 2);
    for (int i = 0; i < 70 && TextAt(kValueX, 130) != "2"; ++i) BoardFrame(f);
    EXPECT_EQ(TextAt(kValueX, 130), "2");
    // SELECT UP with ENTER leaves; the coins of the test give no credits.
    ASSERT_TRUE(m_board.setButton("select-up", true));
    ASSERT_TRUE(m_board.setButton("enter", true));
    BoardFrame(f);
    ASSERT_TRUE(m_board.setButton("select-up", false));
    ASSERT_TRUE(m_board.setButton("enter", false));
    Reap(f);
    for (int i = 0; i < 3; ++i) Tick(), m_coin->update();
    EXPECT_EQ(m_coin->getCoin(0), 0);
}

TEST_F(BoardScreensTest, LampTestLightsEachLampOnTheBoardOutputsAndClearsThemWhenLeft) {
    clKickback::create();
    auto* f = Start<clSeqTestModeLampTestThread>();
    BoardFrame(f);
    const std::vector<int> dark = Lamps();
    ASSERT_EQ(dark.size(), 2u);
    EXPECT_EQ(dark, (std::vector<int>{0, 0})) << "every lamp off on opening";
    std::vector<std::vector<int>> lit;
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        BoardPress("select-down", f);
        BoardPress("enter", f);
        const std::vector<int> on = LitOver(f);
        EXPECT_NE(on, dark) << "the lamp reaches the board";
        for (const std::vector<int>& other : lit) EXPECT_NE(on, other) << "each lamp its own output";
        lit.push_back(on);
        BoardPress("enter", f);
        EXPECT_EQ(LitOver(f), dark) << "and goes off again";
    }
    // Two lamps on, then EXIT: both go dark.
    BoardPress("select-up", f);
    BoardPress("enter", f);
    BoardPress("select-up", f);
    BoardPress("enter", f);
    EXPECT_NE(LitOver(f), dark);
    for (int i = 0; i < 3; ++i) BoardPress("select-down", f);  // over row 8 to EXIT
    EXPECT_EQ(RedOf({"NITRO", "SEAT", "EXIT"}), "EXIT");
    BoardPress("enter", f);
    Reap(f);
    EXPECT_EQ(LitOver(f), dark);
    clKickback::destroy();
}

TEST_F(BoardScreensTest, BoardCheckSeesTheBoardUnpluggedAndPluggedAgain) {
    const nsJvsTest::clLineGap lineGap;
    clDrawError::create();
    auto* f = Start<clSeqTestModePcbThread>();
    BoardFrame(f);
    unsigned colour = 0;
    EXPECT_EQ(TextAt(370, 130, &colour), "Connect OK");
    EXPECT_EQ(colour, kGreen);
    std::string texts;
    for (const nsTestMode::stTraceText& t : nsTestMode::FrameTexts())
        texts += std::to_string(int(t.x)) + "," + std::to_string(int(t.y)) + " " + t.text + "\n";
    EXPECT_NE(texts.find("KX-JV"), std::string::npos) << "the board's identification\n" << texts;

    m_board.unplug();
    m_plugged = false;
    for (int i = 0; i < 700 && TextAt(370, 130) != "Connect NG!"; ++i) BoardFrame(f);
    EXPECT_EQ(TextAt(370, 130, &colour), "Connect NG!");
    EXPECT_EQ(colour, kRed);
    EXPECT_TRUE(clDrawError::getInstance()->m_io_error);
    // The screen asks for a new start every second until the board answers.
    // The board answers nothing until it has been addressed again.
    m_board.plug();
    for (int i = 0; i < 200 && TextAt(370, 130) != "Connect OK"; ++i) BoardFrame(f);
    m_plugged = true;
    EXPECT_EQ(TextAt(370, 130, &colour), "Connect OK");
    EXPECT_EQ(colour, kGreen);
    EXPECT_FALSE(clDrawError::getInstance()->m_io_error);
    EXPECT_TRUE(Live(f)) << "without leaving the screen";
    BoardPress("enter", f);
    Reap(f);
    delete clDrawError::getInstance();
}

}  // namespace
