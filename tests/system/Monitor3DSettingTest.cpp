// The stereo setting menu driven by the joypad: its rows, the field of view
// and monitor length coupling, edits reaching the display, the lock and the
// save of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "draw/Monitor3D.h"
#include "draw/Monitor3DPeers.h"
#include "support/TestSupport.h"
#include "system/DebugJoyStick.h"
#include "system/InputDevice.h"
#include "system/InputTestSupport.h"
#include "system/Menu.h"
#include "system/Monitor3DSetting.h"

namespace {

// Frame tests these bits only to choose which joystick events to push, so the menu never receives
// the values themselves. LEFT wins when LEFT and RIGHT are both given.
constexpr uint32_t LEFT = 0x40000000u, RIGHT = 0x80000000u, DOWN = 0x20000000u, DECIDE = 0x2;

// Drives one menu with a scripted joypad against a display loaded from an empty settings file.
// Tests put the cursor on a row, play frames through Press and read the rows back. Because each
// frame runs input, menu and display in turn, an edit made in a frame is handed to the display in
// that same frame.
class Monitor3DSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is not kept here: TearDown reaches the object again through getInstance. The
        // port it owns points at m_joy, which therefore has to outlive it.
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&m_joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
        // The temporary stream closes at the end of the statement, so the display below opens an
        // existing, empty file.
        std::ofstream(m_dir.file("m.csv")) << "";
        m_monitor.reset(new clMonitor3D(m_dir.file("m.csv").c_str()));
        SetGraphicsMonitor3D(m_monitor.get());  // the display the menu saves
        m_menu.Initialize(*m_monitor);
        m_menu.Start();
        // One frame with everything released, so that the first press of a test is a change from
        // up to down.
        Frame(0);
    }
    void TearDown() override {
        // The global pointer is cleared while m_monitor still exists. The fixture's members are
        // destroyed after TearDown, and the pointer would dangle from then on.
        SetGraphicsMonitor3D(nullptr);
        // Both singletons go, so that the next test's SetUp starts with new ones. The input device
        // is deleted before the joystick that was made ahead of it.
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
    }
    // Pushes the full state of both axes and the button each time, so a bit left out is a release:
    // Frame(LEFT) gives axis 0 = -32767, axis 1 = 0 and button 1 = 0. The events must be pushed
    // before the device update, and that must run before the menu update, or the menu would see
    // the input a frame late.
    void Frame(uint32_t bits) {
        m_joy.Push(JS_EVENT_AXIS, 0, (bits & LEFT) ? -32767 : (bits & RIGHT) ? 32767 : 0);
        m_joy.Push(JS_EVENT_AXIS, 1, (bits & DOWN) ? 32767 : 0);
        m_joy.Push(JS_EVENT_BUTTON, 1, (bits & DECIDE) ? 1 : 0);
        clInputDevice::getInstance()->update();
        m_menu.Update();
        // An Exit decided in Update closes the menu, and the display is then left alone in that
        // frame.
        if (m_menu.IsStart()) m_menu.Setup(m_monitor.get());
    }
    // A press then a release on the row.
    void Press(int row, uint32_t bits) {
        // Setting the cursor directly spares walking down to the row. The released frame ahead of
        // the press makes it a new press whatever came before, and the last frame releases it for
        // the next call.
        m_menu.GetMenu().setCursor(row);
        Frame(0);
        Frame(bits);
        Frame(0);
    }
    float Value(int row) { return m_menu.GetMenu().getValueF(row); }

    // Members are destroyed in reverse order: the menu first, then the display, then the folder
    // with its file, and the joypad state last.
    nsTest::stFakeJoyState m_joy;
    nsTest::clTempDir m_dir;
    std::unique_ptr<clMonitor3D> m_monitor;
    clMonitor3DSetting m_menu;
};

TEST_F(Monitor3DSettingTest, RowsCarryTheirIds) {
    const clMenu& menu = m_menu.GetMenu();
    ASSERT_EQ(menu.getCount(), clMonitor3DSetting::ROWS);
    for (int id :
         {clMonitor3DSetting::ID_USE_3D, clMonitor3DSetting::ID_FOVY, clMonitor3DSetting::ID_VMJ_SLOPE,
          clMonitor3DSetting::ID_NFV_DEBUG, clMonitor3DSetting::ID_SAVE, clMonitor3DSetting::ID_EXIT})
        EXPECT_EQ(menu.getId(id), id);
    EXPECT_EQ(menu.m_cursor, 0);  // opened on the first row, nothing decided
    EXPECT_TRUE(m_menu.IsStart());
}

TEST_F(Monitor3DSettingTest, FieldOfViewAndMonitorLengthFollowEachOther) {
    clMenu& menu = m_menu.GetMenu();
    // Height 796 at length 750.
    menu.setValueF(clMonitor3DSetting::ID_MONITOR_H, 795.0f);
    // setValueF alone is not an edit by the menu. Starting one step short lets the RIGHT press
    // bring the height to 796 and make the other row follow.
    Press(clMonitor3DSetting::ID_MONITOR_H, RIGHT);
    EXPECT_NEAR(Value(clMonitor3DSetting::ID_MONITOR_H), 796.0f, 0.6f);
    const float h = Value(clMonitor3DSetting::ID_MONITOR_H);
    // The angle spans the full height seen from the monitor length: 2 * atan(398 / 750) is about
    // 55.9 degrees, the factor 57.29... turning radians into degrees.
    EXPECT_NEAR(Value(clMonitor3DSetting::ID_FOVY), 2.0f * std::atan(0.5f * h / 750.0f) * 57.2957795f, 0.01f);
    EXPECT_NEAR(Value(clMonitor3DSetting::ID_FOVY), 55.9f, 0.1f);

    // Field of view 60 at height 398: down a step and back up.
    menu.setValueF(clMonitor3DSetting::ID_MONITOR_H, 398.0f);
    // A step down and back leaves the height at 398 but makes it an edit, so the rows that depend
    // on it are worked out again.
    Press(clMonitor3DSetting::ID_MONITOR_H, LEFT);
    Press(clMonitor3DSetting::ID_MONITOR_H, RIGHT);
    menu.setValueF(clMonitor3DSetting::ID_FOVY, 60.0f);
    Press(clMonitor3DSetting::ID_FOVY, LEFT);
    Press(clMonitor3DSetting::ID_FOVY, RIGHT);
    EXPECT_NEAR(Value(clMonitor3DSetting::ID_FOVY), 60.0f, 1e-3f);
    EXPECT_NEAR(Value(clMonitor3DSetting::ID_MONITOR_H), 398.0f, 1e-3f);
    // Here the angle is the one edited, so the height stays and the length follows: 199 / tan(30
    // degrees) is about 344.7.
    EXPECT_NEAR(Value(clMonitor3DSetting::ID_MONITOR_LENGTH), 344.7f, 0.1f);

    // The edit reaches the display's settings in the same frame.
    m_monitor->Apply();
    EXPECT_NEAR(m_monitor->GetPerspectiveConf(1)->monitorLength, Value(clMonitor3DSetting::ID_MONITOR_LENGTH),
                0.01f);
}

TEST_F(Monitor3DSettingTest, SaveWritesTheShownValuesAndALockedMenuSavesNothing) {
    Press(clMonitor3DSetting::ID_USE_3D, RIGHT);
    EXPECT_EQ(m_menu.GetMenu().getValue(clMonitor3DSetting::ID_USE_3D), 1);
    Press(clMonitor3DSetting::ID_SAVE, DECIDE);
    std::stringstream text;
    text << std::ifstream(m_dir.file("m.csv")).rdbuf();
    // The leading newline ties the key to the start of a line, and the closing comma makes sure
    // that TRUE is the whole value.
    EXPECT_NE(text.str().find("\nUSE_3D,TRUE,"), std::string::npos) << text.str().substr(0, 200);

    // A marker in place of the settings: a save of any kind would replace it, so finding it
    // unchanged proves that nothing was written.
    std::ofstream(m_dir.file("m.csv")) << "kept";
    m_menu.Lock();
    Press(clMonitor3DSetting::ID_USE_3D, RIGHT);
    EXPECT_EQ(m_menu.GetMenu().getValue(clMonitor3DSetting::ID_USE_3D), 1) << "greyed rows do not change";
    // The lock is tried both ways, by the direct call here and by the Save row below.
    EXPECT_FALSE(m_menu.SaveConfig());
    Press(clMonitor3DSetting::ID_SAVE, DECIDE);
    std::stringstream kept;
    kept << std::ifstream(m_dir.file("m.csv")).rdbuf();
    EXPECT_EQ(kept.str(), "kept");
    m_menu.Unlock();

    // Exit closes; opening again stays open, the opening press not deciding.
    Press(clMonitor3DSetting::ID_EXIT, DECIDE);
    EXPECT_FALSE(m_menu.IsStart());
    m_menu.Initialize(*m_monitor);
    m_menu.Start();
    Frame(DECIDE);
    Frame(0);
    EXPECT_TRUE(m_menu.IsStart());
}

// The frame loop starts the menu on every decide press: on an open menu that
// press decides the row under the cursor (Exit here), not the first row.
TEST_F(Monitor3DSettingTest, ADecidePressOnAnOpenMenuDecidesTheRowUnderTheCursor) {
    m_menu.GetMenu().setCursor(clMonitor3DSetting::ID_EXIT);
    Frame(0);
    // Start on an open menu must keep the cursor. Were it set back to row 0, the press would miss
    // Exit and the menu would stay open.
    m_menu.Start();
    Frame(DECIDE);
    EXPECT_EQ(m_menu.GetMenu().m_cursor, clMonitor3DSetting::ID_EXIT);
    EXPECT_FALSE(m_menu.IsStart());
}

// The nitro tables as a recorder: loads give one record per view, saves and
// hand-overs are kept.
class clNitroRecorder : public clMonitor3DPeers {
public:
    bool LoadNitro(bool firstView, stNitroEffectParam* nitro, stDOFEffectParam* dof) override {
        if (nitro) *nitro = firstView ? first : third;
        if (dof) *dof = firstView ? firstDof : thirdDof;
        return true;
    }
    bool SaveNitro(bool firstView, const stNitroEffectParam& nitro, const stDOFEffectParam& dof) override {
        saves.push_back({firstView, nitro, dof});
        return true;
    }
    // Keeps only the view and the depth of field. The nitro part of a record in sets is left at
    // its defaults and says nothing about what was passed.
    void SetNitro(bool firstView, const stNitroEffectParam&, const stDOFEffectParam& dof) override {
        sets.push_back({firstView, {}, dof});
    }
    struct stCall {
        bool firstView;
        stNitroEffectParam nitro;
        stDOFEffectParam dof;
    };
    stNitroEffectParam first, third;
    stDOFEffectParam firstDof, thirdDof;
    std::vector<stCall> saves, sets;
};

TEST_F(Monitor3DSettingTest, TheThirdPersonNitroMenuSavesItsEditedNitroDepthOfField) {
    clNitroRecorder peers;
    peers.third.BlurRate = 0.4f;
    peers.third.LengthStart2 = 210;
    peers.thirdDof.FocusNear = 30.0f;
    // Differs from the third person's 30, so loading the wrong view would show 99 in row 52.
    peers.firstDof.FocusNear = 99.0f;
    clMonitor3DPeers::set(&peers);
    {
        // The menu lives in an inner block so that it is destroyed while the recorder is still
        // installed. The recorder is a local too, and is taken out after the block.
        clMonitor3DSetting menu;
        menu.Initialize(*m_monitor);
        menu.Start();
        // Like the fixture's Frame, but for the local menu. Axis 1 is not pushed, so DOWN does
        // nothing here.
        auto frame = [&](uint32_t bits) {
            m_joy.Push(JS_EVENT_AXIS, 0, (bits & LEFT) ? -32767 : (bits & RIGHT) ? 32767 : 0);
            m_joy.Push(JS_EVENT_BUTTON, 1, (bits & DECIDE) ? 1 : 0);
            clInputDevice::getInstance()->update();
            menu.Update();
            if (menu.IsStart()) menu.Setup(m_monitor.get());
        };
        // The menu whose cursor is set is a parameter, because the nitro menu has its own rows yet
        // is run through the main menu's Update and Setup.
        auto press = [&](clMenu& on, int row, uint32_t bits) {
            on.setCursor(row);
            frame(0);
            frame(bits);
            frame(0);
        };
        frame(0);
        press(menu.GetMenu(), clMonitor3DSetting::ID_NITRO_3RD, DECIDE);
        clMonitor3DSettingNitro& nitro = menu.GetNitro(false);
        ASSERT_TRUE(nitro.IsStart());
        EXPECT_FLOAT_EQ(nitro.GetMenu().getValueF(2), 0.4f) << "the stored blur rate shown";
        EXPECT_FLOAT_EQ(nitro.GetMenu().getValueF(52), 30.0f);
        press(nitro.GetMenu(), 52, RIGHT);  // DOF Focus Near, steps of 2
        EXPECT_FLOAT_EQ(nitro.GetDOFParam().FocusNear, 32.0f);
        ASSERT_FALSE(peers.sets.empty()) << "edits reach the hub while the menu is open";
        press(nitro.GetMenu(), 57, DECIDE);  // Save Nitro
        ASSERT_EQ(peers.saves.size(), 1u);
        EXPECT_FALSE(peers.saves[0].firstView);
        EXPECT_FLOAT_EQ(peers.saves[0].dof.FocusNear, 32.0f);
        // Values that were not edited must come back from the save just as they were loaded.
        EXPECT_FLOAT_EQ(peers.saves[0].nitro.BlurRate, 0.4f);
        EXPECT_EQ(peers.saves[0].nitro.LengthStart2, 210);

        press(nitro.GetMenu(), 59, DECIDE);  // Exit: back to the main menu
        EXPECT_FALSE(nitro.IsStart());
        EXPECT_TRUE(menu.IsStart());

        press(menu.GetMenu(), clMonitor3DSetting::ID_NITRO_3RD, DECIDE);
        ASSERT_TRUE(nitro.IsStart());
        nitro.Lock();
        press(nitro.GetMenu(), 57, DECIDE);
        // The count is still the one from the first save.
        EXPECT_EQ(peers.saves.size(), 1u) << "a locked menu saves nothing";
        EXPECT_FALSE(nitro.IsStart()) << "and closes with the trigger";
        nitro.Unlock();
    }
    clMonitor3DPeers::set(nullptr);
}

}  // namespace
