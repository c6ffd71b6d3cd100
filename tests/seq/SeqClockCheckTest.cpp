// The clock check against the game clock's system-clock seam and recorded
// root commands.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Locale.h"
#include "seq/AttractFixture.h"
#include "seq/SeqClockCheck.h"

namespace {

// Runs the clock-check fiber on a clock the tests set by hand, so that a reading from 2010 or 2011
// decides its path. The fixture puts Clock() into clLocale's seam and the tests move s_now between
// frames. What the fiber did is then read from the store's flags and offsets, the recorded root
// commands and stderr. A right clock ends the fiber, while a wrong one keeps it alive, so that
// test steps the frames itself and kills it.
unsigned long long s_now;
unsigned long long Clock() { return s_now; }
constexpr unsigned long long k2010 = 1288000000ULL;  // 2010-10-25
constexpr unsigned long long k2011 = 1293840000ULL;  // 2011-01-01 00:00:00

class SeqClockCheckTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(false);
        clLocale::setSystemClock(&Clock);
        // Non-zero values make a reset to 0 visible.
        m_store->m_clockDifference[0] = 3;
        m_store->m_clockSetTime[2] = 4;
    }
    void TearDown() override {
        clLocale::setSystemClock(nullptr);
        nsTest::clAttractTest::TearDown();
    }
};

TEST_F(SeqClockCheckTest, ARightClockEndsInTheFirstFrame) {
    s_now = k2011 + 86400;
    // Starts as an error already latched, so the 0 expected below shows that the check clears it.
    m_store->m_clockError = 1;
    EXPECT_EQ(SeqClockCheckThread(), 0);
    EXPECT_EQ(m_app->m_frame_count, 1);
    EXPECT_EQ(m_store->m_clockError, 0);
    for (const clCommandRunner::stRecord& r : clCommandRunner::getInstance().takeRecords())
        for (const std::string& arg : r.argv) EXPECT_TRUE(arg != "date" && arg != "hwclock") << arg;
    EXPECT_EQ(m_store->m_clockDifference[0], 3);
}

TEST_F(SeqClockCheckTest, AClockBefore2011IsSetOnceAndTheMessageStays) {
    struct stCase {
        const char* what;
        int status;  // of every root command
        bool reset;  // the offsets are reset and saved
    } cases[] = {{"commands succeed", 0, true}, {"commands fail", 1, false}};
    for (const stCase& c : cases) {
        m_store->m_clockDifference[0] = 3;
        m_store->m_clockSetTime[2] = 4;
        clCommandRunner::getInstance().setRecord(true, c.status);
        s_now = k2010;
        testing::internal::CaptureStderr();
        clSeqClockCheckThread* fiber = m_app->CreateFiber<clSeqClockCheckThread>();
        ASSERT_NE(fiber, nullptr);
        Step();
        // Once wrong, always wrong: the clock now reads 2011, the message stays.
        s_now = k2011 + 5;
        Step(5);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fiber->IsClockWrong()) << c.what;
        EXPECT_EQ(LiveFibers(), 1) << c.what;
        EXPECT_EQ(m_store->m_clockError, 1) << c.what;
        EXPECT_FALSE(m_app->m_no_error_check) << c.what;
        // The clock commands, without the frame loop's own.
        std::vector<clCommandRunner::stRecord> records;
        for (const clCommandRunner::stRecord& r : clCommandRunner::getInstance().takeRecords())
            for (const std::string& arg : r.argv)
                if (arg == "date" || arg == "hwclock") records.push_back(r);
        // Six frames have run by now, so two records mean one of each command, even when they
        // fail. The order matters: hwclock copies the system time that date has just set.
        ASSERT_EQ(records.size(), 2u) << c.what;
        const auto& date = records[0].argv;
        const auto& hw = records[1].argv;
        // The argument reads as MMDDhhmmCCYY.ss, so 0101 0000 2011 .00 is 1 January 2011,
        // 00:00:00.
        EXPECT_EQ(std::vector<std::string>(date.end() - 2, date.end()),
                  (std::vector<std::string>{"date", "010100002011.00"}))
            << c.what;
        EXPECT_EQ(std::vector<std::string>(hw.end() - 2, hw.end()),
                  (std::vector<std::string>{"hwclock", "--systohc"}))
            << c.what;
        EXPECT_EQ(m_store->m_clockDifference[0], c.reset ? 0 : 3) << c.what;
        EXPECT_EQ(m_store->m_clockSetTime[2], c.reset ? 0 : 4) << c.what;
        if (c.reset) {
            EXPECT_EQ(m_store->m_clockSetSystemTime.getYear(), 2011);
        }
        // A failure is reported in one line, not once per frame.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.reset ? 0 : 1) << c.what << err;
        KillAll();
        // Back to true, or the next case would pass its check on the false left by this one.
        m_app->m_no_error_check = true;
    }
}

}  // namespace
