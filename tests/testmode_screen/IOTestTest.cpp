/*
 * Runs the I/O test submenu and the screens around it (switch test, lamp test, calibration, board
 * check, camera offsets, monitor patterns) frame by frame. The tests feed raw readings and
 * switches into a simulated cabinet, then compare the drawn text, the store and, after Reload, the
 * saved files. The calibration lives in class-wide variables shared by the screens and the driving
 * input, so the fixture sets known numbers before a test and puts the old ones back afterwards.
 * The monitor tests also record sprites, because their patterns are pictures and not text.
 */
#include <array>
#include <vector>

#include "ScreenFixture.h"
#include "mkdata/Mkdata.h"
#include "common/FileSaveSystem.h"
#include "common/SpriteFontTable.h"
#include "common/ScreenSize.h"
#include "common/SpriteManager.h"
#include "draw/Monitor3DTestSupport.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "system/DrawError.h"
#include "system/InputDeviceJamma.h"
#include "system/Kickback.h"
#include "system/SystemR5.h"
#include "testmode_screen/SeqTestModeCamSet.h"
#include "testmode_screen/SeqTestModeIFInitialize.h"
#include "testmode_screen/SeqTestModeIOTest.h"
#include "testmode_screen/SeqTestModeLampTest.h"
#include "testmode_screen/SeqTestModeMonitor.h"
#include "testmode_screen/SeqTestModePcb.h"
#include "testmode_screen/SeqTestModeSwitchTest.h"

namespace {

using namespace nsScreenTest;

// The wheel and pedal calibration is class-wide; each test restores it.
struct stCalibration {
    // The order of the fields matters: Get and the literals in the tests fill them by position. In
    // {30000, 10000, 50000, 5000, 55000, 2000, 20000} the wheel rests at 30000 and the pedal at
    // 2000, with 20000 of travel.
    long centre, left, right, accelCentre, accelMax, pedalStd, pedalW;
    static stCalibration Get() {
        using J = clInputDeviceJamma;
        return {J::sm_handle_center, J::sm_handle_left_max, J::sm_handle_right_max, J::sm_accel_center,
                J::sm_accel_max,     J::m_left_pedal_std,   J::m_left_pedal_w};
    }
    void set() const {
        using J = clInputDeviceJamma;
        J::sm_handle_center = centre;
        J::sm_handle_left_max = left;
        J::sm_handle_right_max = right;
        J::sm_accel_center = accelCentre;
        J::sm_accel_max = accelMax;
        J::m_left_pedal_std = pedalStd;
        J::m_left_pedal_w = pedalW;
    }
};

class IOTest : public clScreenTest {
protected:
    void SetUp() override {
        // Taken before anything else runs, so that TearDown can return the values the process had
        // before this test.
        m_saved = stCalibration::Get();
        // Round numbers that keep the expected texts easy to work out: 20000 counts to each wheel
        // stop and 50000 of gas. The margins of 0.1 set below shorten these to 18000 and 45000.
        stCalibration{30000, 10000, 50000, 5000, 55000, 2000, 20000}.set();
        clScreenTest::SetUp();
        m_config->STR_STEERING_MARGIN = 0.1f;
        m_config->STR_ACCEL_MARGIN = 0.1f;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_PINKEY);
    }
    void TearDown() override {
        clScreenTest::TearDown();
        // Restored last, after the base class has finished, so that nothing a screen saved into
        // the class-wide values reaches the next test.
        m_saved.set();
    }
    stCalibration m_saved{};
};

// Text is looked up by position: the reading stands in the first column and its verdict, such as
// CENTER or OK, in the second. The lamp test has its ON and OFF in the first column too.
const float kValueX = 470, kMarkX = 620;

TEST(SwitchTestValues, CalibratedReadings) {
    // A plain TEST has no fixture to restore the calibration, so it is kept here and set back at
    // the end. The checks use EXPECT, which lets the function run on to that last line after a
    // failure.
    const stCalibration saved = stCalibration::Get();
    stCalibration{30000, 10000, 50000, 5000, 55000, 0, 0}.set();
    // Spans with the 0.1 margin: 18000 each side, 45000 of gas.
    const struct {
        // The wheel reads -500 to 500: 30324 is 324 counts right of centre, and 324 * 500 / 18000
        // = 9. 48000 is exactly 18000 away and gives 500; 60000 lies beyond the span and is held
        // at 500.
        unsigned raw;
        int steering;
    } steer[] = {{30000, 0}, {30324, 9}, {29676, -9}, {30360, 10}, {48000, 500}, {60000, 500}, {12000, -500}, {0, -500}};
    for (const auto& c : steer) EXPECT_EQ(nsTestMode::SwitchTestSteering(c.raw, 0.1f), c.steering) << c.raw;
    const struct {
        // The gas reads 0 to 1000 from its rest at 5000: 27500 is 22500 above it, half of 45000,
        // so 500. 1000 lies below the rest and is held at 0, and 55000 at 1000.
        unsigned raw;
        int accel;
    } gas[] = {{5000, 0}, {1000, 0}, {27500, 500}, {50000, 1000}, {55000, 1000}};
    for (const auto& c : gas) EXPECT_EQ(nsTestMode::SwitchTestAccel(c.raw, 0.1f), c.accel) << c.raw;

    // The store's all-zero start calibration: both sides read 0, not full lock.
    stCalibration{0, 0, 0, 0, 0, 0, 0}.set();
    EXPECT_EQ(nsTestMode::SwitchTestSteering(40000, 0.1f), 0);
    EXPECT_EQ(nsTestMode::SwitchTestSteering(0, 0.1f), 0);
    EXPECT_EQ(nsTestMode::SwitchTestAccel(40000, 0.1f), 1000);  // span taken as 1

    // The brake comes in as a fraction, is limited to 0 to 1 and scaled by 1000, so 0.5 gives 500
    // while 2.0 stays at 1000.
    for (const auto& c : {std::make_pair(0.0f, 0), std::make_pair(1.0f, 1000), std::make_pair(2.0f, 1000),
                          std::make_pair(-0.5f, 0), std::make_pair(0.5f, 500)})
        EXPECT_EQ(nsTestMode::SwitchTestBrake(c.first), c.second);
    saved.set();
}

TEST_F(IOTest, SwitchTestFollowsTheCabinet) {
    // The brake row is to follow the analogue pedal reading set below, so the digital brake
    // setting is off.
    m_config->STR_BRAKE_DIGITAL = false;
    auto* f = Start<clSeqTestModeSwitchTestThread>();
    m_cabinet.raw.steering = 30000;
    // Rest 5000 plus the 45000 that remain after the margin: the lowest reading that shows full
    // gas.
    m_cabinet.raw.accel = 50000;
    m_cabinet.raw.brake = 22000;  // the pedal's full width above its rest
    m_cabinet.tenKey[0] = 0x400 | 0x4000;  // "5"
    m_cabinet.tenKey[1] = 0x200 | 0x1000;  // "#"
    Frame(SW_NITRO, f);
    Frame(SW_NITRO, f);
    unsigned colour = 0;
    EXPECT_EQ(TextAt(kValueX, 280), "+0");
    EXPECT_EQ(TextAt(kMarkX, 280, &colour), "CENTER");
    EXPECT_EQ(colour, kGreen);
    EXPECT_EQ(TextAt(kValueX, 310), "+1000");
    EXPECT_EQ(TextAt(kMarkX, 310), "OK");
    EXPECT_EQ(TextAt(kValueX, 340), "+1000");
    EXPECT_EQ(TextAt(kMarkX, 340), "OK");
    EXPECT_EQ(TextAt(kValueX, 370, &colour), "5");
    EXPECT_EQ(colour, kRed);
    EXPECT_EQ(TextAt(kValueX, 400, &colour), "ON");
    EXPECT_EQ(colour, kRed);
    EXPECT_EQ(TextAt(kValueX, 430, &colour), "OFF");
    EXPECT_EQ(colour, kWhite);

    // 18000 right of centre reaches the end of the shortened span, so the mark turns to RIGHT OK
    // although the stop itself is at 50000.
    m_cabinet.raw.steering = 48000;
    m_cabinet.raw.accel = 5000;
    m_cabinet.raw.brake = 2000;
    m_cabinet.tenKey[0] = m_cabinet.tenKey[1] = 0;
    Frame(0, f);
    Frame(0, f);
    EXPECT_EQ(TextAt(kValueX, 280), "+500");
    EXPECT_EQ(TextAt(kMarkX, 280), "RIGHT OK");
    EXPECT_EQ(TextAt(kValueX, 310), "+0");
    EXPECT_EQ(TextAt(kMarkX, 310), "");
    EXPECT_EQ(TextAt(kMarkX, 340), "");
    EXPECT_EQ(TextAt(kValueX, 370, &colour), "N");
    EXPECT_EQ(colour, kWhite);

    // Beside the centre band: a value, no mark.
    m_cabinet.raw.steering = 30000 - 360;
    // 360 counts left of centre give 360 * 500 / 18000 = 10 steps, shown with a minus sign.
    Frame(0, f);
    Frame(0, f);
    EXPECT_EQ(TextAt(kValueX, 280), "-10");
    EXPECT_EQ(TextAt(kMarkX, 280), "");
    KillAll();
}

// A fresh sample tree steers and brakes before any operator step: the
// calibration mkdata leaves fits the simulated board, and an operator's own
// calibration in a kept tree is not overwritten.
TEST_F(IOTest, TheSampleTreesCalibrationFitsTheSimulatedBoard) {
    m_config->STR_BRAKE_DIGITAL = false;
    namespace fs = boost::filesystem;
    // Both save folders are emptied, so the calibration loaded below can only be the one that
    // Write puts there.
    fs::remove_all(m_dir.file("save0/testmode"));
    fs::remove_all(m_dir.file("save1/testmode"));
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("save/if_calibration", m_dir.path(), error)) << error;
    m_store->loadIFInitParam();
    // The indices used here: 0 wheel centre, 1 gas at rest, 4 the drive's centre, 5 and 6 the left
    // and right stops, 7 full gas, 8 the pedal at rest.
    const float* cal = m_store->m_calibration;
    // As the boot hands the store's calibration to the cabinet input.
    clInputDevice::setJammaHandleCenter(static_cast<long>(cal[0]));
    clInputDevice::setJammaAccelCenter(static_cast<long>(cal[1]));
    clInputDevice::setJammaHandleLeftMax(static_cast<long>(cal[5]));
    clInputDevice::setJammaHandleRightMax(static_cast<long>(cal[6]));
    clInputDevice::setJammaAccelMax(static_cast<long>(cal[7]));
    // The pedal's travel is not among the values taken from the store; it keeps the fixture's
    // 20000, which is why a brake reading of 0x5000 (20480) shows +1000.
    clInputDeviceJamma::m_left_pedal_std = static_cast<long>(cal[8]);
    EXPECT_EQ(cal[4], 511.0f);  // the drive's centre

    auto* f = Start<clSeqTestModeSwitchTestThread>();
    // 0xE000 lies 24576 counts right of 0x8000. With a span of 32768 shortened by the margin to
    // about 29491, that is 24576 * 500 / 29491 = 416.7, shown as +416. For the gas, 0x8000 of a
    // 65535 span shortened to about 58981 gives 555.
    const struct {
        uint16_t steering, accel, brake;
        const char *value, *mark, *gas, *brakeValue;
    } cases[] = {
        {0x8000, 0, 0, "+0", "CENTER", "+0", "+0"},
        {0xE000, 0xFFFF, 0, "+416", "", "+1000", "+0"},
        {0xFFFF, 0, 0, "+500", "RIGHT OK", "+0", "+0"},
        {0x2000, 0x8000, 0x5000, "-416", "", "+555", "+1000"},
        {0x0000, 0, 0, "-500", "LEFT OK", "+0", "+0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steering);
        m_cabinet.raw.steering = c.steering;
        m_cabinet.raw.accel = c.accel;
        m_cabinet.raw.brake = c.brake;
        Frame(0, f);
        Frame(0, f);
        EXPECT_EQ(TextAt(kValueX, 280), c.value);
        EXPECT_EQ(TextAt(kMarkX, 280), c.mark);
        EXPECT_EQ(TextAt(kValueX, 310), c.gas);
        EXPECT_EQ(TextAt(kValueX, 340), c.brakeValue);
    }
    // The driving input the race reads: the wheel to the right, full gas.
    EXPECT_GT(clInputDeviceJamma::NormaliseHandle(0xE000, 0.1f), 0.8f);
    // The same distance to the left normalises to about -0.83, which is why the limit is 0.8 and
    // not 1.
    EXPECT_LT(clInputDeviceJamma::NormaliseHandle(0x2000, 0.1f), -0.8f);
    KillAll();

    // A calibration already in the tree stays as the operator left it.
    m_store->m_calibration[0] = 30000;
    // The operator's 30000 goes to the files first; the second Write then finds a calibration in
    // place.
    ASSERT_TRUE(m_store->saveIFInitParam(true));
    ASSERT_TRUE(nsMkdata::Write("save/if_calibration", m_dir.path(), error)) << error;
    // Zeroed in memory, so that the 30000 checked below must have come from the file.
    m_store->m_calibration[0] = 0;
    m_store->loadIFInitParam();
    EXPECT_EQ(m_store->m_calibration[0], 30000.0f);
}

TEST_F(IOTest, SwitchTestCountsCoinsAndTakesThemBack) {
    m_coin->addCoin(0, 3);
    auto* f = Start<clSeqTestModeSwitchTestThread>();
    Frame(0, f);
    EXPECT_EQ(m_coin->getCoin(0), 0);  // opening clears slot 0
    // Coins added while the screen is open are counted from zero, since the three from before were
    // cleared on opening.
    m_coin->addCoin(0, 2);
    Frame(0, f);
    EXPECT_EQ(TextAt(kValueX, 130), "2");
    // ENTER alone and SELECT UP alone stay; both together leave.
    for (uint16_t held : {SW_ENTER, SW_UP}) {
        Frame(held, f);
        Frame(0, f);
        EXPECT_TRUE(Live(f));
    }
    // Both switches in the same frame are the way out, since the screen must be able to test each
    // of them alone.
    Frame(SW_UP | SW_ENTER, f);
    Frame(0);
    m_app->Run();
    EXPECT_FALSE(Live(f));
    // Leaving takes back the two test coins as well, so they do not become credit, and the coin
    // handling stays in test mode because the operator is still in the menus.
    EXPECT_EQ(m_coin->getCoin(0), 0);
    EXPECT_TRUE(m_coin->getTestMode());
}

TEST_F(IOTest, SubmenuOpensOnExitAndRemembersTheCheck) {
    auto* f = Start<clSeqTestModeIOTestThread>();
    Frame(0, f);
    EXPECT_EQ(RedOf({"CAMERA SETTING", "SWITCH TEST", "LAMP TEST", "EXIT"}), "EXIT");
    Press(SW_DOWN, f);  // wraps to the first row
    // One press went to row 0, three more reach row 3. This is the number the store is expected to
    // remember below.
    Press(SW_DOWN, f, 3);
    EXPECT_EQ(RedOf({"CAMERA SETTING", "SWITCH TEST", "LAMP TEST", "EXIT"}), "LAMP TEST");
    Press(SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(m_store->m_ioTestCursor, 3);

    // After a saved calibration the submenu ends at once for the switch test.
    m_store->m_switchTestRequest = 1;
    // The request is set before the start, so the submenu ends within two runs without a switch
    // being touched.
    auto* g = Start<clSeqTestModeIOTestThread>();
    m_app->Run();
    m_app->Run();
    EXPECT_FALSE(Live(g));
    auto* s = Start<clSeqTestModeSwitchTestThread>();
    // Opening the switch test uses up the request; if it stayed set, the submenu would go on
    // ending at once.
    EXPECT_EQ(m_store->m_switchTestRequest, 0);
    (void)s;
    KillAll();
}

TEST_F(IOTest, LampTestDrivesTheLampsAndResetsThem) {
    // The lamps are outputs of the drive object, so one must exist before the screen starts.
    clKickback::create();
    clKickback* drive = clKickback::getInstance();
    auto* f = Start<clSeqTestModeLampTestThread>();
    Frame(0, f);
    EXPECT_EQ(RedOf({"NITRO", "SEAT", "EXIT"}), "EXIT");
    // No lamp is listed at y 190, so positions and cursor steps do not run evenly: lamp 0 (NITRO)
    // is at 130, lamp 1 at 160 and lamp 6 (SEAT) at 340.
    for (float y : {130.f, 160.f, 220.f, 250.f, 280.f, 310.f, 340.f, 370.f}) EXPECT_EQ(TextAt(kValueX, y), "OFF");
    Press(SW_DOWN, f);  // NITRO
    Press(SW_ENTER, f);
    Press(SW_DOWN, f, 6);  // SEAT
    Press(SW_ENTER, f);
    EXPECT_EQ(TextAt(kValueX, 130), "ON");
    EXPECT_EQ(TextAt(kValueX, 340), "ON");
    EXPECT_EQ(TextAt(kValueX, 160), "OFF");
    EXPECT_GT(drive->getLampNitro(), 0);
    EXPECT_GT(drive->getLampSheetKey(), 0);
    EXPECT_EQ(drive->getLampView(), 0);
    EXPECT_EQ(m_store->m_lampTest[0], 1);
    EXPECT_EQ(m_store->m_lampTest[6], 1);
    Press(SW_ENTER, f);  // SEAT off again
    EXPECT_EQ(TextAt(kValueX, 340), "OFF");
    EXPECT_EQ(drive->getLampSheetKey(), 0);
    // Six steps lead from SEAT to NITRO and the seventh wraps to EXIT.
    Press(SW_UP, f, 7);  // back over NITRO to EXIT
    EXPECT_EQ(RedOf({"NITRO", "SEAT", "EXIT"}), "EXIT");
    Press(SW_ENTER, f);
    RunOut(f);
    // NITRO was still on when the screen was left, so this zero shows that the screen's end
    // switches the lamps off.
    EXPECT_EQ(drive->getLampNitro(), 0);
    clKickback::destroy();
}

TEST_F(IOTest, CalibrationMeasuresEachStepAndSaves) {
    // The fraction is there to show how values are stored: 1234.7 comes back from the file as
    // 1234.
    m_store->m_calibration[2] = 1234.7f;
    auto* f = Start<clSeqTestModeIFInitializeThread>();
    Frame(0, f);
    EXPECT_EQ(TextAt(150, 280), "[STEP1]");
    EXPECT_EQ(ColourOf("CANCEL"), kRed);
    // One row for each step: left stop, right stop, centre, full gas, then gas and brake at rest.
    // A step has to keep just its own reading; the wheel drops to 0 in the last two rows, and the
    // stops and centre must not follow it.
    const struct {
        uint16_t steering, accel, brake;
    } step[] = {{8000, 0, 0}, {52000, 0, 0}, {31000, 0, 0}, {0, 58000, 0}, {0, 6000, 3000}};
    // Every character of every step's message has a glyph in the test
    // mode's font, the instructions in Japanese too.
    std::string missing;
    const auto checkGlyphs = [&missing] {
        for (const nsTestMode::stTraceText& t : nsTestMode::FrameTexts())
            for (size_t i = 0; i < t.text.size();) {
                const unsigned char c = static_cast<unsigned char>(t.text[i]);
                // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below
                // 0xE0 two, below 0xF0 three, otherwise four.
                const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                // Masks the length bits off the first byte; the loop below appends six bits from
                // each following byte. E3 81 82 has n = 3 and mask 0x0F, so code goes from 3 to
                // 0xC1 to 0x3042. The size check stops the loop at the end of a text that breaks
                // off inside a character.
                uint32_t code = n == 1 ? c : c & (0x3F >> (n - 1));
                for (int k = 1; k < n && i + k < t.text.size(); ++k)
                    code = code << 6 | (static_cast<unsigned char>(t.text[i + k]) & 0x3F);
                // Control codes such as line breaks have no picture and are left out. A missing
                // character is collected as text, so a failure prints the characters themselves.
                if (code >= 0x20 && SpriteFontGlyph(5, code) < 0) missing += t.text.substr(i, n);
                i += n;
            }
    };
    // Step 1 is checked before the loop, which looks at the texts after each VIEW and thus sees
    // steps 2 to 6.
    checkGlyphs();
    for (const auto& s : step) {
        m_cabinet.raw.steering = s.steering;
        m_cabinet.raw.accel = s.accel;
        m_cabinet.raw.brake = s.brake;
        Press(SW_UP, f);  // the cursor stays on CANCEL until step 6
        Press(SW_VIEW, f);
        checkGlyphs();
    }
    EXPECT_EQ(missing, "");
    EXPECT_EQ(TextAt(150, 280), "[STEP6]");
    EXPECT_EQ(TextAt(380, 130), "93");  // 6000 >> 6
    EXPECT_NE(TextAt(150, 340), "");
    Press(SW_DOWN, f);
    EXPECT_EQ(RedOf({"CANCEL", "SAVE SETTING"}), "SAVE SETTING");
    Press(SW_ENTER, f);
    RunOut(f);

    EXPECT_EQ(clInputDeviceJamma::sm_handle_left_max, 8000);
    EXPECT_EQ(clInputDeviceJamma::sm_handle_right_max, 52000);
    EXPECT_EQ(clInputDeviceJamma::sm_handle_center, 31000);
    EXPECT_EQ(clInputDeviceJamma::sm_accel_max, 58000);
    EXPECT_EQ(clInputDeviceJamma::sm_accel_center, 6000);
    EXPECT_EQ(clInputDeviceJamma::m_left_pedal_std, 3000);
    // Saving asks for the switch test next; the submenu test above covers how this request is
    // taken up.
    EXPECT_EQ(m_store->m_switchTestRequest, 1);
    const clTestMode& s = Reload();
    // Index 4, the drive's centre, is 0 because this test creates no drive to ask. The others are
    // the five steps' readings in the store's order, with the cut 1234 at index 2.
    const float expected[9] = {31000, 6000, 1234, 0, 0, 8000, 52000, 58000, 3000};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s.m_calibration[i], expected[i]) << i;
}

TEST_F(IOTest, CalibrationCancelChangesNothingAndASilentDriveTimesOut) {
    m_store->m_calibration[4] = 777;
    clKickback::create();
    clKickback::getInstance()->setTRQPowerType(1);
    auto* f = Start<clSeqTestModeIFInitializeThread>();
    Press(SW_VIEW, f, 2);
    int frames = 0;
    // The third VIEW is given as a single frame, so that the loop below counts from the first
    // frame of the wait for the drive.
    Frame(SW_VIEW, f);
    while (TextAt(150, 280) != "[STEP4]" && frames < 200) {
        Frame(0, f);
        ++frames;
    }
    // With the frame of the press itself, 59 more make the 60 frames of one second. The cap of 200
    // keeps a screen that never goes on from hanging the test.
    EXPECT_GE(frames, 59);  // the drive had its second to answer
    EXPECT_LT(frames, 200);
    // Giving up must also withdraw the question, or a late answer could be taken for a newer
    // request.
    EXPECT_FALSE(clKickback::getInstance()->positionRequest.load());
    Press(SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(clInputDeviceJamma::sm_handle_center, 30000);
    EXPECT_EQ(m_store->m_switchTestRequest, 0);
    // 777 was set in memory only, so reading 0 from the files shows that CANCEL wrote nothing.
    EXPECT_EQ(Reload().m_calibration[4], 0.0f);  // nothing was saved

    // The TEST switch during the wait: the request is withdrawn.
    auto* g = Start<clSeqTestModeIFInitializeThread>();
    Press(SW_VIEW, g, 2);
    Frame(SW_VIEW, g);
    Frame(0, g);
    // Confirms that the request is pending before the screen is ended; without this the last check
    // could pass with no request made.
    EXPECT_TRUE(clKickback::getInstance()->positionRequest.load());
    KillAll();
    EXPECT_FALSE(clKickback::getInstance()->positionRequest.load());
    clKickback::destroy();
}

TEST_F(IOTest, BoardCheckFollowsTheLink) {
    clDrawError::create();
    // The link flag is class-wide, so its value is kept here and put back at the end of the test.
    const bool init = clSystemR5::sm_init_flag;
    clSystemR5::sm_init_flag = false;
    auto* f = Start<clSeqTestModePcbThread>();
    Frame(0, f);
    unsigned colour = 0;
    EXPECT_EQ(TextAt(370, 130, &colour), "Connect NG!");
    EXPECT_EQ(colour, kRed);
    EXPECT_TRUE(clDrawError::getInstance()->m_io_error);
    Press(SW_UP, f);
    EXPECT_TRUE(Live(f));
    // The link comes up while the screen is open: the next frame must change the text and also
    // lower the shared error flag.
    clSystemR5::sm_init_flag = true;
    Frame(0, f);
    EXPECT_EQ(TextAt(370, 130, &colour), "Connect OK");
    EXPECT_EQ(colour, kGreen);
    EXPECT_FALSE(clDrawError::getInstance()->m_io_error);
    Press(SW_ENTER, f);
    RunOut(f);
    clSystemR5::sm_init_flag = init;
    delete clDrawError::getInstance();
}

TEST_F(IOTest, CameraOffsetsAreLimitedAndSavedOnlyBySaveSetting) {
    const nsTestMode::stCaptureWindow w = nsTestMode::CaptureWindow(3, -2);
    EXPECT_EQ(w.x, 3);
    EXPECT_EQ(w.y, 4);
    EXPECT_EQ(w.w, 640);
    EXPECT_EQ(w.h, 467);

    m_store->m_camSet[0] = -2;
    m_store->m_camSet[1] = 3;
    // Known offsets are put into the file first, so that the check after CANCEL has something to
    // compare with.
    ASSERT_TRUE(m_store->SaveCamSetParam());
    const float cx = static_cast<float>(SCREEN_W / 2), cy = static_cast<float>(SCREEN_H / 2);
    auto* f = Start<clSeqTestModeCamSetThread>();
    Frame(0, f);
    EXPECT_EQ(TextAt(cx + 380, cy), "-2");
    EXPECT_EQ(TextAt(cx, cy + 250), "3");
    Press(SW_UP, f, 2);  // RIGHT
    // Eleven steps from 3 would lead to 14, but the offset stops at 10.
    Press(SW_ENTER, f, 11);
    EXPECT_EQ(TextAt(cx, cy + 250), "10");
    Press(SW_UP, f);
    Press(SW_UP, f);  // DOWN
    Press(SW_ENTER, f);
    // SET: CANCEL keeps the adjusted values on the screen only.
    Press(SW_DOWN, f, 3);
    Press(SW_ENTER, f);
    EXPECT_EQ(RedOf({"CANCEL", "SAVE SETTING"}), "SAVE SETTING");
    EXPECT_EQ(TextAt(160, 100), "");
    Press(SW_UP, f);
    Press(SW_ENTER, f);
    EXPECT_EQ(RedOf({"UP", "SET", "EXIT"}), "EXIT");
    EXPECT_EQ(TextAt(cx + 380, cy), "-3");
    {
        // The file still holds the stored offsets (read beside the running screen's store).
        clFileSaveSystem f("testmode/camset.bin", "rb");
        int32_t stored[2] = {};
        // The file is read as two 32-bit integers in one block, so the return value counts one
        // block and not eight bytes.
        ASSERT_EQ(f.read(stored, sizeof stored, 1), 1u);
        EXPECT_EQ(stored[0], -2);
        EXPECT_EQ(stored[1], 3);
    }

    Press(SW_UP, f);  // SET, then SAVE SETTING
    Press(SW_ENTER, f);
    // The question starts on SAVE SETTING, so a second ENTER confirms it without moving the
    // cursor.
    Press(SW_ENTER, f);
    EXPECT_EQ(RedOf({"UP", "SET", "EXIT"}), "EXIT");
    Press(SW_ENTER, f);
    RunOut(f);
    const clTestMode& s = Reload();
    EXPECT_EQ(s.m_camSet[0], -3);
    EXPECT_EQ(s.m_camSet[1], 10);
}

// Adds a sprite manager to the calibrated fixture and makes it the default, so that what a pattern
// draws can be read back as a list of entries.
class MonitorTest : public IOTest {
protected:
    void SetUp() override {
        IOTest::SetUp();
        clSpriteManager::setDefault(&m_sprites);
    }
    void TearDown() override {
        // The global pointers are cleared before the base class shuts down and before m_sprites
        // goes away with the fixture, so they never point to a dead object.
        clSpriteManager::setDefault(nullptr);
        SetGraphicsMonitor3D(nullptr);
        IOTest::TearDown();
    }
    // One frame (with the display's Apply), then the pattern entries the
    // screen drew into a view (-1: none bound): {image, x, layer}.
    std::vector<std::array<int, 3>> Patterns(clFiber* f, uint16_t held = 0, int view = -1) {
        // The frame is run without handing over the fibre, because the screen is drawn by hand
        // further down, between begin and end and inside the chosen view.
        Frame(held);
        clMonitor3D* m = GetGraphicsMonitor3D();
        if (m) m->Apply();
        const bool bound = m && view >= 0 && m->BindFBO(view);
        if (view >= 0) {
            EXPECT_TRUE(bound) << view;
        }
        m_sprites.begin();
        // Starts a new text record as well, so FrameTexts afterwards holds the texts of this one
        // draw.
        nsTestMode::BeginFrame();
        f->Draw();
        m_sprites.end();
        if (bound) m->UnbindFBO(view);
        std::vector<std::array<int, 3>> out;
        // The entries are walked in the order they are held until a null pointer ends the list.
        // Sprites with other image numbers, such as those of the menu, are passed over.
        for (int i = 0; const clSpriteManager::stDrawEntry* e = m_sprites.getDrawEntry(i); ++i)
            for (int image : {51, 2, 62, 243, 485, 486})
                if (e->image == image)
                    out.push_back({image, static_cast<int>(e->corner[0][0]), static_cast<int>(e->layer)});
        return out;
    }
    // ENTER released, then pressed.
    std::vector<std::array<int, 3>> Enter(clFiber* f) {
        // The release comes first because ENTER may still be held from the call before, and a held
        // switch would not count as a new press.
        Patterns(f);
        return Patterns(f, SW_ENTER);
    }
    clSpriteManager m_sprites{256};
};

using Entries = std::vector<std::array<int, 3>>;

TEST_F(MonitorTest, EnterWalksThePatterns) {
    auto* f = Start<clSeqTestModeMonitorThread>();
    EXPECT_TRUE(Patterns(f).empty());
    EXPECT_EQ(RedOf({"GRADATION PATTERN", "EXIT"}), "EXIT");
    Patterns(f, SW_DOWN);
    EXPECT_EQ(Enter(f), (Entries{{51, 0, 4}}));
    EXPECT_EQ(m_store->m_monitorPattern, 1);
    EXPECT_TRUE(nsTestMode::FrameTexts().empty());  // nothing over the pattern
    Patterns(f, SW_DOWN);                            // the cursor is frozen
    // Closing a pattern moves the cursor to the next row by itself. The DOWN above had no effect,
    // so the step to CROSSHATCH PATTERN comes from the close alone.
    EXPECT_EQ(Enter(f), Entries{});
    EXPECT_EQ(m_store->m_monitorPattern, 0);
    EXPECT_EQ(RedOf({"GRADATION PATTERN", "CROSSHATCH PATTERN", "EXIT"}), "CROSSHATCH PATTERN");
    EXPECT_EQ(Enter(f), (Entries{{2, 0, 4}}));
    Enter(f);
    EXPECT_EQ(Enter(f), (Entries{{62, 0, 4}}));
    Enter(f);
    // Scrolling: two copies 1440 apart, 6 pixels a frame.
    EXPECT_EQ(Enter(f), (Entries{{243, -6, 4}, {243, 1434, 0}}));
    EXPECT_EQ(Patterns(f), (Entries{{243, -12, 4}, {243, 1428, 0}}));
    Enter(f);
    // No stereoscopic monitor: the 3D pattern is a blank screen.
    EXPECT_EQ(Enter(f), Entries{});
    // The store still marks a pattern as shown although nothing was drawn, so the blank screen
    // counts as a pattern and ENTER has to close it.
    EXPECT_EQ(m_store->m_monitorPattern, 1);
    Enter(f);
    EXPECT_EQ(RedOf({"3D VIEW PATTERN", "EXIT"}), "EXIT");
    Enter(f);
    RunOut(f);
}

TEST_F(MonitorTest, EachEyeSeesItsOwnPicture) {
    nsTest::clGLTestContext gl;
    // The two views are frame buffers and need a real GL context.
    RG_REQUIRE_GL(gl);
    clFrameBufferObjectManager targets;
    nsTest::clTestMonitor3D monitor;
    monitor->SetUse3D(true);
    // Both switch positions get the same ratio, so the depth of -0.25 expected below does not
    // depend on which one is in force.
    for (int sw : {1, 2}) monitor->Set2DRatio(0.25f, sw);
    monitor.Settle(2);
    auto* f = Start<clSeqTestModeMonitorThread>();
    Patterns(f, SW_UP);
    // Stereo off draws no view: the first picture.
    EXPECT_EQ(Enter(f), (Entries{{485, 0, 4}}));
    EXPECT_EQ(monitor->GetSwitch(), 1);
    EXPECT_EQ(monitor->GetUseSetting(), true);
    EXPECT_FLOAT_EQ(m_sprites.getDrawEntry(0)->stereoDepth, -0.25f);
    // View 0 must receive picture 485 and view 1 picture 486. Exchanging them would give each eye
    // the other's image.
    EXPECT_EQ(Patterns(f, 0, 0), (Entries{{485, 0, 4}}));
    EXPECT_EQ(Patterns(f, 0, 1), (Entries{{486, 0, 4}}));
    // The merge swaps the eyes with flip on; the views keep their pictures.
    monitor->SetFlip(true);
    EXPECT_EQ(Patterns(f, 0, 0), (Entries{{485, 0, 4}}));
    EXPECT_EQ(Patterns(f, 0, 1), (Entries{{486, 0, 4}}));
    EXPECT_EQ(Enter(f), Entries{});
    EXPECT_EQ(monitor->GetSwitch(), 0);
    EXPECT_FALSE(monitor->GetUseSetting());
    EXPECT_EQ(RedOf({"3D VIEW PATTERN", "EXIT"}), "EXIT");

    // Left while shown: the screen's end returns the display to 2D.
    Patterns(f, SW_UP);
    Enter(f);
    EXPECT_EQ(monitor->GetSwitch(), 1);
    KillAll();
    // Called by hand because KillAll runs no further frame through Patterns, which otherwise
    // applies the change of display mode.
    monitor->Apply();
    EXPECT_EQ(monitor->GetSwitch(), 0);
    EXPECT_EQ(m_store->m_monitorPattern, 0);
}

}  // namespace
