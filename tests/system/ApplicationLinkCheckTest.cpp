#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "system/ApplicationTestSupport.h"
#include "system/DrawError.h"

using nsTest::ApplicationFixture;

namespace {

// This cabinet is 0; cabinets 1 and 2 are its battle group, in the race.
void Battle(nsTest::clScriptPeers& peers) {
    peers.scene = 18;
    peers.mode = 2;
    peers.setMember(1, true);
    peers.setMember(2, true);
    peers.link[3].found = peers.link[3].play = false;
}

// Checks until the battle ends; the number of the check that ended it, or 0.
int ChecksUntilEnd(clApplication* app, int most) {
    for (int i = 1; i <= most; ++i) {
        app->NetConnectionError(nullptr);
        if (app->m_link_ended) return i;
    }
    return 0;
}

}  // namespace

TEST_F(ApplicationFixture, MembersThatNeverPlayEndTheBattleAfterFiveSecondsOfTicks) {
    for (int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        clAppSystem::getInstance()->setFrameRate(rate);
        app->m_link_count = app->m_link_peak = 0;
        app->m_link_ended = false;
        Battle(peers);
        for (int j = 1; j <= 2; ++j) peers.link[j].play = false;
        clFiber* f = RunningFiber();
        EXPECT_EQ(ChecksUntilEnd(app, 2000), 5 * rate);
        EXPECT_EQ(app->m_next_seq, 26);
        EXPECT_TRUE(f->IsKilled());
        EXPECT_EQ(peers.getClearMode(), 1);
        EXPECT_TRUE(peers.ownConnectError);
        app->Run();
        app->Run();
    }
}

TEST_F(ApplicationFixture, ConnectionErrorEndsTheBattleOnTheSameTick) {
    Battle(peers);
    app->NetConnectionError(nullptr);
    EXPECT_FALSE(app->m_link_ended);
    peers.link[2].connectError = true;
    app->NetConnectionError(nullptr);
    EXPECT_TRUE(app->m_link_ended);
    EXPECT_EQ(app->m_next_seq, 26);
}

TEST_F(ApplicationFixture, ForcedErrorEndsTheBattleAtOnce) {
    Battle(peers);
    app->m_link_force_error = true;
    app->NetConnectionError(nullptr);
    EXPECT_TRUE(app->m_link_ended);
}

TEST_F(ApplicationFixture, BattleStartTimeoutEndsTheBattleAtOnce) {
    Battle(peers);
    peers.scene = 21;  // waiting at the start line
    peers.link[1].joinState = 21;
    app->m_battle_start_timeout = 1;
    testing::internal::CaptureStderr();
    app->NetConnectionError(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app->m_link_ended);
    EXPECT_TRUE(peers.ownConnectError);
    EXPECT_EQ(app->m_next_seq, 26);
    EXPECT_TRUE(clDrawError::getInstance()->m_disp);
    // The member still away from the line is named, the one at it is not.
    EXPECT_NE(log.find("cabinet 3 did not reach the start line in 15 s"), std::string::npos) << log;
    EXPECT_EQ(log.find("cabinet 2"), std::string::npos) << log;
}

// A battle the check ends shows the error table's link fault over the next
// screen for 5 seconds of ticks and logs one line naming what it lost.
TEST_F(ApplicationFixture, ABattleItEndsShowsTheConnectionErrorAndNamesTheLostCabinet) {
    const struct {
        const char* what;
        void (*lose)(nsTest::clScriptPeers&);
        const char* line;
    } cases[] = {
        {"a member no longer heard", [](nsTest::clScriptPeers& p) { p.link[2].found = false; },
         "cabinet 3 is no longer heard on the link"},
        {"a member in single play", [](nsTest::clScriptPeers& p) { p.link[1].single = true; },
         "cabinet 2 no longer plays the battle"},
        {"a member's link error", [](nsTest::clScriptPeers& p) { p.link[1].connectError = true; },
         "cabinet 2 reported a link error"},
    };
    clDrawError* de = clDrawError::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->m_link_count = app->m_link_peak = app->m_link_fault_ticks = 0;
        app->m_link_ended = app->m_link_trouble = app->m_link_lost = false;
        peers.link[1] = peers.link[2] = nsTest::stCabinetLink();
        de->m_disp = false;
        Battle(peers);
        app->m_battle_entrants = 2;
        app->NetConnectionError(nullptr);
        EXPECT_FALSE(de->m_disp);
        c.lose(peers);
        testing::internal::CaptureStderr();
        ASSERT_GT(ChecksUntilEnd(app, 1000), 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        std::istringstream lines(log);
        int count = 0;
        for (std::string l; std::getline(lines, l);) count += l.find("battle ended") != std::string::npos;
        EXPECT_EQ(count, 1) << log;
        EXPECT_TRUE(de->m_disp);
        EXPECT_EQ(de->m_error_no, 13);
        EXPECT_EQ(de->m_line[0], "Connection error");
        EXPECT_EQ(de->m_line[1], "E30");
        // The select menu's scene: the panel stays 5 s of ticks, then goes.
        peers.scene = 26;
        for (int i = 1; i < 5 * 60; ++i) app->NetConnectionError(nullptr);
        EXPECT_TRUE(de->m_disp);
        app->NetConnectionError(nullptr);
        EXPECT_FALSE(de->m_disp);
        app->Run();
        app->Run();
    }
}

TEST_F(ApplicationFixture, MemberBackWithinFiveSecondsKeepsTheBattle) {
    Battle(peers);
    app->m_battle_entrants = 3;
    app->NetConnectionError(nullptr);
    EXPECT_EQ(app->m_link_peak, 2);
    peers.link[2].play = false;
    for (int i = 0; i < 200; ++i) app->NetConnectionError(nullptr);
    EXPECT_TRUE(app->m_link_trouble);
    EXPECT_EQ(app->m_link_count, 200);
    peers.link[2].play = true;
    app->NetConnectionError(nullptr);
    EXPECT_FALSE(app->m_link_trouble);
    EXPECT_FALSE(app->m_link_lost);
    EXPECT_EQ(app->m_link_count, 0);
    EXPECT_EQ(app->m_link_peak, 2);
    EXPECT_FALSE(peers.ownConnectError);
    EXPECT_EQ(ChecksUntilEnd(app, 400), 0);
}

// In the battle entry a member whose battle entry never reaches the rules is
// dropped, and from the peak it was counted in: the others battle on. A
// silent honest member still ends the battle.
TEST_F(ApplicationFixture, AStalledBattleEntryIsDroppedAndTheOthersBattleOn) {
    peers.scene = 15;
    peers.mode = 2;
    app->m_battle_entrants = 3;
    for (int j = 1; j <= 3; ++j) peers.link[j].joinState = 15;
    peers.link[3].joinState = 2;  // claims the entry from the attract
    for (int i = 0; i < 10; ++i) app->NetConnectionError(nullptr);
    EXPECT_EQ(app->m_link_peak, 3);
    peers.link[3].stalled = true;
    EXPECT_EQ(ChecksUntilEnd(app, 1000), 0);
    EXPECT_FALSE(peers.getMember(3));
    EXPECT_EQ(app->m_link_peak, 2);
    EXPECT_FALSE(app->m_link_trouble);
    // Un-stalled it is a member again.
    peers.link[3].stalled = false;
    peers.link[3].joinState = 15;
    app->NetConnectionError(nullptr);
    EXPECT_TRUE(peers.getMember(3));
    EXPECT_EQ(app->m_link_peak, 3);
    peers.link[2].found = false;
    EXPECT_EQ(ChecksUntilEnd(app, 1000), 300);
}

// The rules may have left scene 15 by the check on which the entry is found
// stalled: it is dropped there too, and from the peak it played in.
TEST_F(ApplicationFixture, AStalledBattleEntryIsDroppedInTheLaterBattleScenesToo) {
    peers.scene = 15;
    peers.mode = 2;
    for (int j = 1; j <= 3; ++j) peers.link[j].joinState = 15;
    peers.link[3].joinState = 2;
    for (int i = 0; i < 10; ++i) app->NetConnectionError(nullptr);
    EXPECT_EQ(app->m_link_peak, 3);
    peers.scene = 16;
    peers.link[3].stalled = true;
    EXPECT_EQ(ChecksUntilEnd(app, 1000), 0);
    EXPECT_FALSE(peers.getMember(3));
    EXPECT_EQ(app->m_link_peak, 2);
}

// A late packet can leave the entry uncounted on the check just before it is
// found stalled: it still goes from the peak it was counted in.
TEST_F(ApplicationFixture, AStalledEntryMissedByTheCheckBeforeLeavesThePeakToo) {
    peers.scene = 15;
    peers.mode = 2;
    app->m_battle_entrants = 3;
    for (int j = 1; j <= 3; ++j) peers.link[j].joinState = 15;
    peers.link[3].joinState = 2;
    for (int i = 0; i < 10; ++i) app->NetConnectionError(nullptr);
    EXPECT_EQ(app->m_link_peak, 3);
    peers.link[3].found = false;
    app->NetConnectionError(nullptr);
    peers.link[3].found = true;
    peers.link[3].stalled = true;
    EXPECT_EQ(ChecksUntilEnd(app, 1000), 0);
    EXPECT_FALSE(peers.getMember(3));
    EXPECT_EQ(app->m_link_peak, 2);
    EXPECT_FALSE(app->m_link_trouble);
}

TEST_F(ApplicationFixture, NoLinkCheckInTheTestModeOrOutsideTheBattleScenes) {
    Battle(peers);
    peers.link[1].connectError = true;
    app->m_test_mode = true;
    app->NetConnectionError(nullptr);
    app->m_test_mode = false;
    for (int scene : {14, 23}) {
        peers.scene = scene;
        app->NetConnectionError(nullptr);
    }
    peers.scene = 18;
    peers.mode = 0;  // not a battle
    app->NetConnectionError(nullptr);
    EXPECT_FALSE(app->m_link_ended);
    app->m_battle_entrants = 1;  // a battle by its entrants
    app->NetConnectionError(nullptr);
    EXPECT_TRUE(app->m_link_ended);
}

TEST_F(ApplicationFixture, BattleEntryWatchdogClearsTheEntryFromThe81stTick) {
    peers.permit = false;
    for (int i = 1; i <= 80; ++i) app->NetConnectionError(nullptr);
    EXPECT_EQ(peers.battleEntryClears, 0);
    app->NetConnectionError(nullptr);
    app->NetConnectionError(nullptr);
    EXPECT_EQ(peers.battleEntryClears, 2);
    peers.permit = true;
    app->NetConnectionError(nullptr);
    EXPECT_EQ(clApplication::sm_battle_entry_count, 0);
}

TEST_F(ApplicationFixture, EntryPhaseLossSetsTheConnectErrorAfterTheLimit) {
    app->NetConnectionError(nullptr);
    app->FirstNetErrorCheck();
    EXPECT_EQ(app->m_link_peak, 3);
    for (int j = 1; j <= 3; ++j) peers.link[j].play = false;
    for (int i = 1; i < 300; ++i) app->FirstNetErrorCheck();
    EXPECT_FALSE(peers.ownConnectError);
    app->FirstNetErrorCheck();
    EXPECT_TRUE(peers.ownConnectError);
    EXPECT_TRUE(app->m_link_lost);
}
