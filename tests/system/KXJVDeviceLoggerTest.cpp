/*
 * Checks the JVS device logger through what it leaves behind: the text of the run's log file and
 * the ring of lines it returns for drawing. Each test feeds errors in through AddR5JVIOError,
 * working in a temporary directory of its own. The clock tests change the static offset source or
 * the registered clock store and then call Update, since a living logger keeps its old offsets
 * until then. Both hooks outlive the logger, so a test that sets one replaces it before ending.
 */
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>

#include "common/ClockStore.h"
#include "common/DateTime.h"
#include "common/Locale.h"
#include "support/TestSupport.h"
#include "system/KXJVDeviceLogger.h"

namespace {

namespace fs = boost::filesystem;

int g_offset[7];
void TestOffset(int offset[7]) {
    for (int i = 0; i < 7; ++i) offset[i] = g_offset[i];
}

TEST(KXJVDeviceLogger, LinesGoToTheRingAndTheRunsFile) {
    nsTest::clTempDir dir;
    clKXJVDeviceLogger log(dir.path());
    EXPECT_EQ(clKXJVDeviceLogger::getInstance(), &log);
    EXPECT_EQ(log.getLogFilePath(), log.getLogDirectory() + "/kxjv-log-00.log");
    log.AddR5JVIOError({"r5JvioAckTxVsync", -22, 3});
    log.SetSeqName("clSeqTitleThread::construct");
    // A null function name is written as unknown_func; the null sequence name set below brings
    // back [unknown], the tag used before any name was set.
    log.AddR5JVIOError({nullptr, -19, 601});
    log.SetSeqName(nullptr);
    log.AddR5JVIOError({"r5JvioTxVsync", -19, 602});

    const std::string text = nsTest::ReadFile(log.getLogFilePath());
    const std::string tails[] = {" [unknown] r5JvioAckTxVsync : res -22 : cnt 3\n",
                                 " [clSeqTitleThread::construct] unknown_func : res -19 : cnt 601\n",
                                 " [unknown] r5JvioTxVsync : res -19 : cnt 602\n"};
    // Each search starts where the last match ended, so the lines must come in this order, and the
    // time stamps before them are skipped. `at` ending at the text's size shows that nothing
    // follows the third line.
    size_t at = 0;
    for (const std::string& t : tails) {
        const size_t found = text.find(t, at);
        ASSERT_NE(found, std::string::npos) << t;
        at = found + t.size();
    }
    EXPECT_EQ(at, text.size());
}

TEST(KXJVDeviceLogger, EleventhLineReplacesTheFirstAndTheNewestIsLowest) {
    nsTest::clTempDir dir;
    clKXJVDeviceLogger log(dir.path());
    // The ring holds ten lines, so the eleventh pushes out res 1 and leaves 11 down to 2, newest
    // first.
    for (int i = 1; i <= 11; ++i) log.AddR5JVIOError({"f", i, 0});
    const auto lines = log.getDrawLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_NE(lines[0].text.find("res 11 "), std::string::npos);
    EXPECT_FLOAT_EQ(lines[0].x, 10.0f);
    EXPECT_FLOAT_EQ(lines[0].y, 200.0f);
    EXPECT_NE(lines[9].text.find("res 2 "), std::string::npos);
    EXPECT_FLOAT_EQ(lines[9].y, 20.0f);
}

TEST(KXJVDeviceLogger, ClockOffsetsShiftTheTimeStamps) {
    // 2026-01-31 23:30:15.250 UTC
    const long long t = 1769902215LL;
    struct stCase {
        int offset[7];
        const char* stamp;
    };
    // Entries 1 to 5 are month, day, hour, minute and second. Entries 0 and 6 leave no mark on the
    // stamp: the last case sets them to 1 and 9 and still gets 1/31 and .250. A month after 1/31
    // is held to 2/28, and 15 s plus 45 s carries into 23:31:00.
    const stCase cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, "1/31 23:30:15.250"},   {{0, 0, 0, 1, 0, 0, 0}, "2/1 00:30:15.250"},
        {{0, 0, 1, 0, 0, 0, 0}, "2/1 23:30:15.250"},    {{0, 1, 0, 0, 0, 0, 0}, "2/28 23:30:15.250"},
        {{0, 0, 0, 0, -31, 0, 0}, "1/31 22:59:15.250"}, {{1, 0, 0, 0, 0, 45, 9}, "1/31 23:31:00.250"},
    };
    for (const stCase& c : cases) EXPECT_EQ(clKXJVDeviceLogger::FormatStamp(t, 250123, c.offset), c.stamp);

    // The store's offsets are taken at creation and by Update.
    clKXJVDeviceLogger::sm_clock_offset_source = TestOffset;
    nsTest::clTempDir dir;
    clKXJVDeviceLogger log(dir.path());
    log.AddR5JVIOError({"f", 1, 0});
    g_offset[3] = 1;
    log.Update();
    log.AddR5JVIOError({"f", 2, 0});
    const auto lines = log.getDrawLines();
    // The two digits after the first space are the hour; the modulo below covers 23 turning into
    // 0.
    const int h0 = std::stoi(lines[1].text.substr(lines[1].text.find(' ') + 1, 2));
    const int h1 = std::stoi(lines[0].text.substr(lines[0].text.find(' ') + 1, 2));
    EXPECT_EQ((h0 + 1) % 24, h1);
    clKXJVDeviceLogger::sm_clock_offset_source = [](int o[7]) {
        for (int i = 0; i < 7; ++i) o[i] = 0;
    };
}

TEST(KXJVDeviceLogger, TakesTheGameClocksOffsetsFromTheRegisteredStore) {
    struct clStore : clClockStore {
        int offset[7] = {0, 0, 0, 2, 0, 0, 0};
        int wanted[7] = {};
        clDateTime setTime = clDateTime::noDate();
        int* getClockOffset() override { return offset; }
        int* getClockWanted() override { return wanted; }
        clDateTime* getClockSetTime() override { return &setTime; }
        int SaveClockDifference() override { return 0; }
    } store;
    nsTest::clTempDir dir;
    clKXJVDeviceLogger log(dir.path());
    log.AddR5JVIOError({"f", 1, 0});
    clLocale::setClockStore(&store);
    log.Update();
    log.AddR5JVIOError({"f", 2, 0});
    // The store is a local object, so it is unregistered before it goes out of scope. The Update
    // that follows must drop its two hours again, which leaves the oldest and newest lines both
    // two hours behind the middle one.
    clLocale::setClockStore(nullptr);
    log.Update();
    log.AddR5JVIOError({"f", 3, 0});
    const auto lines = log.getDrawLines();
    auto hour = [&](int i) { return std::stoi(lines[i].text.substr(lines[i].text.find(' ') + 1, 2)); };
    EXPECT_EQ((hour(2) + 2) % 24, hour(1));
    EXPECT_EQ((hour(0) + 2) % 24, hour(1));
}

TEST(KXJVDeviceLogger, ASickBoardCannotFillTheSavePartition) {
    nsTest::clTempDir dir;
    // Old runs: only the newest ones stay, and nothing else is touched.
    for (int i = 0; i < 10; ++i)
        fs::create_directories(
            dir.file("2026-01-0" + std::to_string(i % 10) + "-00-00-000-000-00" + std::to_string(i)));
    fs::create_directories(dir.file("keep-me"));
    std::string path;
    {
        clKXJVDeviceLogger log(dir.path());
        path = log.getLogFilePath();
        for (int i = 0; i < 40000; ++i) log.AddR5JVIOError({"r5JvioAckTxVsync", -22, i});
        EXPECT_EQ(log.getDrawLines().size(), 10u) << "the ring keeps going";
    }
    // The margin of 100 bytes lets the file end slightly over the limit, as its last text includes
    // the notice looked for below.
    EXPECT_LE(fs::file_size(path), static_cast<uintmax_t>(clKXJVDeviceLogger::FILE_LIMIT + 100));
    const std::string text = nsTest::ReadFile(path);
    EXPECT_NE(text.find("log size limit reached"), std::string::npos);
    int runs = 0;
    for (fs::directory_iterator it(dir.path()), end; it != end; ++it)
        if (it->path().filename() != "keep-me") ++runs;
    EXPECT_EQ(runs, clKXJVDeviceLogger::RUN_DIRECTORIES_KEPT);
    EXPECT_TRUE(fs::exists(dir.file("keep-me")));
    EXPECT_FALSE(fs::exists(dir.file("2026-01-00-00-00-000-000-000")));
}

TEST(KXJVDeviceLogger, WithoutADirectoryTheRingStillWorks) {
    nsTest::clTempDir dir;
    // A plain file stands where the log directory should be, so no run directory can be made
    // beneath it; the path stays empty while the ring still takes the line.
    nsTest::WriteFile(dir.file("file"), "x");
    clKXJVDeviceLogger log(dir.file("file"));
    log.AddR5JVIOError({"f", 1, 0});
    EXPECT_EQ(log.getDrawLines().size(), 1u);
    EXPECT_EQ(log.getLogFilePath(), "");
}

}  // namespace
