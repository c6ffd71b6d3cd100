/*
 * Drives the application's per-frame debug step with scripted joypad input and peers, then reads
 * the effects from the peers, the application's fields and files on disk. The coin, jump and
 * screenshot keys depend on order: the modifier is held in one Input call and the second button
 * added in the next, so that it counts as newly pressed. The screenshot search and the ghost path
 * are also called directly. The steering test runs whole sequences instead, because its log line
 * is written when a sequence ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>

#include "system/ApplicationTestSupport.h"
#include "system/SystemR5.h"

using nsTest::ApplicationFixture;

namespace {

void Touch(const std::string& path) { nsTest::WriteFile(path, "x"); }

}  // namespace

TEST_F(ApplicationFixture, ScreenshotSearchSkipsTakenNamesUpTo513) {
    boost::filesystem::create_directory("screenshot");
    // Odd numbers get only the colour file and even ones only the depth file, so a number counts
    // as taken when either exists.
    for (int n = 0; n < 512; ++n)
        Touch(n % 2 ? "screenshot/screenshot_" + std::to_string(n) + ".bmp"
                    : "screenshot/screenshot_" + std::to_string(n) + "_depth.bmp");
    int counter = 0;
    std::string colour, depth;
    EXPECT_EQ(nsApplication::FindScreenshot(&counter, &colour, &depth), 512);
    EXPECT_EQ(colour, "./screenshot/screenshot_512.bmp");
    EXPECT_EQ(depth, "./screenshot/screenshot_512_depth.bmp");
    EXPECT_EQ(counter, 513);

    Touch("screenshot/screenshot_512.bmp");
    // Restarted at 0 with 512 now taken, the search tries the 513 numbers 0 to 512 and gives up
    // with -1, but the counter keeps its place.
    counter = 0;
    EXPECT_EQ(nsApplication::FindScreenshot(&counter, &colour, &depth), -1);
    EXPECT_EQ(counter, 513);  // the next attempt begins at 513
    EXPECT_EQ(nsApplication::FindScreenshot(&counter, &colour, &depth), 513);
}

TEST_F(ApplicationFixture, QuitCombinationAndExitKeyEndTheSequenceWithOne) {
    clFiber* f = RunningFiber();
    Input(false, {4, 5, 8, 9});
    app->UpdateDebug(nullptr);
    EXPECT_EQ(app->m_next_seq, 1);
    EXPECT_TRUE(f->IsKilled());
    EXPECT_EQ(peers.streamStops, 1);
}

TEST_F(ApplicationFixture, CoinAndServiceKeys) {
    struct Case {
        const char* name;
        bool coinError, coinTestMode;
        // Expected results of the three presses; next 0 means the jump did not happen.
        int credit, service, next;
    } cases[] = {
        {"plain", false, false, 1, 1, 2},
        {"coin error", true, false, 0, 0, 0},
        {"coin test mode", false, true, 0, 0, 2},  // the jump still works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers.credit = peers.service = 0;
        app->m_next_seq = 0;
        peers.coinTestMode = c.coinTestMode;
        clCoinErrorProc::getInstance()->m_error = c.coinError;
        Input(false);
        Input(false, {4});
        Input(false, {4, 6});  // button 6 with 4 held: a coin
        app->UpdateDebug(nullptr);
        Input(false, {4, 5});  // button 5 with 4 held: the jump
        app->UpdateDebug(nullptr);
        // The previous input let button 6 go, so this is a fresh press and not the coin press
        // still held.
        Input(false, {6, 8});  // SERVICE on the joypad
        app->UpdateDebug(nullptr);
        EXPECT_EQ(peers.credit, c.credit);
        EXPECT_EQ(peers.service, c.service);
        EXPECT_EQ(app->m_next_seq, c.next);
    }
    clCoinErrorProc::getInstance()->m_error = false;
}

TEST_F(ApplicationFixture, PerformanceAveragesChangeOnceEvery30Frames) {
    clPerformanceMonitor pm;
    for (int frame = 1; frame <= 60; ++frame) {
        pm.m_timer[0].current = 0.01;
        app->UpdateDebug(nullptr);
        EXPECT_DOUBLE_EQ(pm.m_timer[0].last, 0.01);
        // The average stays 0 until 30 samples are in: frame 29 still gives 0, frame 30 gives
        // 0.01.
        EXPECT_DOUBLE_EQ(pm.m_timer[0].average, frame < 30 ? 0.0 : 0.01) << frame;
    }
    pm.m_reset = true;
    app->UpdateDebug(nullptr);
    // A reset puts the minimum at a huge value, so any real frame time falls below it.
    EXPECT_DOUBLE_EQ(pm.m_timer[0].minimum, 1e9);
    EXPECT_DOUBLE_EQ(pm.m_timer[0].average, 0.0);
}

TEST(ApplicationDebugPathTest, PlayerDatabaseGoesToTheUsbStickWhenPresent) {
    EXPECT_EQ(nsApplication::GhostExportPath(true, "T"), "/media/usbdisk/ghost_T.xml");
    EXPECT_EQ(nsApplication::GhostExportPath(false, "T"), "save0/tmp/ghost_T.xml");
}

TEST_F(ApplicationFixture, ScreenshotKeyMovesTheSearchOn) {
    boost::filesystem::create_directory("screenshot");
    Touch("screenshot/screenshot_0.bmp");
    Input(false, {5});
    Input(false, {5, 7});  // button 7 with 5 held
    app->UpdateDebug(nullptr);
    EXPECT_EQ(app->m_screenshot_no, 2);  // 0 taken, 1 chosen
    Input(false, {5, 7});                // held, not triggered again
    app->UpdateDebug(nullptr);
    EXPECT_EQ(app->m_screenshot_no, 2);
}

namespace {

// Steps through steering-drive states, one per frame, then ends.
class clSeqDriveStatesThread : public clFiber {
public:
    explicit clSeqDriveStatesThread(nsTest::clScriptPeers* peers) : m_peers(peers) {}
    void Run(void*) {
        // Each non-zero run that returns to 0 is one episode, so the two frames of 2 count once;
        // the 0 after the 5 closes the last one.
        for (int state : {1, 0, 2, 2, 0, 5, 0, 0}) {
            m_peers->steeringState = state;
            Yield();
        }
    }

private:
    nsTest::clScriptPeers* m_peers;
};

}  // namespace

TEST_F(ApplicationFixture, SteeringEpisodesGoToTheDeviceLogAfterTheSequence) {
    const bool jamma = clSystemR5::sm_jamma_flag;
    clSystemR5::sm_jamma_flag = true;
    m_config->USE_STR_DEVICE_LOG = true;
    boost::filesystem::create_directories("save0/tmp");
    app->RunSequence<clSeqDriveStatesThread>(&peers);
    app->RunSequence<nsTest::clSeqCountThread>(1, 0);  // no episode: no line
    // The flag is static, and it is put back before the ASSERT below, which leaves the test early
    // on failure.
    clSystemR5::sm_jamma_flag = jamma;

    const std::string log = nsTest::ReadFile(app->m_str_logger.path);
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // States 1, 2 and 5 each ended once: entries 1, 2 and 4-and-above.
    EXPECT_NE(log.find("clSeqDriveStatesThread"), std::string::npos) << log;
    EXPECT_NE(log.find(" ON/1/1 ON/1/1 OFF/0/0 ON/1/1\n"), std::string::npos) << log;
    EXPECT_EQ(app->m_str_logger.count[0], 0);  // the first counters start again
    EXPECT_EQ(app->m_str_logger.total[0], 1);
}
