// The top-level flow over scripted screens: which of clock check, test-mode
// wait, boot, course-preload check, credit and test mode run, in what order,
// for the codes they return; and the operator settings and link resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FlowFixture.h"
#include "audio/SNDApi.h"
#include "seq/SeqFlowMain.h"

#include "common/Config.h"
#include "draw/DrawManager.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"

namespace {

using nsFlowTest::clFlowTest;

// Each fixture test loads m_script with the codes its screens return and with actions that run
// inside a screen, then calls SeqFlowMain, netConnectSetting or setTestModeSetting. Screen order
// is read back from the script's log. State that lives only during the run is copied out by the
// actions, since SeqFlowMain deletes the application object before it returns. The last test
// leaves the fixture aside: it calls SetupFixedFog for three settings and reads the result back
// from GL.
class SeqFlowMainTest : public clFlowTest {};

TEST_F(SeqFlowMainTest, ScreensFollowTheCodesTheyReturn) {
    // Each name in codes has a queue, one code per run of that screen. With app {5, 1} the first
    // credit returns 5, which leads to the test mode and a boot without preload, and the second
    // returns 1 and quits. Every row must end in a code that tears down (1 from clock, test or
    // app, 7 from boot), or the flow would go on to another credit. A boot code is acted on only
    // after the preload, so "preload" is also listed for boot codes 5 and 7.
    struct stCase {
        const char* what;
        std::map<std::string, std::deque<int>> codes;
        std::vector<std::string> order;
    } cases[] = {
        {"a clock check asking to quit tears down at once", {{"clock", {1}}}, {"clock"}},
        {"clock check 5 enters the test mode before any boot, then boots without a preload",
         {{"clock", {5}}, {"app", {1}}},
         {"clock", "test", "boot", "app"}},
        {"clock check 25 runs the test-mode wait, then the first boot with its preload",
         {{"clock", {25}}, {"app", {1}}},
         {"clock", "wait", "boot", "preload", "app"}},
        {"a test-mode wait returning 5 runs the test mode, then a boot",
         {{"clock", {25}}, {"wait", {5}}, {"app", {1}}},
         {"clock", "wait", "test", "boot", "app"}},
        {"the preloads only on the first boot: a credit returning 5 leads to the test mode and a new boot",
         {{"app", {5, 1}}},
         {"clock", "boot", "preload", "app", "test", "boot", "app"}},
        {"a credit returning 0 runs the next at once; another code starts the next credit without a boot",
         {{"app", {0, 24, 1}}},
         {"clock", "boot", "preload", "app", "app", "app"}},
        {"the test mode returning 1 quits without booting again", {{"clock", {5}}, {"test", {1}}}, {"clock", "test"}},
        {"a boot code of 2 is taken like 0", {{"boot", {2}}, {"app", {1}}}, {"clock", "boot", "preload", "app"}},
        {"a boot code other than 0, 2 and 5 tears down", {{"boot", {7}}}, {"clock", "boot", "preload"}},
        {"a boot returning 5 runs the test mode and boots again",
         {{"boot", {5, 0}}, {"app", {1}}},
         {"clock", "boot", "preload", "test", "boot", "app"}},
        {"25 after a credit runs the wait, then the next credit of the booted cabinet",
         {{"app", {25, 1}}},
         {"clock", "boot", "preload", "app", "wait", "app"}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives the run and the flow can leave this flag at 0, so it is set again for
        // each row to begin as a power-on.
        m_store->m_powerOn = 1;
        m_script.log.clear();
        m_script.codes = c.codes;
        EXPECT_EQ(SeqFlowMain(), 0);
        std::vector<std::string> order;
        // The log also holds "wakeup" entries; they are dropped because the rows compare only the
        // order of the screens.
        for (const std::string& s : m_script.log)
            if (s != "wakeup") order.push_back(s);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(clApplication::getInstance(), nullptr) << "the application object is deleted";
    }
}

TEST_F(SeqFlowMainTest, KeySixIsFreedAfterEachCreditLoopNotBetweenItsCredits) {
    std::vector<bool> keySix;
    // Code 0 starts the second credit inside the same loop, so it still finds the key the first
    // one entered. Code 24 ends the loop and frees the key, so the third credit finds it gone:
    // false, true, false.
    m_script.codes["app"] = {0, 24, 1};
    m_script.action["app"] = [&] {
        // Recorded before entering, so each value tells what the previous credit left behind.
        keySix.push_back(isEntered(6));
        enter(6);
    };
    SeqFlowMain();
    EXPECT_EQ(keySix, (std::vector<bool>{false, true, false}));
}

TEST_F(SeqFlowMainTest, TestModeHoldsTheCabinetAndLeavesItClean) {
    m_script.codes["clock"] = {5};
    m_script.codes["test"] = {1};
    clApplication* seen = nullptr;
    bool testModeFlag = false;
    int scene = -1;
    m_script.action["test"] = [&] {
        // Copied out here because the application object no longer exists once SeqFlowMain
        // returns; afterwards the pointer is only compared with null.
        seen = clApplication::getInstance();
        testModeFlag = seen && seen->m_test_mode;
        scene = m_game->m_scene;
        // Set while the test mode runs, so the 0 expected at the end shows that the flow clears
        // the count after the test mode, not merely before it.
        m_store->m_usedCredits = 7;
    };
    m_game->m_gameOverPending = true;
    m_game->m_battleMember[2] = true;
    m_store->m_powerOn = 1;
    SeqFlowMain();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(testModeFlag);
    EXPECT_EQ(scene, 31);
    EXPECT_EQ(m_store->m_powerOn, 0) << "the next boot is not the power-on boot";
    EXPECT_FALSE(m_game->m_gameOverPending);
    EXPECT_FALSE(m_game->m_battleMember[2]);
    EXPECT_EQ(m_store->m_usedCredits, 0);
    EXPECT_EQ(clGame::GetDummyGhostId(&m_game->m_player[0]), clGhostId(clGhostId::DMY, 0));
}

TEST_F(SeqFlowMainTest, BootRunsWithTheErrorChecksOffAndTheMergeIntakeOn) {
    bool checksOff = false, intake = false;
    m_script.action["boot"] = [&] {
        checksOff = clApplication::getInstance()->m_no_error_check;
        intake = m_game->m_mergeIdleScreen;
        // Raised during the boot, while the checks are off; the first credit must find it dropped,
        // or an error from booting would carry over into play.
        clApplication::getInstance()->m_error_pending = true;
    };
    // These start at the values that fail, so the test cannot pass if the credit's action is never
    // run.
    bool after = true, pending = true;
    m_script.action["app"] = [&] {
        after = clApplication::getInstance()->m_no_error_check;
        pending = clApplication::getInstance()->m_error_pending;
    };
    m_script.codes["app"] = {1};
    SeqFlowMain();
    EXPECT_TRUE(checksOff);
    EXPECT_TRUE(intake);
    EXPECT_FALSE(after);
    EXPECT_FALSE(pending);
}

TEST_F(SeqFlowMainTest, NetConnectSettingResetsTheBattleLinkWatch) {
    // netConnectSetting takes no arguments and reaches this object as the current application, so
    // it must be constructed before the call.
    clApplication app;
    app.m_link_lost = app.m_link_ended = app.m_link_force_error = app.m_link_trouble = app.m_link_first_lost = true;
    app.m_battle_entrants = 3;
    app.m_link_peak = 2;
    app.m_link_count = 40;
    m_game->m_mode = static_cast<enGameMode>(2);
    m_game->m_requestedMode = 2;
    netConnectSetting();
    EXPECT_FALSE(app.m_link_lost || app.m_link_ended || app.m_link_force_error || app.m_link_trouble ||
                 app.m_link_first_lost);
    EXPECT_EQ(app.m_battle_entrants + app.m_link_peak + app.m_link_count, 0);
    EXPECT_EQ(static_cast<int>(m_game->m_mode), 1);
    EXPECT_EQ(m_game->m_requestedMode, 1);
}

// The calibration goes to the input from the slots I/F INITIALIZE writes
// (centre, gas rest, left, right, gas full, brake rest).
TEST_F(SeqFlowMainTest, OperatorSettingsApplyTheCalibrationFromItsStoreSlots) {
    using J = clInputDeviceJamma;
    // These are static members that outlive the test, so they are kept here in the order handle
    // centre, left, right, accelerator rest, full, brake rest, and put back at the end.
    const long saved[] = {J::sm_handle_center, J::sm_handle_left_max, J::sm_handle_right_max,
                          J::sm_accel_center,  J::sm_accel_max,       J::m_left_pedal_std};
    // All values differ, so a mixed-up slot shows. Slots 0, 1, 5, 6, 7 and 8 are the ones expected
    // below: slot 1 (5000) becomes the accelerator's rest and slot 5 (10000) the handle's left
    // end. The 7, 8 and 600 in slots 2 to 4 must turn up in none of the six.
    const float cal[clTestMode::CALIBRATION_NUM] = {30000, 5000, 7, 8, 600, 10000, 50000, 55000, 2000};
    std::copy(cal, cal + clTestMode::CALIBRATION_NUM, m_store->m_calibration);
    setTestModeSetting();
    EXPECT_EQ((std::vector<long>{J::sm_handle_center, J::sm_handle_left_max, J::sm_handle_right_max,
                                 J::sm_accel_center, J::sm_accel_max, J::m_left_pedal_std}),
              (std::vector<long>{30000, 10000, 50000, 5000, 55000, 2000}));
    // The check above is non-fatal, so the old calibration is put back even when it fails.
    clInputDevice::setJammaHandleLeftMax(saved[1]);
    clInputDevice::setJammaHandleRightMax(saved[2]);
    clInputDevice::setJammaHandleCenter(saved[0]);
    clInputDevice::setJammaAccelCenter(saved[3]);
    clInputDevice::setJammaAccelMax(saved[4]);
    J::m_left_pedal_std = saved[5];
}

TEST(SeqFlowFog, FixedFunctionFogFollowsTheMapShaderSettingAndTheDrawManager) {
    nsTest::clGLTestContext gl;
    RG_REQUIRE_GL(gl);
    clRenderState rs;
    clConfig config;
    config.USE_DRAW_SHADER = false;
    const struct {
        // In the last row the fog is off, yet the fixed-function setup still runs: GL_FOG stays
        // disabled while the linear mode, range and colour are written, with red halved from 0.8
        // to 0.4. In the first row nothing is written, so red stays at the 0 set before the call.
        const char* what;
        bool mapShader, fog, half;
        bool fixedFog, glFog;
        float colour;  // GL's red, given 0.8 in the manager
    } cases[] = {
        {"map shaders: GL's fog is the map shaders' business", true, true, false, false, false, 0.0f},
        {"fixed function, fog on", false, true, false, true, true, 0.8f},
        {"fixed function, fog off, colour halved", false, false, true, true, false, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GL keeps its state between rows, so each starts from fog off, black and GL_EXP. Without
        // this, the linear mode left by one row could pass for the work of the next.
        glDisable(GL_FOG);
        const float black[4] = {0, 0, 0, 1};
        glFogfv(GL_FOG_COLOR, black);
        glFogi(GL_FOG_MODE, GL_EXP);
        config.USE_MAP_SHADER = c.mapShader;
        clDrawManager dm;
        dm.fog = c.fog;
        dm.fogHalfColor = c.half;
        dm.fogStart = 50.0f;
        dm.fogEnd = 900.0f;
        dm.fogColor[0] = 0.8f;
        SetupFixedFog();
        EXPECT_EQ(dm.fixedFog, c.fixedFog);
        EXPECT_EQ(glIsEnabled(GL_FOG) == GL_TRUE, c.glFog);
        GLint mode = 0;
        glGetIntegerv(GL_FOG_MODE, &mode);
        EXPECT_EQ(mode, c.fixedFog ? GL_LINEAR : GL_EXP);
        float start = 0, end = 0, colour[4] = {};
        glGetFloatv(GL_FOG_START, &start);
        glGetFloatv(GL_FOG_END, &end);
        glGetFloatv(GL_FOG_COLOR, colour);
        if (c.fixedFog) {
            EXPECT_FLOAT_EQ(start, 50.0f);
            EXPECT_FLOAT_EQ(end, 900.0f);
            // The reset above set alpha to 1, so a 0 here can only have been written by
            // SetupFixedFog.
            EXPECT_FLOAT_EQ(colour[3], 0.0f);
        }
        EXPECT_NEAR(colour[0], c.colour, 1e-3f);
    }
}

}  // namespace
