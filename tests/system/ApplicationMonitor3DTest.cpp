// The frame loop's stereo steps: the 2D/3D button with its voices, the
// scenes and modes where it does nothing, and where the setting menu opens.
#include <gtest/gtest.h>

#include <vector>

#include "draw/Monitor3DTestSupport.h"
#include "system/ApplicationTestSupport.h"
#include "system/Monitor3DSetting.h"

namespace {

using nsTest::ApplicationFixture;

class clStereoPeers : public nsTest::clScriptPeers {
public:
    bool isEffect3D() const override { return effect3D; }
    void oneshotPlay(int id) override { played.push_back(id); }
    bool effect3D = true;
    std::vector<int> played;
};

constexpr int BUTTON_3D = 10, BUTTON_DECIDE = 1;

class ApplicationMonitor3DTest : public ApplicationFixture {
protected:
    void TearDown() override {
        clApplicationPeers::set(&peers);
        ApplicationFixture::TearDown();
    }
    // A press and a release of a joypad button, each a frame of Update (which
    // reads the input) and Apply.
    void Press(int button) {
        for (int held : {1, 0}) {
            m_joy.Push(JS_EVENT_BUTTON, button, held);
            app->Update();
            monitor->Apply();
        }
    }

    nsTest::clTestMonitor3D monitor;
    clStereoPeers stereoPeers;
};

TEST_F(ApplicationMonitor3DTest, TheButtonStepsTheStrengthAndPlaysItsVoice) {
    monitor.Stereo(clMonitor3D::TYPE_SIDE_BY_SIDE, 0);
    stereoPeers.scene = 21;
    std::vector<int> switches;
    for (int i = 0; i < 3; ++i) {
        Press(BUTTON_3D);
        switches.push_back(monitor->GetSwitch());
    }
    EXPECT_EQ(switches, (std::vector<int>{1, 2, 0}));
    // The three voices stop, then the new strength's plays.
    EXPECT_EQ(stereoPeers.oneshotStops, 9);
    EXPECT_EQ(stereoPeers.played, (std::vector<int>{126, 127, 125}));
}

TEST_F(ApplicationMonitor3DTest, NothingInTheAttractBootAndTestScenesInTestModeOrFlat) {
    monitor.Stereo(clMonitor3D::TYPE_SIDE_BY_SIDE, 1);
    for (int scene : {0, 1, 8, 14, 30, 32, 33, 34}) {
        stereoPeers.scene = scene;
        Press(BUTTON_3D);
        EXPECT_EQ(monitor->GetSwitch(), 1) << "scene " << scene;
    }
    stereoPeers.scene = 21;
    app->m_test_mode = true;
    Press(BUTTON_3D);
    EXPECT_EQ(monitor->GetSwitch(), 1) << "test mode";
    app->m_test_mode = false;
    stereoPeers.effect3D = false;
    Press(BUTTON_3D);
    EXPECT_EQ(monitor->GetSwitch(), 1) << "a scene without stereo effects";
    stereoPeers.effect3D = true;
    monitor->SetUse3D(false);
    monitor->Apply();
    Press(BUTTON_3D);
    EXPECT_EQ(monitor->GetSwitch(), 1) << "stereo off";
    EXPECT_TRUE(stereoPeers.played.empty());
}

TEST_F(ApplicationMonitor3DTest, TheMenuOpensOnlyWhileTheMonitorTestAllowsIt) {
    stereoPeers.scene = 21;
    Press(BUTTON_DECIDE);
    EXPECT_FALSE(app->GetMonitor3DSetting().IsStart()) << "the accelerator elsewhere";
    app->SetMonitor3DSettingOpenable(true);
    Press(BUTTON_DECIDE);
    EXPECT_TRUE(app->GetMonitor3DSetting().IsStart());
    // The opening press chose no row: the menu stays open for the next one.
    Press(BUTTON_DECIDE);
    EXPECT_TRUE(app->GetMonitor3DSetting().IsStart());
    app->SetMonitor3DSettingOpenable(false);
}

}  // namespace
