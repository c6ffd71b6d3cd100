#include <memory>
#include <vector>

#include "ScreenFixture.h"
#include "camsim/CamSim.h"
#include "graphics/GLTestContext.h"
#include "system/CameraDeviceManager.h"
#include "system/DrawError.h"
#include "testmode_screen/SeqTestModeEmergency.h"

using namespace nsScreenTest;

namespace {
class Emergency : public clScreenTest {};
}  // namespace

TEST_F(Emergency, SteeringPowerOffIsSavedAndShownInTheStatusLines) {
    auto* f = Start<clSeqTestModeEmergencyThread>();
    Frame(0, f);
    Press(SW_DOWN, f);  // EXIT -> STEERING POWER
    Press(SW_ENTER, f);
    // A hold toggles on the press, on frame 40 and on frame 60.
    std::vector<int> toggles;
    std::string last = TextAt(370, 160);
    for (int i = 1; i <= 60; ++i) {
        Frame(SW_DOWN, f);
        const std::string now = TextAt(370, 160);
        if (now != last) toggles.push_back(i);
        last = now;
    }
    EXPECT_EQ(toggles, (std::vector<int>{1, 40, 60}));
    EXPECT_EQ(last, "OFF");
    Frame(0, f);
    Press(SW_ENTER, f);
    EXPECT_EQ(m_store->m_steeringPower, 0);
    EXPECT_EQ(m_store->m_cameraMode, 1) << "the other flags by name, unchanged";
    EXPECT_EQ(m_store->m_effect3D, 1);
    KillAll();
    EXPECT_EQ(Reload().m_steeringPower, 0);

    // The status lines of the test-mode menu report it in red.
    m_config->USE_JAMMA_DEVICE = true;
    clDrawError::create();
    m_app->m_test_mode = true;
    m_store->m_errorOverlay = 1;
    nsTestMode::BeginFrame();
    clDrawError::getInstance()->TestModeDrawError();
    EXPECT_EQ(ColourOf("STEERING POWER / OFF"), kRed);
    m_store->m_monitorPattern = 1;  // a monitor pattern covers the menu
    nsTestMode::BeginFrame();
    clDrawError::getInstance()->TestModeDrawError();
    EXPECT_EQ(ColourOf("STEERING POWER / OFF"), 0u);
    delete clDrawError::getInstance();
}

// A camera turned on by hand that never comes up: the screen waits ten
// seconds of frames for it, then counts it as in error and goes on.
namespace {
class EmergencyCamera : public clScreenTest {
protected:
    void SetUp() override {
        if (!m_gl.ok()) GTEST_SKIP() << "no X display";
        clScreenTest::SetUp();
        m_cam.faults().nodeAfterLookups = 1 << 30;  // the device node never appears
        clUVCCameraDevice::set(&m_cam);
        m_manager = std::make_unique<clCameraDeviceManager>();
    }
    void TearDown() override {
        m_manager.reset();
        clUVCCameraDevice::set(nullptr);
        clScreenTest::TearDown();
    }
    nsTest::clGLTestContext m_gl{640, 480};
    clCamSim m_cam;
    std::unique_ptr<clCameraDeviceManager> m_manager;
};
}  // namespace

TEST_F(EmergencyCamera, ACameraThatNeverComesUpStopsTheWaitAfterTenSeconds) {
    m_store->m_cameraMode = 0;
    m_store->m_manualCamera = 0;
    m_store->m_cameraError = 0;
    auto* f = Start<clSeqTestModeEmergencyThread>();
    Frame(0, f);
    Press(SW_DOWN, f, 2);  // EXIT -> CAMERA
    Press(SW_ENTER, f);    // edit the camera flag, left OFF
    Press(SW_ENTER, f);    // the manual camera question, on OFF
    Press(SW_UP, f);       // ON
    Frame(SW_ENTER, f);
    int frames = 0;
    while (m_store->m_cameraError == 0 && frames < 2000) {
        Frame(0, f);
        ++frames;
    }
    EXPECT_EQ(m_store->m_cameraError, 1);
    EXPECT_GE(frames, 590) << "the camera had its ten seconds";
    EXPECT_LE(frames, 610);
    EXPECT_FALSE(m_manager->IsDevice()) << "not started";
    EXPECT_TRUE(Live(f)) << "the screen goes on";
    KillAll();
    EXPECT_EQ(Reload().m_manualCamera, 1);
}
