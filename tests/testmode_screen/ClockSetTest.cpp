/*
 * Checks the stepping of one field of a date and the clock screen built on it. The table test
 * calls StepClock directly. The screen test edits the year by key presses, then looks for the new
 * year in clDateTime, on the OTHERS screen and after a reload of the store.
 */
#include "ScreenFixture.h"
#include "testmode_screen/SeqTestModeClockSet.h"
#include "testmode_screen/SeqTestOther.h"

using namespace nsScreenTest;

TEST(ClockStep, CarriesAndStaysWithinTheRestoredYears) {
    // Fields run 0 year, 1 month, 2 day, 3 hour, 4 minute. A month step from 31 January lands on
    // 28 February, and a step that would leave 2011 to 2099 changes nothing.
    const struct {
        clDateTime from;
        int field, step;
        clDateTime want;
    } cases[] = {
        {clDateTime(2026, 1, 31, 10, 0, 0, 0, 0), 1, 1, clDateTime(2026, 2, 28, 10, 0, 0, 0, 0)},
        {clDateTime(2026, 3, 1, 12, 59, 0, 0, 0), 4, 1, clDateTime(2026, 3, 1, 13, 0, 0, 0, 0)},
        {clDateTime(2026, 3, 1, 12, 0, 0, 0, 0), 2, -1, clDateTime(2026, 2, 28, 12, 0, 0, 0, 0)},
        {clDateTime(2011, 1, 1, 0, 0, 0, 0, 0), 4, -1, clDateTime(2011, 1, 1, 0, 0, 0, 0, 0)},
        {clDateTime(2011, 6, 1, 0, 0, 0, 0, 0), 0, -1, clDateTime(2011, 6, 1, 0, 0, 0, 0, 0)},
        {clDateTime(2099, 12, 31, 23, 59, 0, 0, 0), 3, 1, clDateTime(2099, 12, 31, 23, 59, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        clDateTime t(c.from);
        nsTestMode::StepClock(&t, c.field, c.step);
        EXPECT_TRUE(t == c.want) << c.from << " field " << c.field << " step " << c.step << " gave " << t;
    }
}

namespace {
class ClockSet : public clScreenTest {};
}  // namespace

TEST_F(ClockSet, SetMovesTheGameClockNotTheSystemClock) {
    const unsigned long long system = g_clock;
    auto* f = Start<clSeqTestModeClockSetThread>();
    Frame(0, f);
    EXPECT_EQ(TextAt(220, 160), "26");
    EXPECT_EQ(TextAt(270, 160), "+ 2000");
    Press(SW_DOWN, f);  // EXIT -> YEAR
    Press(SW_ENTER, f);
    Press(SW_UP, f);  // 2027
    Press(SW_ENTER, f);
    unsigned colour = 0;
    EXPECT_EQ(TextAt(220, 160, &colour), "27");
    EXPECT_EQ(colour, kRed);
    // The first UP goes back from YEAR to EXIT, the second on to SET.
    Press(SW_UP, f, 2);  // SET
    Frame(SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(clDateTime().getYear(), 2027);
    EXPECT_EQ(g_clock, system);
    // OTHERS shows the new clock.
    auto* others = Start<clSeqTestOtherThread>();
    Frame(0, others);
    bool shown = false;
    for (const nsTestMode::stTraceText& t : nsTestMode::FrameTexts())
        shown = shown || t.text.find("2027") != std::string::npos;
    EXPECT_TRUE(shown);
    KillAll();
    // Survives a power cycle through the store's clock offsets.
    Reload();
    // A new locale takes over, so 2027 must come from the reloaded store.
    m_locale = std::make_unique<clLocale>();
    EXPECT_EQ(clDateTime().getYear(), 2027);
}
