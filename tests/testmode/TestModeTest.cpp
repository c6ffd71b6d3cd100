/*
 * Checks how the store loads, range-checks, applies and saves its settings, and how the operator's
 * clock survives a restart. Tests plant payloads with put, build a store with start(), then
 * compare its public fields, the recorded peer calls or the bytes on disk. A restart is played by
 * destroying the store and building another over the same directory, so the files are what carries
 * state across. The clock tests also move g_systemSeconds while no store exists, which stands for
 * time spent switched off.
 */
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>

#include "TestModeFixture.h"
#include "common/CommandRunner.h"
#include "common/FileSystem.h"
#include "network/Net.h"
#include "testmode/TestMode.h"

using namespace nsTestModeTest;

namespace {

class TestModeTest : public clStoreTest {};

// SetUp calls this override through the virtual, so the working directory stays without save0 and
// save1 and no settings file can be found.
class TestModeEmptyDirTest : public clStoreTest {
    bool makeSaveDirs() const override { return false; }
};

// Builds the raw bytes of a saved file: the checksum, low byte first, both before and after the
// payload. A 12-byte payload thus makes a 16-byte file whose payload starts at index 2.
std::string Framed(const std::string& payload) {
    const unsigned short crc =
        clFileSaveSystem::GenerateCheckSum(payload.data(), static_cast<unsigned>(payload.size()));
    const std::string word{static_cast<char>(crc & 0xff), static_cast<char>(crc >> 8)};
    return word + payload + word;
}

// Gives whole seconds only, so comparisons through it ignore any fraction, and a mismatch prints
// as a readable date.
std::string DateText(const clDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.getYear(), t.getMonth(), t.getDay(),
                  static_cast<int>(t.getHour()), static_cast<int>(t.getMinute()),
                  static_cast<int>(t.getSecond()));
    return buf;
}

}  // namespace

TEST_F(TestModeEmptyDirTest, StartsWithEveryStartValueAndAppliesThem) {
    // Keeps what start-up reports about the bare directory out of the test log; the text itself is
    // not checked.
    testing::internal::CaptureStderr();
    clTestMode& t = start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(clTestMode::getInstance(), &t);
    EXPECT_EQ(clLocale::getClockStore(), &t);
    EXPECT_EQ((std::vector<int>{t.m_pcbId, t.m_totalMachine, t.m_pinOption, t.m_netGroup}),
              (std::vector<int>{1, 1, 1, 32}));
    EXPECT_EQ((std::vector<int>{t.m_gameCost, t.m_continueCost, t.m_freePlay}), (std::vector<int>{2, 2, 0}));
    // The slot order here is also the order in sound_param.bin, as the load and save tests show.
    EXPECT_EQ(std::vector<int>(t.m_volume, t.m_volume + 6), (std::vector<int>{10, 7, 10, 9, 9, 10}));
    for (float c : t.m_calibration) EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(
        (std::vector<int>{t.m_units, t.m_manualCamera, t.m_steeringPower, t.m_cameraMode, t.m_effect3D}),
        (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ((std::vector<int>{t.m_otherValue1, t.m_languageNumber, t.m_otherValue2, t.m_otherValue3}),
              (std::vector<int>{0, 10, 10, 10}));
    EXPECT_EQ((std::vector<int>{t.m_camSet[0], t.m_camSet[1], t.m_ioTestCursor, t.m_othersCursor}),
              (std::vector<int>{0, 0, 5, 7}));
    EXPECT_EQ(t.m_dummyGhostId, 0u);
    EXPECT_EQ(t.m_pinGhostSerial, 0u);
    EXPECT_EQ(t.m_powerOnSeconds, 0u);
    EXPECT_EQ(t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 0);
    EXPECT_EQ(t.m_powerOn, 1);
    for (int v : t.m_clockDifference) EXPECT_EQ(v, 0);
    // With all differences at zero the game clock equals the system time from SetUp.
    EXPECT_EQ(clDateTime(), clDateTime(2011, 6, 15, 12, 0, 45, 0, 0));

    const std::vector<std::string> want = {"Bgm(10)",      "Se(9)",        "Engine(10)",
                                           "Voice(9)",     "Master(10,1)", "Attract(7,1)",
                                           "setCost(0,2)", "setCost(1,2)", "setFreePlay(0)"};
    // Comparing whole vectors fixes the order and the count too: a repeated, extra or moved call
    // fails the test.
    EXPECT_EQ(m_peers.calls, want);

    // Destruction must clear both registrations, or later clock reads would go through a dead
    // store.
    m_store.reset();
    EXPECT_EQ(clTestMode::getInstance(), nullptr);
    EXPECT_EQ(clLocale::getClockStore(), nullptr);
}

TEST_F(TestModeTest, SettingsFilesLoadWithTheirRangeChecks) {
    // Neither NaN nor an infinity is a usable calibration. NaN needs care in a range check because
    // every ordered comparison with it is false.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct stCase {
        const char* file;
        std::string payload;
        // Picks the fields to compare, so one table can cover files with different fields. Double
        // holds the int settings and the float calibrations exactly.
        std::function<std::vector<double>(const clTestMode&)> fields;
        std::vector<double> want;
    };
    auto gameOptions = [](const clTestMode& t) {
        return std::vector<double>{double(t.m_pcbId), double(t.m_totalMachine), double(t.m_pinOption),
                                   double(t.m_netGroup)};
    };
    auto coin = [](const clTestMode& t) {
        return std::vector<double>{double(t.m_gameCost), double(t.m_continueCost), double(t.m_freePlay)};
    };
    auto sound = [](const clTestMode& t) { return std::vector<double>(t.m_volume, t.m_volume + 6); };
    auto camSet = [](const clTestMode& t) {
        return std::vector<double>{double(t.m_camSet[0]), double(t.m_camSet[1])};
    };
    auto calibration = [](const clTestMode& t) {
        return std::vector<double>(t.m_calibration, t.m_calibration + 9);
    };
    // Out-of-range values are replaced one by one, not per file: volumes 0, 15, -1 load as 0, 15,
    // 10, since only the third leaves 0..15. Group 31 or 64 becomes 32, while 33 and 63 stay.
    // camset.bin differs in that it clamps to the nearest limit, so 11 becomes 10 and -11 becomes
    // -10. A bad calibration becomes 0, and 65535 is still accepted.
    const stCase cases[] = {
        {"testmode/testmode_game_options.bin", Ints({0, 5, 0, 31}), gameOptions, {1, 1, 1, 32}},
        {"testmode/testmode_game_options.bin", Ints({4, 4, 7, 63}), gameOptions, {4, 4, 1, 63}},
        {"testmode/testmode_game_options.bin", Ints({2, 3, 1, 64}), gameOptions, {2, 3, 1, 32}},
        {"testmode/testmode_game_options.bin", Ints({1, 1, 1, 33}), gameOptions, {1, 1, 1, 33}},
        // A short payload reads its missing values as 0, then range-checks them.
        {"testmode/testmode_game_options.bin", Ints({3, 2}), gameOptions, {3, 2, 1, 32}},
        {"testmode/sound_param.bin", Ints({16, 16, 16, 16, 16, 16}), sound, {10, 7, 10, 9, 9, 10}},
        {"testmode/sound_param.bin", Ints({0, 15, -1, 3, 4, 5}), sound, {0, 15, 10, 3, 4, 5}},
        {"testmode/coin_param.bin", Ints({-1, 20, 5}), coin, {2, 2, 5}},
        // Free play outside 0..19 falls back to 2 as the costs do: on.
        {"testmode/coin_param.bin", Ints({3, 3, 25}), coin, {3, 3, 2}},
        {"testmode/coin_param.bin", Ints({0, 19, -1}), coin, {0, 19, 2}},
        {"testmode/coin_param.bin", Ints({4, 5, 19}), coin, {4, 5, 19}},
        {"testmode/camset.bin", Ints({11, -11}), camSet, {10, -10}},
        {"testmode/camset.bin", Ints({-3, 10}), camSet, {-3, 10}},
        {"testmode/testmode_if_initialize.bin",
         Floats({nan, inf, -1.0f, 70000.0f, 1234.5f, 65535.0f, 0, -inf, 7}),
         calibration,
         {0, 0, 0, 0, 1234.5, 65535, 0, 0, 7}},
    };
    for (const stCase& c : cases) {
        // The pointer difference is the row's index, which tells apart rows that share a file
        // name.
        SCOPED_TRACE(std::string(c.file) + " case " + std::to_string(&c - cases));
        put(c.file, c.payload);
        EXPECT_EQ(c.fields(start()), c.want);
        // The store is gone before its file is removed, and the removal keeps one row's payload
        // from reaching a later row.
        m_store.reset();
        clFileSaveSystem::remove(c.file);
    }
}

TEST_F(TestModeTest, ADamagedFileGivesStartValues) {
    // Payloads are valid and differ from the start values, so a load that ignored the checksum
    // would show up below.
    put("testmode/coin_param.bin", Ints({5, 6, 1}));
    put("testmode/testmode_game_options.bin", Ints({3, 4, 1, 40}));
    // Both copies damaged: a flipped byte fails the checksums.
    for (const char* copy : {"save0/", "save1/"}) {
        for (const char* name : {"testmode/coin_param.bin", "testmode/testmode_game_options.bin"}) {
            std::string raw = nsTest::ReadFile(m_dir.file(std::string(copy) + name));
            // Index 3 is the second payload byte, after the two checksum bytes. The flip changes
            // the stored number but leaves both checksum words as they were, so they no longer
            // match.
            raw[3] ^= 0x40;
            nsTest::WriteFile(m_dir.file(std::string(copy) + name), raw);
        }
    }
    clTestMode& t = start();
    EXPECT_EQ((std::vector<int>{t.m_gameCost, t.m_continueCost, t.m_freePlay}), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ((std::vector<int>{t.m_pcbId, t.m_totalMachine, t.m_netGroup}), (std::vector<int>{1, 1, 32}));
}

TEST_F(TestModeTest, EverySaveWritesBothFramedCopiesInItsLayout) {
    clTestMode& t = start();
    // The changed values differ from the start values, so a field left out of a save or put in the
    // wrong place shows in the bytes. Untouched fields, such as the volumes, are expected with
    // their start values.
    t.m_pcbId = 2;
    t.m_totalMachine = 3;
    t.m_netGroup = 45;
    t.m_calibration[8] = 321.5f;
    t.m_gameCost = 4;
    t.m_freePlay = 1;
    t.m_camSet[0] = -7;
    t.m_effect3D = 0;
    t.m_units = 0;
    t.m_otherValue1 = 9;
    t.m_dummyGhostId = 11;
    t.m_pinGhostSerial = 12;
    struct stCase {
        const char* file;
        std::function<bool()> save;
        std::string payload;
    };
    // A single byte precedes the four numbers, making 17 bytes with no padding. The count
    // constructor is needed because a zero byte in a plain literal would end the string.
    const std::string other = std::string(1, '\0') + Ints({9, 10, 10, 10});
    // The order of the last two rows matters: SaveDummyGhostId writes ghost_id.bin as well, so the
    // final row saves nothing and only checks the spare copy left by the row before it.
    const stCase cases[] = {
        {"testmode/testmode_game_options.bin", [&] { return t.saveGameOptionsParam(false); },
         Ints({2, 3, 1, 45})},
        {"testmode/testmode_if_initialize.bin", [&] { return t.saveIFInitParam(false); },
         Floats({0, 0, 0, 0, 0, 0, 0, 0, 321.5f})},
        {"testmode/sound_param.bin", [&] { return t.SaveSoundParam(); }, Ints({10, 7, 10, 9, 9, 10})},
        {"testmode/testmode_sound_test.bin", [&] { return t.saveSoundTestParam(false); }, Ints({10, 7, 10})},
        {"testmode/coin_param.bin", [&] { return t.SaveCoinParam(); }, Ints({4, 2, 1})},
        {"testmode/camset.bin", [&] { return t.SaveCamSetParam(); }, Ints({-7, 0})},
        {"testmode/camera_error.bin", [&] { return t.SaveCamErrorFlag(); }, std::string("\1\1\1\0", 4)},
        {"testmode/other_param.bin", [&] { return t.SaveOtherModeParam(); }, other},
        {"testmode/dummy_ghost_id.bin", [&] { return t.SaveDummyGhostId(); }, Ints({11, 12})},
        {"ghost_id.bin", [&] { return true; }, Ints({11, 12})},
    };
    // Reads the raw files instead of going through get, so the framing and both copies are
    // checked, not just whichever copy the save system would pick.
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(c.save());
        for (const char* copy : {"save0/", "save1/"})
            EXPECT_EQ(nsTest::ReadFile(m_dir.file(std::string(copy) + c.file)), Framed(c.payload)) << copy;
    }

    // A new store reads back what was saved.
    clTestMode& u = start();
    // Only u may be used from here: start() destroyed the store behind t, and the save lambdas
    // above refer to it too.
    EXPECT_EQ((std::vector<int>{u.m_pcbId, u.m_totalMachine, u.m_netGroup, u.m_gameCost, u.m_freePlay,
                                u.m_camSet[0], u.m_effect3D, u.m_units, u.m_otherValue1}),
              (std::vector<int>{2, 3, 45, 4, 1, -7, 0, 0, 9}));
    EXPECT_EQ(u.m_calibration[8], 321.5f);
    // The two numbers share one 64-bit value, the ghost id in the low half and the serial in the
    // high half: 12 * 2^32 + 11 = 51539607563.
    EXPECT_EQ(u.LoadDummyGhostId(), 11u | (12ull << 32));
}

TEST_F(TestModeTest, FactoryValuesAreSetInMemoryAndSavedByTheCaller) {
    clTestMode& t = start();
    // Every field is moved off its factory value first, so a reset that skips one is noticed.
    t.m_pcbId = 3;
    t.m_volume[clTestMode::VOLUME_BGM] = 1;
    t.m_gameCost = 9;
    t.m_manualCamera = 0;
    t.SetDefaultParam();
    // Resetting touches memory alone; the file appears only once the caller saves, on the next
    // line.
    EXPECT_EQ(get("testmode/sound_param.bin"), "<missing>");
    EXPECT_TRUE(t.SaveSoundParam());
    // The factory volumes are not the start-up ones: slots 2 and 4 hold 9 and 10 here, against 10
    // and 9 in a store started without files.
    EXPECT_EQ(get("testmode/sound_param.bin"), Ints({10, 7, 9, 9, 10, 10}));
    EXPECT_EQ(t.m_pcbId, 3) << "the link identity is not a menu setting";
    EXPECT_EQ(t.m_gameCost, 2);
    EXPECT_EQ(t.m_manualCamera, 1);
    // Game options are indexed as in their file, 0 for the pcb id and 3 for the group. The sound
    // lookup has its own numbering: its index 2 gives 7, which the saved table holds in slot 1.
    EXPECT_EQ((std::vector<int>{t.getGameOptionsDefaultNum(0), t.getGameOptionsDefaultNum(3),
                                t.getSoundTestDefaultNum(2)}),
              (std::vector<int>{1, 32, 7}));
}

TEST_F(TestModeTest, AFailedSaveKeepsTheLastGoodCopiesAndTheValues) {
    clTestMode& t = start();
    t.m_gameCost = 5;
    // This good save supplies the copies that the failed one must leave alone. ASSERT stops the
    // test here if it fails, as the later checks would mean nothing.
    ASSERT_TRUE(t.SaveCoinParam());
    // A disk that takes no write: every save fails.
    struct clFailingWrites : FileSystem::clDiskIO {
        ssize_t pwrite(int, const void*, std::size_t, off_t) override {
            errno = EIO;
            return -1;
        }
    } failing;
    FileSystem::SetDiskIO(&failing);
    t.m_gameCost = 7;
    testing::internal::CaptureStderr();
    // EXPECT, not ASSERT, while the failing disk is installed: an early return would leave the
    // process-wide pointer aimed at a dead local and stderr still captured.
    EXPECT_FALSE(t.SaveCoinParam());
    const std::string err = testing::internal::GetCapturedStderr();
    FileSystem::SetDiskIO(nullptr);
    EXPECT_NE(err.find("testmode/coin_param.bin"), std::string::npos) << err;
    // Memory and disk now differ: the running store keeps 7, while the file still holds 5 and
    // would be loaded at the next start.
    EXPECT_EQ(t.m_gameCost, 7);
    EXPECT_EQ(get("testmode/coin_param.bin"), Ints({5, 2, 0}));
}

TEST_F(TestModeTest, GhostNumberingFallsBackToTheSpareCopy) {
    struct stCase {
        std::string first, spare;
        uint64_t want;
    };
    // The spare is used when the first file is missing or holds two zeros. One non-zero number is
    // enough to keep the first: {3, 0} gives 3, and the spare's serial 7 is not mixed in.
    const stCase cases[] = {
        {Ints({0, 0}), Ints({5, 7}), 5u | (7ull << 32)},
        {"", Ints({5, 7}), 5u | (7ull << 32)},
        {Ints({3, 0}), Ints({5, 7}), 3u},
        {"", "", 0},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Both files go before each row, since start-up and saves of the previous store may have
        // left them behind.
        clFileSaveSystem::remove("testmode/dummy_ghost_id.bin");
        clFileSaveSystem::remove("ghost_id.bin");
        // Only a non-empty payload is written, so a row can also stand for a file that is not
        // there.
        if (!c.first.empty()) put("testmode/dummy_ghost_id.bin", c.first);
        if (!c.spare.empty()) put("ghost_id.bin", c.spare);
        clTestMode& t = start();
        // The serial is widened to 64 bits before the shift so that it lands in the high half. The
        // fields and LoadDummyGhostId must agree on the same value.
        EXPECT_EQ(t.m_dummyGhostId | (static_cast<uint64_t>(t.m_pinGhostSerial) << 32), c.want);
        EXPECT_EQ(t.LoadDummyGhostId(), c.want);
    }
}

TEST_F(TestModeTest, StartUpGivesTheLinkItsIdentityAndPrintsTheGroup) {
    boost::filesystem::create_directories(m_dir.file("save0/tmp"));
    boost::filesystem::create_directories(m_dir.file("save1/tmp"));
    // Recording starts before clNet exists, so commands from its construction are captured too;
    // they are then thrown away to leave only those caused by the store's start-up.
    clCommandRunner::getInstance().setRecord(true, 0);
    {
        clNet net;
        clCommandRunner::getInstance().takeRecords();
        put("testmode/testmode_game_options.bin", Ints({3, 4, 1, 40}));
        testing::internal::CaptureStdout();
        start();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("[TEST_MODE] NET GROUP 40\n"), std::string::npos) << out;
        // The link counts machines from 0 and the settings from 1, so a stored pcb id of 3 becomes
        // 2. The machine total and the group pass unchanged.
        EXPECT_EQ(net.getPcbId(), 2);
        EXPECT_EQ(net.getTotalMachine(), 4);
        EXPECT_EQ(net.getGroup(), 40);
        // Looks through every argument of every recorded command, so the check does not depend on
        // which command sets the address. The third octet is the stored group, 40.
        bool addressed = false;
        for (const auto& r : clCommandRunner::getInstance().takeRecords())
            for (const auto& a : r.argv) addressed |= a == "192.168.40.147";
        EXPECT_TRUE(addressed) << "the interface follows the stored settings";
        // net ends with this block while m_store is a fixture member, so the store is destroyed
        // first and never outlives the link.
        m_store.reset();
    }
    // The runner is a singleton, so recording is switched off and leftovers drained for the tests
    // that follow.
    clCommandRunner::getInstance().setRecord(false);
    clCommandRunner::getInstance().takeRecords();
}

// --- the operator's clock ---

TEST_F(TestModeTest, WithoutAClockFileTheGameClockIsTheSystemClock) {
    start();
    EXPECT_EQ(clDateTime(), clDateTime(2011, 6, 15, 12, 0, 45, 0, 0));
    // Start-up itself writes the clock file. Its 72 bytes are seven ints of difference, seven ints
    // of set time, eight bytes for the moment of setting and eight zero bytes.
    const std::string file = get("testmode/clock_difference.bin");
    ASSERT_EQ(file.size(), 72u);
    EXPECT_EQ(file.substr(0, 28), Ints({0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(file.substr(28, 28), Ints({2011, 6, 15, 12, 0, 45, 0}));
    unsigned char stored[16];
    clDateTime(2011, 6, 15, 12, 0, 45, 0, 0).toStored(stored);
    // Compares only the first eight bytes of the buffer, the part the file keeps.
    EXPECT_EQ(file.substr(56, 8), std::string(reinterpret_cast<char*>(stored), 8));
    EXPECT_EQ(file.substr(64), std::string(8, '\0'));
}

TEST_F(TestModeTest, TheOperatorsClockRunsOnAcrossRestarts) {
    struct stCase {
        unsigned long long setAt;  // system time of the setting
        clDateTime wanted;
        unsigned long long restartAt;
        const char* want;
    };
    // Each result is the wanted time plus the time between setting and restart. In the third row 1
    // day 1:01:30 passes, so 31 December 23:00:00 becomes 2 January 00:01:30, carrying over day,
    // month and year. Adding a field-by-field difference would go wrong at such month ends.
    const stCase cases[] = {
        {Epoch(2011, 6, 15, 12, 0, 45), clDateTime(2012, 3, 10, 8, 30, 0, 0, 0),
         Epoch(2011, 6, 17, 12, 0, 45), "2012-03-12 08:30:00"},
        // Set on 31 March, restarted a day later: 1 April, not back to 31 March.
        {Epoch(2011, 1, 31, 12, 0, 0), clDateTime(2012, 3, 31, 10, 0, 0, 0, 0), Epoch(2011, 2, 1, 12, 0, 0),
         "2012-04-01 10:00:00"},
        {Epoch(2011, 6, 29, 23, 59, 0), clDateTime(2013, 12, 31, 23, 0, 0, 0, 0), Epoch(2011, 7, 1, 1, 0, 30),
         "2014-01-02 00:01:30"},
        // Off for 549 days, over a leap day.
        {Epoch(2011, 6, 15, 0, 0, 0), clDateTime(2015, 1, 1, 0, 0, 0, 0, 0), Epoch(2012, 12, 15, 0, 0, 0),
         "2016-07-03 00:00:00"},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Without this the previous row's setting would be loaded and shift the clock before the
        // new one is made.
        clFileSaveSystem::remove("testmode/clock_difference.bin");
        g_systemSeconds = c.setAt;
        start();
        // The locale hands the setting to the registered clock store, so a store must be alive at
        // this point for it to reach the file.
        m_locale.setDateTime(c.wanted, 0);
        EXPECT_EQ(DateText(clDateTime()), DateText(c.wanted));
        m_store.reset();
        EXPECT_EQ(clLocale::getClockStore(), nullptr);

        // System time moves while no store exists, so the next start can learn the elapsed time
        // only from the file.
        g_systemSeconds = c.restartAt;
        start();
        // A default-constructed clDateTime takes the game clock at that moment and keeps it, so it
        // can serve as the reference after the next restart.
        const clDateTime first;
        EXPECT_EQ(DateText(first), c.want);
        m_store.reset();
        g_systemSeconds = c.restartAt + 3600;
        start();
        // A second restart shows that elapsed time is counted once: an hour of system time adds
        // exactly 3600 seconds, not the earlier days again.
        EXPECT_EQ(clDateTime() - first, 3600.0) << "and on after another restart";
        m_store.reset();
    }
}

TEST_F(TestModeTest, AnImpossibleSetTimeFallsBackToTheSystemClock) {
    unsigned char stored[16];
    clDateTime(2011, 6, 13, 12, 0, 45, 0, 0).toStored(stored);  // set two days ago
    // The explicit length keeps zero bytes inside the stored time, which would otherwise end the
    // string early.
    const std::string setAt(reinterpret_cast<char*>(stored), 8);
    struct stCase {
        std::string wanted;
        const char* want;
    };
    // The system clock stands at 15 June 12:00:45, two days after the setting. A refused time
    // gives 17 June 12:00:45; the accepted 1 May 2012 06:00 gives 3 May 06:00. The year 2010 is
    // refused although that date exists, and so is hour 24.
    const stCase cases[] = {
        // Month 13: the current time, moved on by what passed since the setting.
        {Ints({2012, 13, 1, 0, 0, 0, 0}), "2011-06-17 12:00:45"},
        {Ints({2010, 5, 1, 0, 0, 0, 0}), "2011-06-17 12:00:45"},
        {Ints({2012, 5, 1, 24, 0, 0, 0}), "2011-06-17 12:00:45"},
        {Ints({2012, 5, 1, 6, 0, 0, 0}), "2012-05-03 06:00:00"},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The stored difference is not used.
        put("testmode/clock_difference.bin",
            Ints({5, 5, 5, 5, 5, 5, 0}) + c.wanted + setAt + std::string(8, '\0'));
        start();
        EXPECT_EQ(DateText(clDateTime()), c.want);
        m_store.reset();
    }
    // A damaged time of setting counts no elapsed time.
    put("testmode/clock_difference.bin", Ints({0, 0, 0, 0, 0, 0, 0}) + Ints({2012, 5, 1, 6, 0, 0, 0}) +
                                             std::string(8, '\xff') + std::string(8, '\0'));
    start();
    // The wanted time is valid, so it is kept; with no readable moment of setting it stays at 1
    // May 06:00 with nothing added.
    EXPECT_EQ(DateText(clDateTime()), "2012-05-01 06:00:00");
}
