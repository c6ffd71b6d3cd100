/*
 * Steps the OTHERS screen frame by frame and checks the texts and colours it draws and the unit
 * setting it saves. The screen is opened twice, the second time with PCB ID 2, where the CLOCK
 * SETTING line is gone.
 */
#include "ScreenFixture.h"
#include "testmode_screen/SeqTestOther.h"

using namespace nsScreenTest;

namespace {
class Others : public clScreenTest {};
}  // namespace

TEST_F(Others, MeasurementIsSavedAndTheClockSettingNeedsPcbOne) {
    m_store->m_othersCursor = 7;
    auto* f = Start<clSeqTestOtherThread>();
    Frame(0, f);
    EXPECT_EQ(TextAt(220, 130), m_config->getVersionString());
    EXPECT_EQ(TextAt(220, 240), "000000 000000");
    EXPECT_EQ(TextAt(70, 130), "APP    :");
    EXPECT_EQ(TextAt(270, 360), "JPN");
    EXPECT_EQ(ColourOf("CLOCK SETTING"), kWhite);
    Press(SW_UP, f, 3);  // EXIT -> MEASUREMENT
    Press(SW_ENTER, f);
    Press(SW_DOWN, f);
    Press(SW_ENTER, f);
    EXPECT_EQ(TextAt(270, 390), "MILES");
    KillAll();
    // Reload builds the store from the files, so 0 here shows that MILES reached the disk.
    EXPECT_EQ(Reload().m_units, 0);

    m_store->m_pcbId = 2;
    m_store->m_othersCursor = 7;
    auto* g = Start<clSeqTestOtherThread>();
    Frame(0, g);
    EXPECT_EQ(ColourOf("CLOCK SETTING"), 0u) << "not drawn";
    EXPECT_EQ(TextAt(70, 420), "EMERGENCY MODE SETTING");
    // Two steps up instead of three, because the cursor passes over the missing CLOCK SETTING.
    Press(SW_UP, g, 2);  // EXIT -> EMERGENCY -> MEASUREMENT
    Frame(0, g);
    EXPECT_EQ(ColourOf("MEASUREMENT"), kRed);
    Press(SW_DOWN, g);
    Frame(0, g);
    EXPECT_EQ(ColourOf("EMERGENCY MODE SETTING"), kRed);
    KillAll();
}
