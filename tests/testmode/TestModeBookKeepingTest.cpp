/*
 * Tests the counters of the test mode: their file layouts, the backup taken at the start of a
 * play, the counting per play, clearing, the power-on clock and the saves that run beside the
 * caller. Calling start() again stands for a restart: a store is loaded from the files the earlier
 * one left. The helpers get() and put() reach the raw bytes of those files, so a test can check a
 * layout or plant its own content. Coin totals take a separate path, because the coin file
 * overrides what the first counter file holds.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "TestModeFixture.h"
#include "common/FileSystem.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "support/HeldDisk.h"
#include "testmode/TestModeFile.h"

using namespace nsTestModeTest;

namespace {

class TestModeBookKeepingTest : public clStoreTest {};

// Copies a counter array into a vector, with N taken from the argument, so that whole groups can
// be compared and printed by the test macros.
template <size_t N>
std::vector<int> V(const int32_t (&a)[N]) {
    return std::vector<int>(a, a + N);
}

// The 8 bytes of a 64-bit value, lowest first: U64(100) is the byte 100 followed by seven zero
// bytes.
std::string U64(uint64_t v) {
    std::string s;
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// Every counter with a backup, for comparing whole states.
std::vector<int> Counters(const clTestMode& t) {
    // The order matters to callers: play seconds at index 0, the first group from index 1, and the
    // car counts at the end. m_bookKeeping7, m_carSelect and m_courseSelect are left out, so tests
    // check them separately.
    std::vector<int> v = {static_cast<int>(t.m_totalPlaySeconds)};
    for (const std::vector<int>& g :
         {V(t.m_bookKeeping1), V(t.m_bookKeeping2), V(t.m_bookKeeping3), V(t.m_bookKeeping4),
          V(t.m_bookKeeping5), V(t.m_bookKeeping6), V(t.m_carCount)})
        v.insert(v.end(), g.begin(), g.end());
    return v;
}

// Fills every counter with a value of its own.
void Fill(clTestMode& t, int base) {
    // Values run upward from base in the order of Counters(). With base 100 the play seconds are
    // 100 and the first value of group 1 is 101, so a value saved at the wrong place shows up.
    int n = base;
    t.m_totalPlaySeconds = n++;
    for (auto& v : t.m_bookKeeping1) v = n++;
    for (auto& v : t.m_bookKeeping2) v = n++;
    for (auto& v : t.m_bookKeeping3) v = n++;
    for (auto& v : t.m_bookKeeping4) v = n++;
    for (auto& v : t.m_bookKeeping5) v = n++;
    for (auto& v : t.m_bookKeeping6) v = n++;
    for (auto& v : t.m_carCount) v = n++;
    t.m_carSelect = n++;
    t.m_courseSelect = n++;
}

}  // namespace

TEST_F(TestModeBookKeepingTest, CountersSaveInTheirLayoutsAndLoadBack) {
    clTestMode& t = start();
    Fill(t, 100);
    for (auto& v : t.m_bookKeeping7) v = 7;
    EXPECT_TRUE(t.SaveParamBK1() && t.SaveParamBK2() && t.SaveParamBK3() && t.SaveParamBK4() &&
                t.SaveParamBK5() && t.SaveParamBK6());
    struct stCase {
        const char* file;
        size_t size;
    };
    // Group 1 has 8 bytes of play seconds before 11 counters, 8 + 44 = 52. Group 3 has three
    // leading values before its 20 counters, 12 + 80 = 92. The others are plain 4-byte counters,
    // such as 10 * 4 = 40 for group 2.
    const stCase cases[] = {{"testmode/bookkeeping1.bin", 52}, {"testmode/bookkeeping2.bin", 40},
                            {"testmode/bookkeeping3.bin", 92}, {"testmode/bookkeeping4.bin", 48},
                            {"testmode/bookkeeping5.bin", 32}, {"testmode/bookkeeping6.bin", 112}};
    for (const stCase& c : cases) EXPECT_EQ(get(c.file).size(), c.size) << c.file;
    const std::string bk1 = get("testmode/bookkeeping1.bin");
    EXPECT_EQ(bk1.substr(0, 8), U64(100));
    EXPECT_EQ(IntAt(bk1, 8), 101);
    EXPECT_EQ(IntAt(get("testmode/bookkeeping3.bin"), 0), t.m_carSelect);
    EXPECT_EQ(get("testmode/bookkeeping7.bin"), "<missing>") << "nothing writes bookkeeping 7";
    // Planted by hand, because the saves above leave this file missing and the restart below has
    // to find something to load.
    put("testmode/bookkeeping7.bin", Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The coin file is the authority for the two totals.
    ASSERT_TRUE(t.SaveCoin());

    // Copied before the next start(), so that the expected values do not depend on the first store
    // any more.
    const std::vector<int> saved = Counters(t);
    const int carSelect = t.m_carSelect, courseSelect = t.m_courseSelect;
    clTestMode& u = start();
    std::vector<int> loaded = Counters(u);
    std::vector<int> want = saved;
    // Counters() puts the car counts last, so this is the index of the first one. They are
    // expected as 0 after the restart.
    const size_t carCountAt = want.size() - clTestMode::CAR_COUNT_NUM;
    std::fill(want.begin() + carCountAt, want.end(), 0);  // not kept in a file
    EXPECT_EQ(loaded, want);
    EXPECT_EQ(u.m_carSelect, carSelect);
    EXPECT_EQ(u.m_courseSelect, courseSelect);
    EXPECT_EQ(V(u.m_bookKeeping7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(TestModeBookKeepingTest, TheCoinFileOverridesTheTotalsOfBookKeeping1) {
    clTestMode& t = start();
    t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 40;
    t.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE] = 4;
    ASSERT_TRUE(t.SaveParamBK1());
    // No coin file at start-up: both totals 0 whatever bookkeeping 1 holds.
    clTestMode& u = start();
    EXPECT_EQ(u.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 0);
    EXPECT_EQ(u.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE], 0);

    // The file order is coins, total service, total coins, service only, as the save below
    // confirms with 5, 3, 12, 2. Here both totals are negative, -2 and -5, and both load as 0.
    put("testmode/coin.bin", Ints({3, -2, -5, 1}));
    clTestMode& w = start();
    EXPECT_EQ(w.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 0);
    EXPECT_EQ(w.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE], 0);

    w.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 12;
    w.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE] = 3;
    m_peers.coin = 5;
    m_peers.serviceOnly = 2;
    ASSERT_TRUE(w.SaveCoin());
    EXPECT_EQ(get("testmode/coin.bin"), Ints({5, 3, 12, 2}));
    // Changed in memory but not saved, so LoadCoin() has to bring back the 12 from the file.
    w.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 99;
    w.LoadCoin();
    EXPECT_EQ(w.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 12);
    EXPECT_EQ(w.m_coinTotalCoin, 12);
    EXPECT_EQ(w.m_coinTotalService, 3);
}

TEST_F(TestModeBookKeepingTest, AnAbandonedPlayIsUndoneButSavedCoinsStayCounted) {
    clTestMode& t = start();
    Fill(t, 10);
    // Takes the backup that SetMainBookKeeping() restores further down. What is counted between
    // the two calls belongs to the abandoned play.
    t.SetSubBookKeeping();
    const std::vector<int> atStart = Counters(t);
    const int carSelect = t.m_carSelect;

    // The play counts, and the coin unit counts a coin and saves it.
    t.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] += 1;
    t.m_totalPlaySeconds += 90;
    t.SetBookKeeping6Wheel(2);
    t.CarIdAndPinJude();  // no game object: counts nothing
    t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] += 1;
    ASSERT_TRUE(t.SaveCoin());
    // Guards the test itself: if the play had changed nothing, the undo below would pass without
    // proving anything.
    ASSERT_NE(Counters(t), atStart);

    // The order counts. The restore sets the coin total back to its value at the start of the
    // play, and LoadCoin() then brings in the saved coin. The other way round the restore would
    // overwrite that coin.
    t.SetMainBookKeeping();
    t.LoadCoin();
    std::vector<int> want = atStart;
    // The 1 skips the play seconds at the front of the list.
    want[1 + clTestMode::BK1_TOTAL_COIN] += 1;
    EXPECT_EQ(Counters(t), want);
    EXPECT_EQ(t.m_carSelect, carSelect) << "no backup: stays";
}

TEST_F(TestModeBookKeepingTest, AMissingFileTakesTheBackupOfTheLastPlay) {
    put("testmode/bookkeeping2.bin", Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    clFileSaveSystem::remove("testmode/bookkeeping2.bin");
    clTestMode& t = start();
    EXPECT_EQ(V(t.m_bookKeeping2), std::vector<int>(10, 0)) << "at start-up the backup is zero";

    Fill(t, 50);
    t.SetSubBookKeeping();  // a play starts
    const std::vector<int> group2 = V(t.m_bookKeeping2), group3 = V(t.m_bookKeeping3);
    const std::vector<int> group1 = V(t.m_bookKeeping1), carCount = V(t.m_carCount);
    const uint64_t playSeconds = t.m_totalPlaySeconds;
    // These values differ from those in the backup, so the checks below can tell a restored group
    // from one that was left alone.
    Fill(t, 900);  // counted during the play, never saved
    const int carSelect = t.m_carSelect;

    // Entering the test mode reloads: every file is missing.
    t.LoadParamBK1();
    // The last argument is the group number, which selects the backup used when the file cannot be
    // opened.
    t.LoadParamBKAll(0, clTestMode::BK2_NUM, "testmode/bookkeeping2.bin", t.m_bookKeeping2, 2);
    t.LoadParamBK3();
    t.LoadParamBKAll(0, clTestMode::BK7_NUM, "testmode/bookkeeping7.bin", t.m_bookKeeping7, 7);
    EXPECT_EQ(V(t.m_bookKeeping2), group2);
    EXPECT_EQ(V(t.m_bookKeeping3), group3);
    EXPECT_EQ(t.m_totalPlaySeconds, playSeconds);
    EXPECT_EQ(t.m_carSelect, carSelect) << "the leading values of bookkeeping 3 have no backup";
    // Group 7 has no backup of its own: it takes the first 16 car counts, as they stood when the
    // play started.
    EXPECT_EQ(V(t.m_bookKeeping7), std::vector<int>(carCount.begin(), carCount.begin() + 16));
    std::vector<int> g1 = V(t.m_bookKeeping1);
    EXPECT_EQ(g1, group1);

    // A file that opens is read, even a short one.
    put("testmode/bookkeeping5.bin", Ints({4, 5}));
    t.LoadParamBKAll(0, clTestMode::BK5_NUM, "testmode/bookkeeping5.bin", t.m_bookKeeping5, 5);
    // The two values in the file are used and the other six become 0. They come neither from the
    // backup nor from the 900s that were in memory.
    EXPECT_EQ(V(t.m_bookKeeping5), (std::vector<int>{4, 5, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TestModeBookKeepingTest, PerPlayCountingMapsPartsWheelsVinylsAndCars) {
    clTestMode& t = start();
    struct stPartsCase {
        stCarParts parts;
        std::vector<int> want;
    };
    auto parts = [](int aero, int fin, int wing, int bonnet) {
        stCarParts p;
        p.m_aero = aero;
        p.m_fin = fin;
        p.m_wing = wing;
        p.m_bonnet = bonnet;
        return p;
    };
    // The eight expected values are positions in group 5. Option 2 for all four parts raises
    // positions 0, 1, 2 and 4, while the last row, parts(1, 1, 1, 6), raises none.
    const stPartsCase partsCases[] = {
        {parts(2, 2, 2, 2), {1, 1, 1, 0, 1, 0, 0, 0}}, {parts(1, 1, 3, 3), {0, 0, 0, 1, 0, 1, 0, 0}},
        {parts(3, 3, 4, 4), {0, 0, 0, 0, 0, 0, 1, 0}}, {parts(0, 0, 1, 5), {0, 0, 0, 0, 0, 0, 0, 1}},
        {parts(1, 1, 1, 6), {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const stPartsCase& c : partsCases) {
        // Cleared for each row, so that the expected list describes a single call.
        for (auto& v : t.m_bookKeeping5) v = 0;
        t.SetBookKeeping5SetParam(c.parts);
        EXPECT_EQ(V(t.m_bookKeeping5), c.want) << &c - partsCases;
    }

    // Wheel id -> position, vinyl id -> position; -1 counts nothing.
    const int wheel[][2] = {{2, 0},  {3, 1},   {8, 2},  {9, 3},   {4, 4},  {7, 7},
                            {10, 8}, {13, 11}, {1, -1}, {14, -1}, {-3, -1}};
    // Vinyl ids 2 to 17 go to id + 10, so 2 lands at 12, right after the wheels, and 17 at 27, the
    // last of the 28 positions. 1 and 18 are the first ids outside.
    const int vinyl[][2] = {{2, 12}, {3, 13}, {17, 27}, {1, -1}, {18, -1}, {1000, -1}};
    for (const auto& c : wheel) {
        for (auto& v : t.m_bookKeeping6) v = 0;
        t.SetBookKeeping6Wheel(c[0]);
        std::vector<int> want(28, 0);
        if (c[1] >= 0) want[c[1]] = 1;
        EXPECT_EQ(V(t.m_bookKeeping6), want) << "wheel " << c[0];
    }
    for (const auto& c : vinyl) {
        for (auto& v : t.m_bookKeeping6) v = 0;
        t.SetBookKeeping6Sticker(c[0]);
        std::vector<int> want(28, 0);
        if (c[1] >= 0) want[c[1]] = 1;
        EXPECT_EQ(V(t.m_bookKeeping6), want) << "vinyl " << c[0];
    }

    // Car ids at their page positions; entry indexes outside 0..10 mean entry 0.
    clGame game;
    struct stCarCase {
        int entry, car;
        bool pin;
        int position;  // -1: only car selections
    };
    const stCarCase cars[] = {{0, 7, false, 0},  {3, 4, true, 2},   {10, 1, false, 10}, {11, 5, true, 14},
                              {-1, 8, false, 8}, {2, 9, false, -1}, {0, 0, true, -1}};
    for (const stCarCase& c : cars) {
        SCOPED_TRACE(&c - cars);
        game.m_pcbId = c.entry;
        // Follows the fallback to entry 0: with entry 11 or -1 the car is read from player 0, so
        // it has to be placed there.
        game.m_player[(c.entry < 0 || c.entry > 10) ? 0 : c.entry].m_car = enGameCarId(c.car);
        m_peers.pinPlay = c.pin;
        for (auto& v : t.m_bookKeeping3) v = 0;
        // These two keep growing from row to row, so the old values are kept and the growth is
        // checked. Cars 9 and 0 have no position, yet still count as a selection.
        const int select = t.m_carSelect, pinPlays = t.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT];
        t.CarIdAndPinJude();
        std::vector<int> want(20, 0);
        if (c.position >= 0) want[c.position] = 1;
        EXPECT_EQ(V(t.m_bookKeeping3), want);
        EXPECT_EQ(t.m_carSelect, select + 1);
        EXPECT_EQ(t.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT], pinPlays + (c.pin ? 1 : 0));
    }
    t.SetBookKeeping7SetParam(enGameCarId(8));
    t.SetBookKeeping7SetParam(enGameCarId(9));
    // Car 8 goes to 2 * (8 - 1) = 14. Car 9 would come to 16 by the same step, but it is outside
    // the range and is not counted.
    EXPECT_EQ(t.m_carCount[14], 1);
    EXPECT_EQ(t.m_carCount[16], 0);
}

TEST_F(TestModeBookKeepingTest, ClearingZeroesTheCountersButNotBookKeeping7) {
    put("testmode/bookkeeping7.bin", Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    put("testmode/coin.bin", Ints({0, 4, 30, 0}));
    clTestMode& t = start();
    Fill(t, 1);
    advance(500);
    // Brings the 500 seconds into the total first, so that the clearing below has something to
    // clear.
    t.SetPowerOnTimes();
    t.m_languageNumber = 0;
    // Drops the calls made so far, so that the list checked below comes from the clearing alone.
    m_peers.calls.clear();

    // BOOKKEEPING INITIALIZE
    t.InitBookKeeping();
    // The marks are the start of the running interval. Setting them to the present lets the count
    // begin again from 0, so 20 seconds later it reads 20.
    t.m_powerOnMark = clDateTime();
    t.m_powerTimeMark = clDateTime();
    EXPECT_TRUE(t.InitPowerOnTimes());
    EXPECT_TRUE(t.SaveParamBK1() && t.SaveParamBK2() && t.SaveParamBK3() && t.SaveParamBK4() &&
                t.SaveParamBK5() && t.SaveParamBK6());

    EXPECT_EQ(Counters(t), std::vector<int>(Counters(t).size(), 0));
    EXPECT_EQ(t.m_powerOnSeconds, 0u);
    EXPECT_EQ(t.m_carSelect + t.m_courseSelect + t.m_coinTotalCoin + t.m_coinTotalService, 0);
    EXPECT_EQ(V(t.m_bookKeeping7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(m_peers.calls, std::vector<std::string>{"clearTotal(0)"});
    EXPECT_EQ(t.m_languageNumber, 10);
    EXPECT_EQ(get("testmode/power_time.bin"), std::string(8, '\0'));
    advance(20);
    t.SetPowerOnTimes();
    EXPECT_EQ(t.m_powerOnSeconds, 20u);
}

// --- power-on clock ---

TEST_F(TestModeBookKeepingTest, PowerOnTimeRunsOnAcrossARestartAndAClockSetBack) {
    clTestMode& t = start();
    advance(100);
    // Saves the 100 seconds run so far. The 40 seconds after it and the hour switched off are
    // lost, so the restart begins at 100.
    EXPECT_TRUE(t.SavePowerTime());
    EXPECT_EQ(get("testmode/power_time.bin"), U64(100));
    advance(40);  // after the last save: not counted once switched off

    advance(3600);  // switched off for an hour
    clTestMode& u = start();
    EXPECT_EQ(u.m_powerOnSeconds, 100u);
    advance(50);
    u.SetPowerOnTimes();
    EXPECT_EQ(u.m_powerOnSeconds, 150u);

    // The operator sets the clock back an hour while the page is open.
    clDateTime back;
    back.addHour(-1, false, 0);
    m_locale.setDateTime(back, 0);
    // An interval that would be negative adds nothing, but the call still moves the mark to the
    // new time. That is why the next 30 seconds count in full, 150 + 30 = 180.
    u.SetPowerOnTimes();
    EXPECT_EQ(u.m_powerOnSeconds, 150u);
    advance(30);
    u.SetPowerOnTimes();
    EXPECT_EQ(u.m_powerOnSeconds, 180u);

    // A clock setting ahead restarts the interval: the jump is not counted.
    clDateTime ahead;
    ahead.addDay(3, false, 0);
    m_locale.setDateTime(ahead, 0);
    // Must follow the clock setting directly. It moves the mark to the new time, so the three days
    // are skipped and just the 5 seconds after it are added, 180 + 5 = 185.
    u.ResettingPowerOnTimes();
    advance(5);
    u.SetPowerOnTimes();
    EXPECT_EQ(u.m_powerOnSeconds, 185u);
}

TEST_F(TestModeBookKeepingTest, AnOperatorClockAheadOfTheSystemClockAddsNoPowerOnTime) {
    clTestMode& t = start();
    clDateTime ahead;
    ahead.addYear(1, 0);
    m_locale.setDateTime(ahead, 0);
    t.ResettingPowerOnTimes();
    advance(10);
    ASSERT_TRUE(t.SavePowerTime());
    EXPECT_EQ(t.m_powerOnSeconds, 10u);

    clTestMode& u = start();  // the clock comes back a year ahead
    advance(7);
    u.SetPowerOnTimes();
    // The 10 saved seconds plus 7 after the restart. The year between the two clocks appears in
    // neither part.
    EXPECT_EQ(u.m_powerOnSeconds, 17u);
}

TEST_F(TestModeBookKeepingTest, AProcessKilledDuringACounterSaveLosesNoEarlierCount) {
    // Started before the fork, so that the child works on its own copy of the store while both
    // processes use the same files.
    start();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        clTestMode& t = *m_store;
        for (int32_t n = 1;; ++n) {
            t.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = n;
            t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = n;
            // The child leaves by _exit(), which skips the cleanup and exit handlers it inherited
            // from the test process. Codes 2 and 3 tell a failed save from a failed report.
            if (!t.SaveParamBK2() || !t.SaveCoin()) _exit(2);
            // Reported only once both files hold it.
            if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
        }
    }
    // The parent has to close its write end. Otherwise the read loop after the kill would never
    // see the end of the pipe and the test would hang.
    close(fds[1]);
    int32_t last = 0, n;
    while (last < 40 && read(fds[0], &n, sizeof n) == sizeof n) last = n;
    kill(child, SIGKILL);
    // Whatever the child completed after 40 is also fine; it cannot be less.
    while (read(fds[0], &n, sizeof n) == sizeof n) last = n;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child has to be ended by the signal. A normal exit means that a save or a report failed,
    // and the bounds below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own: " << status;

    clTestMode& t = start();
    // The child may die after saving a number but before reporting it, so a file can be one ahead.
    // If 57 was the last report, each of the two files holds 57 or 58. Less than 57 would be a
    // lost count.
    EXPECT_GE(t.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT], last);
    EXPECT_LE(t.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT], last + 1);
    EXPECT_GE(t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], last);
    EXPECT_LE(t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], last + 1);
}

namespace {
std::string Repeat(int n, int32_t v) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Ints({v});
    return s;
}
}  // namespace

// A store file holding the largest count (damaged, or a very long life) keeps
// it: counting on never wraps a counter negative.
TEST_F(TestModeBookKeepingTest, CountersReadAtTheirLimitStayThere) {
    const int32_t top = INT32_MAX;
    // Three leading values, the first of them m_carSelect, then the 20 counters.
    put("testmode/bookkeeping3.bin", Ints({top, 0, top}) + Repeat(20, top));
    put("testmode/bookkeeping4.bin", Repeat(12, top));
    put("testmode/bookkeeping5.bin", Repeat(8, top));
    put("testmode/bookkeeping6.bin", Repeat(28, top));
    clTestMode& t = start();
    ASSERT_EQ(t.m_carSelect, top);
    stCarParts parts;
    parts.m_aero = parts.m_fin = parts.m_wing = 2;
    parts.m_bonnet = 3;
    t.SetBookKeeping5SetParam(parts);
    t.SetBookKeeping6Wheel(2);
    t.SetBookKeeping6Sticker(17);
    clGame game;
    game.m_pcbId = 0;
    game.m_player[0].m_car = enGameCarId(1);
    m_peers.pinPlay = true;
    t.CarIdAndPinJude();
    EXPECT_EQ(t.m_carSelect, top);
    EXPECT_EQ(t.m_bookKeeping3[0], top);
    EXPECT_EQ(t.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT], top);
    for (int i : {0, 1, 2, 5}) EXPECT_EQ(t.m_bookKeeping5[i], top) << i;
    EXPECT_EQ(t.m_bookKeeping6[0], top);
    EXPECT_EQ(t.m_bookKeeping6[27], top);

    // The result is held within 32 bits at both ends: top - 2 + 5 would pass the limit and gives
    // top, and INT32_MIN - 1 stays at INT32_MIN. The amount is 64 bits wide, so 2 to the power of
    // 40 is not cut off before the limit is applied.
    struct {
        int32_t start;
        int64_t add;
        int32_t want;
    } adds[] = {
        {top, 1, top}, {top - 2, 5, top}, {5, 3, 8}, {INT32_MIN, -1, INT32_MIN}, {0, int64_t(1) << 40, top}};
    for (const auto& c : adds) {
        int32_t v = c.start;
        clTestMode::AddCount(v, c.add);
        EXPECT_EQ(v, c.want) << c.start << " + " << c.add;
    }
}

using nsTest::clHeldDisk;

TEST_F(TestModeBookKeepingTest, SavesHandedOnReturnAtOnceAndLandInTheOrderMade) {
    clTestMode& t = start();
    clHeldDisk disk;
    // Disk writes now go through this object, which holds them back until release(). A save that
    // wrote on the calling thread would block right there.
    FileSystem::SetDiskIO(&disk);
    {
        // Saves made while this object lives are handed on instead of being written by the caller,
        // which is why they return with the disk held.
        const nsTestModeFile::clSavesLater later;
        for (int32_t n : {1, 2, 3}) {
            t.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = n;
            EXPECT_TRUE(t.SaveParamBK2());
        }
        t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 9;
        EXPECT_TRUE(t.SaveParamBK1());
    }
    disk.waitForAWrite();
    {
        // The writing thread changes these fields, so they are read under the lock. One waiting
        // write for four saves shows that they go to disk one after another.
        std::lock_guard<std::mutex> lock(disk.mutex);
        EXPECT_TRUE(disk.held && disk.waiting == 1) << "the saves returned only after their writes";
    }
    // Has to come before the next start(), because loading waits for the saves handed on and they
    // cannot finish while the disk is held.
    disk.release();
    // A load waits for the saves handed on: the last record of each file.
    clTestMode& u = start();
    // The disk object is local, so it must be taken out of use before it goes out of scope, and
    // after the load has waited for the writes.
    FileSystem::SetDiskIO(nullptr);
    EXPECT_EQ(u.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT], 3);
    // Read from the file, as the loaded total would come from the coin file, which this test does
    // not write. The 8 skips the play seconds.
    EXPECT_EQ(IntAt(get("testmode/bookkeeping1.bin"), 8 + 4 * clTestMode::BK1_TOTAL_COIN), 9);
    EXPECT_TRUE(nsTestModeFile::WaitSaves());
}

// The guest's numbering handed on at a play's start: both of its files (the
// spare too) are written off the calling thread, and the next load of the
// numbering waits for them and finds the new value.
TEST_F(TestModeBookKeepingTest, AGhostNumberingHandedOnWritesBothFilesBesideTheCaller) {
    clTestMode& t = start();
    clHeldDisk disk;
    FileSystem::SetDiskIO(&disk);
    t.m_dummyGhostId = 430007;
    t.m_pinGhostSerial = 12;
    {
        const nsTestModeFile::clSavesLater later;
        EXPECT_TRUE(t.SaveDummyGhostId());
    }
    disk.waitForAWrite();
    {
        std::lock_guard<std::mutex> lock(disk.mutex);
        EXPECT_TRUE(disk.held && disk.waiting == 1) << "the save returned only after a write";
    }
    disk.release();
    // Cleared in memory, so that the value checked next has to come from the saved file.
    t.m_dummyGhostId = 0;
    // The result packs two numbers: the ghost id in the low 32 bits and the serial, 12, in the
    // high 32 bits. The file keeps them in the same order, at bytes 0 and 4.
    EXPECT_EQ(t.LoadDummyGhostId(), 430007u | (12ull << 32));
    FileSystem::SetDiskIO(nullptr);
    EXPECT_EQ(IntAt(get("ghost_id.bin"), 0), 430007);
    EXPECT_EQ(IntAt(get("ghost_id.bin"), 4), 12);
    EXPECT_TRUE(nsTestModeFile::WaitSaves());
}
