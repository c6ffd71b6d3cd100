// The run-select screen through the real frame loop with a scripted pad, and
// the test-run loop over scripted screen results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugScreenTestSupport.h"
#include "debug/run/SeqFlowRun.h"
#include "debug/run/SeqRunSelect.h"
#include "game/Game.h"

namespace {

using namespace nsDebugTest;

constexpr int UP = BUTTON_UP, DOWN = BUTTON_DOWN, LEFT = BUTTON_LEFT, RIGHT = BUTTON_RIGHT, DECIDE = BUTTON_DECIDE;

// Holds the game the screen writes into. A test presets rows and values through
// RunSelectSettings(), runs a visit with RunPresses or Script, then checks the same settings and
// m_game.
class RunSelectTest : public DebugScreenFixture {
protected:
    void SetUp() override {
        DebugScreenFixture::SetUp();
        // The settings outlive a visit, cursor row included, so a test that did not reset them
        // would start from the rows and values the previous one left.
        RunSelectSettings() = stRunSelectSettings();
    }
    // The screen run over presses (each one frame, then released), then decide.
    int RunPresses(std::initializer_list<int> presses, bool decide = true) {
        std::vector<int> steps = Presses(presses);
        if (decide) steps.push_back(DECIDE);
        Script(steps);
        return SeqRunSelect();
    }
    clGame m_game;
};

TEST_F(RunSelectTest, TheCursorPassesOverTheRowsWithoutASetting) {
    // Without sync control DOWN from 8 lands on 11, passing 9 and 10; with it 9 becomes a stop,
    // while 10 is still passed. Row 19 is passed in both directions, and the cursor wraps between
    // 29 and 0.
    const struct {
        bool sync;
        int from;
        int key;
        int to;
    } cases[] = {
        {false, 8, DOWN, 11}, {false, 11, UP, 8},  {true, 8, DOWN, 9},   {true, 9, DOWN, 11},
        {true, 11, UP, 9},    {false, 18, DOWN, 20}, {false, 20, UP, 18}, {false, 29, DOWN, 0},
        {false, 0, UP, 29},   {false, 2, DOWN, 3},
    };
    for (const auto& c : cases) {
        m_config->USE_SYNC_CONTROL = c.sync;
        // The stored row is where the cursor starts on the next visit and where it is written
        // back, so one field serves as both input and result.
        RunSelectSettings().select = c.from;
        EXPECT_EQ(RunPresses({c.key}), 0);
        EXPECT_EQ(RunSelectSettings().select, c.to) << "sync " << c.sync << " from " << c.from;
    }
}

TEST_F(RunSelectTest, ValuesWrapAndToggle) {
    // Each pair of start and expected value marks an end of the row's range: vinyl runs 1 to 17,
    // car and rival_car 1 to 8, wheel 1 to 13 and mode 1 to 2. Those count from 1, while view
    // flips between 0 and 1 in either direction.
    const struct {
        int row;
        int key;
        // A pointer to member lets one table reach different fields; row has to be the cursor row
        // that edits that field.
        int stRunSelectSettings::*field;
        int start, expected;
    } cases[] = {
        {16, RIGHT, &stRunSelectSettings::vinyl, 17, 1}, {16, LEFT, &stRunSelectSettings::vinyl, 1, 17},
        {2, RIGHT, &stRunSelectSettings::car, 8, 1},     {17, LEFT, &stRunSelectSettings::wheel, 1, 13},
        {0, RIGHT, &stRunSelectSettings::mode, 2, 1},    {21, LEFT, &stRunSelectSettings::rival_car, 1, 8},
        {6, RIGHT, &stRunSelectSettings::view, 1, 0},    {6, LEFT, &stRunSelectSettings::view, 0, 1},
    };
    for (const auto& c : cases) {
        RunSelectSettings().select = c.row;
        RunSelectSettings().*c.field = c.start;
        RunPresses({c.key});
        EXPECT_EQ(RunSelectSettings().*c.field, c.expected) << "row " << c.row;
    }
}

// A recorded run switches reverse off, and reverse cannot be switched on
// while one is chosen; the game gets the record flag.
TEST_F(RunSelectTest, TheTrailRowSwitchesReverseOff) {
    RunSelectSettings().reverse = 1;
    RunSelectSettings().select = 4;
    // Starts at a value no trail takes in this test, so a callback that never finds the screen
    // fails the check for 3.
    int trail = -1;
    // Three RIGHT presses on row 4 take the trail from 0 to 3, DOWN moves to the reverse row 5,
    // and the last RIGHT tries to switch reverse back on, which must have no effect.
    std::vector<int> steps = Presses({RIGHT, RIGHT, RIGHT, DOWN, RIGHT});
    steps.push_back(DECIDE);
    // The trail is read from the running screen because it is not kept in the settings; the value
    // from the last step at which the fiber was found remains.
    Script(steps, [&](int) {
        if (auto* screen = FindFiber<clSeqRunSelectThread>()) trail = screen->DefaultTrail();
    });
    EXPECT_EQ(SeqRunSelect(), 0);
    EXPECT_EQ(trail, 3);
    EXPECT_EQ(RunSelectSettings().reverse, 0);
    EXPECT_TRUE(m_game.m_recordRun);
    EXPECT_FALSE(m_game.m_testReverse);

    // A new visit starts without a trail: reverse may be toggled again.
    RunSelectSettings().select = 5;
    // The first visit left reverse at 0, so a single RIGHT gives 1, and this time it reaches the
    // game.
    EXPECT_EQ(RunPresses({RIGHT}), 0);
    EXPECT_EQ(RunSelectSettings().reverse, 1);
    EXPECT_FALSE(m_game.m_recordRun);
    EXPECT_TRUE(m_game.m_testReverse);
}

TEST_F(RunSelectTest, FrameRateIsClampedAndShowsTheCurrentRateOnEachVisit) {
    // Row 9 is a cursor stop only with sync control on.
    m_config->USE_SYNC_CONTROL = true;
    clAppSystem::getInstance()->setFrameRate(118);
    RunSelectSettings().select = 9;
    // The key stays down for 120 frames without a release. From 118 only two increases are needed
    // to reach 120, so the remaining frames press against the upper limit.
    std::vector<int> held(120, RIGHT);
    // A frame with no button separates the held key from the decide press.
    held.push_back(0);
    held.push_back(DECIDE);
    Script(held);
    EXPECT_EQ(SeqRunSelect(), 0);
    EXPECT_EQ(RunSelectSettings().frame, 120);
    EXPECT_EQ(clAppSystem::getInstance()->getFrameRate(), 120);

    // The stored frame setting is still 120 here, so reading 30 during the visit shows that the
    // screen fetches the current rate instead of reusing its last value.
    clAppSystem::getInstance()->setFrameRate(30);
    bool seen = false;
    Script({0, 0, DECIDE}, [&](int step) {
        if (step == 1) {
            seen = true;
            EXPECT_EQ(RunSelectSettings().frame, 30);
        }
    });
    EXPECT_EQ(SeqRunSelect(), 0);
    // Without this flag the check inside the callback could pass simply by not being reached.
    EXPECT_TRUE(seen);
    // The rate belongs to the shared clAppSystem instance, so it is set to 60 again before other
    // tests run.
    clAppSystem::getInstance()->setFrameRate(60);
}

TEST_F(RunSelectTest, TheCourseIsFixedWithGameTypeZero) {
    RunSelectSettings().select = 1;
    m_game.m_type = enGameType(0);
    RunPresses({RIGHT});
    // The course keeps its default of 1 although RIGHT was pressed on its row.
    EXPECT_EQ(RunSelectSettings().course, 1);
    m_game.m_type = GAME_TYPE_MASTER;
    // The cursor is still on row 1, so two presses go from course 1 over 2 to 3.
    RunPresses({RIGHT, RIGHT});
    EXPECT_EQ(RunSelectSettings().course, 3);
    EXPECT_EQ(int(m_game.m_course), 3);
}

// Confirmed, the screen writes every setting; killed by the frame loop (the
// test switch), player-only and the rival parts are dropped.
TEST_F(RunSelectTest, TheSettingsGoIntoTheGameWhenConfirmedOrKilled) {
    // A reference, not a copy: the later change to s.car is seen by the second visit.
    stRunSelectSettings& s = RunSelectSettings();
    s.mode = 1;
    s.course = 3;
    s.car = 2;
    s.tm = 2;
    s.view = 0;
    s.bgm = 0;
    s.only = 1;
    s.use_nitro = 1;
    s.rival_car_parts = 1;
    s.rival_car = 7;
    s.rival_vinyl = 4;
    s.vinyl = 9;
    EXPECT_EQ(RunPresses({}), 0);
    const int own = m_game.m_pcbId;
    // The own entry is used as an index into m_player below, so a negative id has to stop the test
    // here.
    ASSERT_GE(own, 0);
    EXPECT_EQ(int(m_game.m_course), 3);
    EXPECT_EQ(int(m_game.m_player[own].m_car), 2);
    EXPECT_EQ(int(m_game.m_player[own].m_transmission), 2);
    EXPECT_EQ(m_game.m_player[own].m_parts.m_vinyl, 9);
    // The view setting was 0 but the game's value is 1, so it is not copied across unchanged.
    EXPECT_EQ(m_game.m_testView, 1);
    EXPECT_FALSE(m_game.m_testBgm);
    EXPECT_TRUE(m_game.m_testNitro);
    EXPECT_TRUE(m_game.m_testOnly);
    EXPECT_TRUE(m_game.m_testRivalParts);
    // The rival car and vinyl go into all entries from 4 to 10, not just one rival.
    for (int e = 4; e <= 10; ++e) {
        EXPECT_EQ(int(m_game.m_player[e].m_car), 7) << e;
        EXPECT_EQ(m_game.m_player[e].m_parts.m_vinyl, 4) << e;
    }

    // Killed: the frame loop's code comes back, the other settings stay applied.
    s.car = 4;
    // Three idle frames with no decide press: at step 2 the fiber is killed and 5 is stored as the
    // next sequence, which SeqRunSelect then returns.
    Script({0, 0, 0}, [&](int step) {
        if (step == 2)
            if (auto* f = FindFiber<clSeqRunSelectThread>()) {
                f->Kill();
                app->m_next_seq = 5;
            }
    });
    EXPECT_EQ(SeqRunSelect(), 5);
    EXPECT_EQ(int(m_game.m_player[own].m_car), 4);
    // s.only and s.rival_car_parts are still 1 from above, so these two flags are off because of
    // the kill and not because the settings changed. Nitro shows that the rest is still applied.
    EXPECT_FALSE(m_game.m_testOnly);
    EXPECT_FALSE(m_game.m_testRivalParts);
    EXPECT_TRUE(m_game.m_testNitro);
}

// The loop over scripted results.
struct stScript {
    // Everything is static because stRunScreens is filled with plain functions, which carry no
    // object. The queues are refilled and the call log cleared before each case.
    static inline std::vector<int> select, rival, wait;
    static inline std::vector<std::string> calls;
    // Takes results from the front. An empty queue yields 1, which from the select screen ends the
    // loop, so a script that is too short does not spin forever.
    static int Pop(std::vector<int>& v) {
        if (v.empty()) return 1;
        const int r = v.front();
        v.erase(v.begin());
        return r;
    }
    static int Select() {
        calls.push_back("select");
        const int r = Pop(select);
        // Only a confirmed select (0) takes a mode, so the mode queue needs one entry for each 0
        // in the select queue. Mode 1 leads to the single run and mode 2 to the battle.
        if (r == 0 && !mode.empty()) {
            clGame::getInstance()->m_mode = enGameMode(mode.front());
            mode.erase(mode.begin());
        }
        return r;
    }
    static int Rival() {
        calls.push_back("rival");
        return Pop(rival);
    }
    static int Wait() {
        calls.push_back("wait");
        return Pop(wait);
    }
    static int Single() {
        calls.push_back("single");
        // The loop must not pass this on: after a single run it asks the select screen again, and
        // the same holds for the 4 from Battle.
        return 3;
    }
    static int Battle() {
        calls.push_back("battle");
        return 4;
    }
    static inline std::vector<int> mode;
};

TEST(SeqFlowRunTest, TheLoopFollowsTheScreensResults) {
    clGame game;
    const stRunScreens screens = {&stScript::Select, &stScript::Rival, &stScript::Wait, &stScript::Single,
                                  &stScript::Battle};
    // In the third case the first wait returns 7, so no battle runs and select comes again; the
    // second wait returns 0, the battle runs, and the next select ends with 1. A 5 from select or
    // rival comes out as the loop's result, while NO_SLOT comes out as 0.
    const struct {
        const char* what;
        std::vector<int> select, mode, rival, wait;
        int result;
        std::vector<std::string> calls;
    } cases[] = {
        {"single, then quit", {0, 1}, {1}, {}, {}, 1, {"select", "single", "select"}},
        {"battle, then the test switch", {0, 5}, {2}, {0}, {0}, 5, {"select", "rival", "wait", "battle", "select"}},
        {"a failed battle wait starts again", {0, 0, 1}, {2, 2}, {0, 0}, {7, 0}, 1,
         {"select", "rival", "wait", "select", "rival", "wait", "battle", "select"}},
        {"the rival wait's code ends the loop", {0}, {2}, {5}, {}, 5, {"select", "rival"}},
        {"no fiber slot", {nsDebugScreen::NO_SLOT}, {}, {}, {}, 0, {"select"}},
    };
    for (const auto& c : cases) {
        stScript::select = c.select;
        stScript::mode = c.mode;
        stScript::rival = c.rival;
        stScript::wait = c.wait;
        stScript::calls.clear();
        // Set anew for each case, so the zero afterwards shows that the loop clears the bits on
        // every way out listed here, even when no battle was chosen.
        game.m_battlePcbBits = 0x3;
        EXPECT_EQ(SeqFlowRun(screens), c.result) << c.what;
        EXPECT_EQ(stScript::calls, c.calls) << c.what;
        EXPECT_EQ(game.m_battlePcbBits, 0) << c.what;
    }
}

}  // namespace
