#include <vector>

#include "ScreenFixture.h"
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
