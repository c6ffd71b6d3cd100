// The K.Ostrum menu: its wrap, the play-count step of "Seq Dress Up Parts"
// and "Exit" ending the loop.
#include <gtest/gtest.h>

#include "debug/DebugScreenTestSupport.h"
#include "debug/run/SeqDebugKOstrum.h"
#include "debug/run/SeqStageSelectTest.h"
#include "game/Game.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"

namespace {

using namespace nsDebugTest;

TEST(KOstrumMenu, DressUpPartsStepsThePlayCount) {
    const struct {
        int count, next;
    } cases[] = {{36, 1}, {0, 1}, {-3, 36}, {5, 6}, {99, 1}};
    for (const auto& c : cases) EXPECT_EQ(NextDressUpCount(c.count), c.next) << c.count;
}

TEST(KOstrumMenu, TheTablesAreThePartsRows) {
    EXPECT_STREQ(clSeqDebugKOstrumThread::Menu[0].name, "Seq Stage Select Test");
    EXPECT_STREQ(clSeqDebugKOstrumThread::Menu[2].name, "Seq Wait Rival Car");
    EXPECT_EQ(clSeqDebugKOstrumThread::Menu[19].start, nullptr);
    EXPECT_EQ(clSeqDebugKOstrumThread::Menu[19].id, clSeqDebugKOstrumThread::kExitId);
    // London and New York are written as 2 and 4.
    EXPECT_EQ(clSeqStageSelectTestThread::Courses[0].id, 2);
    EXPECT_EQ(clSeqStageSelectTestThread::Courses[2].id, 4);
    EXPECT_EQ(SeqKOstrumAttractFlowRun(), 0);
}

class KOstrumMenuTest : public DebugScreenFixture {
protected:
    clGame m_game;
};

// Up on row 0 reaches "Exit"; deciding there ends the loop with 0.
TEST_F(KOstrumMenuTest, UpWrapsToExitWhichEndsTheMenu) {
    int cursor = -1;
    std::vector<int> steps = Presses({BUTTON_UP});
    steps.push_back(BUTTON_DECIDE);
    Script(steps, [&](int) {
        if (auto* menu = FindFiber<clSeqDebugKOstrumThread>()) cursor = menu->Cursor();
    });
    EXPECT_EQ(SeqDebugKOstrum(), 0);
    EXPECT_EQ(cursor, 19);
    EXPECT_EQ(g_seq_id, clSeqDebugKOstrumThread::kExitId);
}

// The course-select test worked from the keyboard: its arrows step the
// choice from Chicago, one press per change, with London and San Francisco
// as the ends; Return writes the chosen course's id into the game.
TEST_F(KOstrumMenuTest, KeyboardArrowsChooseTheCourse) {
    clInputDevice* in = clInputDevice::getInstance();
    in->addDevice(clInputDevice::DEVICE_KEY);
    const struct {
        const char* name;
        std::vector<int> keys;
        int course;
    } cases[] = {
        {"right twice: San Francisco", {BUTTON_RIGHT, BUTTON_RIGHT}, 3},
        {"left once: London", {BUTTON_LEFT}, 2},
        {"right past the end: San Francisco", {BUTTON_RIGHT, BUTTON_RIGHT, BUTTON_RIGHT}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_game.m_course = enGameCourseId(1);
        size_t next = 0;
        bool idle = false;  // a frame without a key since the last one
        // Each key once the choice takes input (no change animation), then Return.
        Script(std::vector<int>(600, 0), [&](int) {
            in->m_key->m_trigger = 0;
            const auto* test = FindFiber<clSeqStageSelectTestThread>();
            if (!test || !clMenuInput::getInstance()->m_enable || test->Changing()) return;
            if (!idle) {
                idle = true;
                return;
            }
            idle = false;
            in->m_key->m_trigger = static_cast<uint32_t>(next < c.keys.size() ? c.keys[next++] : BUTTON_DECIDE);
        });
        EXPECT_EQ(SeqStageSelectTest(), 0);
        EXPECT_FALSE(m_timed_out);
        EXPECT_EQ(int(m_game.m_course), c.course);
    }
}

// With every fiber slot taken the menu returns at once.
TEST_F(KOstrumMenuTest, NoFreeSlotReturnsZero) {
    while (app->SearchFiberControl() >= 0) ASSERT_NE(app->CreateFiber<nsTest::clSeqCountThread>(), nullptr);
    EXPECT_EQ(SeqDebugKOstrum(), 0);
}

}  // namespace
