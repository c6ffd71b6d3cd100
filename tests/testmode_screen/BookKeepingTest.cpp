#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>

#include "ScreenFixture.h"
#include "testmode_screen/SeqTestModeBookKeeping.h"

using namespace nsScreenTest;

TEST(BookKeepingTime, CapsTheHoursAt9999) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "0000:00:00"}, {3661, "0001:01:01"}, {35996399, "9998:59:59"}, {36000000, "9999:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(nsTestMode::BookKeepingTime(c.seconds), c.text) << c.seconds;
}

namespace {
class BookKeeping : public clScreenTest {};
}  // namespace

TEST_F(BookKeeping, AllZeroShowsZeroRatios) {
    auto* f = Start<clSeqTestModeBookKeeping1Thread>();
    Frame(0, f);
    EXPECT_EQ(TextAt(470, 190), "0.0%");
    EXPECT_EQ(TextAt(470, 280), "00:00:00");
    EXPECT_EQ(TextAt(400, 430), "0%");
    EXPECT_EQ(TextAt(870, 450), "0%");
    KillAll();
    auto* g = Start<clSeqTestModeBookKeeping3Thread>();
    Frame(0, g);
    EXPECT_EQ(TextAt(370, 160), "0%");
    EXPECT_EQ(TextAt(370, 300), "0%");
    KillAll();
}

TEST_F(BookKeeping, PagesShowTheStoresCountersCappedWithTheirRatios) {
    clTestMode& s = *m_store;
    s.m_powerOnMark = clDateTime();
    s.m_powerOnBase = 36000000;  // the page reads the power-on time live
    s.m_totalPlaySeconds = 3600;
    s.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = 4;
    s.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 1234567;
    s.m_bookKeeping2[clTestMode::BK2_SINGLE] = 3;
    s.m_bookKeeping2[clTestMode::BK2_VS2] = 1;
    s.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT] = 1;
    s.m_bookKeeping3[0] = 2;    // RX-7
    s.m_bookKeeping3[19] = 1;   // London, listed first
    auto* f = Start<clSeqTestModeBookKeeping1Thread>();
    Frame(0, f);
    EXPECT_EQ(TextAt(470, 130), "9999:00:00");
    EXPECT_EQ(TextAt(470, 160), "0001:00:00");
    EXPECT_EQ(TextAt(470, 220), "4");
    EXPECT_EQ(TextAt(470, 280), "00:15:00");
    EXPECT_EQ(TextAt(470, 330), "999999");
    EXPECT_EQ(TextAt(300, 430), "3");
    EXPECT_EQ(TextAt(400, 430), "75%");
    EXPECT_EQ(TextAt(870, 430), "25%");
    EXPECT_EQ(s.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 1234567);  // the store keeps its count
    Press(SW_DOWN, f);  // NEXT PAGE
    Frame(SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(s.m_bookKeepingNextPage, 1);
    auto* g = Start<clSeqTestModeBookKeeping2Thread>();
    Frame(0, g);
    EXPECT_EQ(TextAt(370, 130), "1");
    EXPECT_EQ(TextAt(370, 160), "25%");
    EXPECT_EQ(TextAt(370, 290), "LD    0/200");
    EXPECT_EQ(TextAt(570, 290), "CH    0/200");
    KillAll();
    auto* h = Start<clSeqTestModeBookKeeping3Thread>();
    Frame(0, h);
    EXPECT_EQ(TextAt(370, 160), "50%");
    EXPECT_EQ(TextAt(370, 300), "25%");
    KillAll();
}

TEST_F(BookKeeping, ExitLeavesUnlessNitroAndServiceAreHeld) {
    auto* f = Start<clSeqTestModeBookKeeping1Thread>();
    Frame(0, f);
    Frame(SW_NITRO | SW_SERVICE, f);
    Frame(SW_NITRO | SW_SERVICE | SW_ENTER, f);
    EXPECT_TRUE(Live(f));
    // No stick (root commands recorded): the mount "succeeds" on nothing,
    // so nothing is written and each folder is unmounted again.
    for (int i = 0; i < 500 && TextAt(450, 530).empty(); ++i) {
        usleep(2000);
        Frame(0, f);
    }
    EXPECT_EQ(TextAt(450, 530), "It Failed.");
    const std::vector<clCommandRunner::stRecord> cmds = clCommandRunner::getInstance().takeRecords();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].argv[0], "mount");
    EXPECT_EQ(cmds[0].argv[5], "/dev/sdb1");
    EXPECT_EQ(cmds[3].argv, (std::vector<std::string>{"umount", "save1/usb_csv/"}));
    for (const char* d : {"save0/usb_csv", "save1/usb_csv", "save0/tmp", "save1/tmp"})
        EXPECT_TRUE(boost::filesystem::is_empty(d)) << d;
    for (int i = 0; i < 60; ++i) Frame(0, f);
    EXPECT_EQ(TextAt(450, 530), "");
    Frame(SW_NITRO | SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(m_store->m_bookKeepingLeave, 1);
    EXPECT_EQ(m_store->m_bookKeepingNextPage, 0);
}

#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "testmode_screen/SeqTestModeBookKeeping.h"

namespace {

// Page 1 counts the PIN players by the number of cars they have driven, on
// top of the stored base, as often as it opens.
TEST_F(BookKeeping, PageOneRecountsTheCarCountGroup) {
    for (const char* d : {"save0/ghost/player/pinplayer", "save1/ghost/player/pinplayer"})
        boost::filesystem::create_directories(d);
    const clDateTime now;
    const int cars[4] = {1, 3, 0, 3};
    for (int i = 0; i < 4; ++i) {
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(i + 1, 1, now, 100000000000LL + i);
        for (int c = 0; c < cars[i]; ++c) r.m_custom[c].m_count = 2 + c;
        ASSERT_TRUE(nsPlayerDbTree::WritePin(r));
    }
    clGhostManager ghosts;
    ghosts.load();
    ASSERT_EQ(ghosts.getPinPlayerSize(), 4u);
    m_store->m_bookKeeping7[0] = 10;
    m_store->m_bookKeeping7[1] = 20;
    m_store->m_bookKeeping7[4] = 30;
    for (int pass = 0; pass < 2; ++pass) {
        auto* f = Start<clSeqTestModeBookKeeping1Thread>();
        Frame(0, f);
        KillAll();
        EXPECT_EQ(m_store->m_carCount[0], 11);  // one player with one car
        EXPECT_EQ(m_store->m_carCount[1], 24);  // the PIN players
        EXPECT_EQ(m_store->m_carCount[2], 0);
        EXPECT_EQ(m_store->m_carCount[4], 32);  // two with three cars
    }
}

}  // namespace

namespace {

// The export's stick: stand-ins of the root commands on PATH ("mount" marks
// the stick as in, "umount" moves what was written at the mount point onto
// the "stick" folder), and a mount check that holds the export until the
// test lets it go on (ten seconds at most).
std::atomic<bool> g_stickReady{false};
clTestMode::stExportSource g_source;

void HoldTheStick(clTestMode::stExportSource& source) {
    source.isMountPoint = [](const std::string& point) {
        // Bounded, so an export run inside the page's frame shows as a result
        // drawn in the next frame rather than as a hang.
        for (int i = 0; i < 10000 && !g_stickReady; ++i) usleep(1000);
        return boost::filesystem::exists(point + "/.in");
    };
    source.commandTimeoutMs = 20000;
    g_source = source;
}

void Script(const std::string& path, const std::string& body) {
    nsTest::WriteFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

std::map<std::string, std::string> FilesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!boost::filesystem::exists(folder)) return files;
    for (boost::filesystem::recursive_directory_iterator it(folder), end; it != end; ++it)
        if (boost::filesystem::is_regular_file(it->path()))
            files[it->path().string()] = nsTest::ReadFile(it->path().string());
    return files;
}

}  // namespace

// The export's file work runs beside the frame loop: the page draws every
// frame while the export is held up, shows no result until it is done, then
// "Complete!", and the stick holds byte for byte what the export writes when
// it runs on its own, as the page once ran it.
TEST_F(BookKeeping, ThePageKeepsDrawingWhileTheExportRuns) {
    const std::string cwd = boost::filesystem::current_path().string();
    boost::filesystem::create_directories("bin");
    Script("bin/mount", "for last; do :; done\ntouch \"$last/.in\"\n");
    Script("bin/umount", "mkdir -p \"" + cwd + "/stick\"\nrm -f \"$1/.in\"\ncp -r \"$1\"/. \"" + cwd +
                             "/stick\"/\nrm -rf \"$1\"/*\n");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (cwd + "/bin:" + path).c_str(), 1);
    clCommandRunner::getInstance().setRecord(false);
    for (const char* d : {"save0/ghost/pin", "save0/tmp/kxjv"}) boost::filesystem::create_directories(d);
    nsTest::WriteFile("save0/ghost/pin/a.gst", std::string(3000, 'g'));
    nsTest::WriteFile("save0/tmp/kxjv/io.log", "log");
    m_store->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = 7;
    g_stickReady = false;
    nsTestMode::pExportSourceHook = &HoldTheStick;

    auto* f = Start<clSeqTestModeBookKeeping1Thread>();
    Frame(0, f);
    Frame(SW_NITRO | SW_SERVICE | SW_ENTER, f);
    for (int i = 0; i < 30; ++i) {
        Frame(0, f);
        ASSERT_EQ(TextAt(450, 530), "") << "frame " << i;
        ASSERT_EQ(TextAt(470, 220), "7") << "the page is drawn";
    }
    Frame(SW_ENTER, f);  // EXIT does not leave while the export runs
    EXPECT_TRUE(Live(f));
    g_stickReady = true;
    for (int i = 0; i < 5000 && TextAt(450, 530).empty(); ++i) {
        usleep(1000);
        Frame(0, f);
    }
    EXPECT_EQ(TextAt(450, 530), "Complete!");
    nsTestMode::pExportSourceHook = nullptr;
    const auto exported = FilesBelow("stick");
    EXPECT_EQ(exported.size(), 3u);  // the CSV, the player record and the log

    boost::filesystem::remove_all("stick");
    EXPECT_EQ(m_store->OutCsvFile(g_source), 1);
    EXPECT_EQ(FilesBelow("stick"), exported);
    clCommandRunner::getInstance().setRecord(true);
    setenv("PATH", path.c_str(), 1);
    for (int i = 0; i < 60; ++i) Frame(0, f);
    Frame(SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(m_store->m_bookKeepingLeave, 1);
}
