// The developer menus through the frame loop: cursor wraps, decide before the
// moves, the menu back on its first row after a test, a frame-loop result
// passing up through every menu level, and the entries' no-slot path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debug/DebugScreenTestSupport.h"
#include "debug/DevEntry.h"
#include "debug/SeqDebugMerow.h"
#include "debug/SeqDebugMerowGhost.h"

namespace {

using namespace nsDebugTest;

constexpr int U = BUTTON_UP, D = BUTTON_DOWN, OK = BUTTON_DECIDE;
constexpr int kQuit = 0x10 | 0x20 | 0x100 | 0x200;  // the framework's quit combination

class SeqDebugMerowTest : public DebugScreenFixture {
protected:
    // The cursor of the running menu screen T each frame, changes only.
    template <class T>
    std::function<void(int)> Trail(std::vector<int>* out) {
        return [out](int) {
            T* menu = FindFiber<T>();
            if (!menu) return;
            const int c = menu->Cursor();
            if (out->empty() || out->back() != c) out->push_back(c);
        };
    }
};

// Each menu: up from the first row lands on the last (its exit), down from
// there on the first, and decide pressed with a move acts on the row before it.
TEST_F(SeqDebugMerowTest, MenusWrapAndDecideBeforeTheMove) {
    struct Case {
        const char* name;
        int (*entry)();
        int rows;
        const int* chosen;
        std::function<std::function<void(int)>(std::vector<int>*)> trail;
    };
    auto merow = [] { return SeqDebugFMerow(); };
    auto ghost = [] { return SeqDebugFMerowGhost(0); };
    auto create = [] { return SeqDebugFMerowGhostCreate(0); };
    auto search = [] { return SeqDebugFMerowGhostSearch(0); };
    const Case cases[] = {
        {"merow", merow, 13, &SeqDebugMerow::l_seq_id,
         [this](auto* v) { return Trail<clSeqDebugFMerowThread>(v); }},
        {"ghost", ghost, 5, &SeqDebugMerowGhost::l_seq_id,
         [this](auto* v) { return Trail<clDebugGhostMenu>(v); }},
        {"create", create, 4, &SeqDebugMerowGhostCreate::l_seq_id,
         [this](auto* v) { return Trail<clDebugGhostCreateMenu>(v); }},
        {"search", search, 5, &SeqDebugMerowGhostSearch::l_seq_id,
         [this](auto* v) { return Trail<clDebugGhostSearchMenu>(v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> trail;
        // up (to exit), down (to the first row), up (to exit), decide with down.
        Script(Presses({U, D, U, OK | D}), c.trail(&trail));
        EXPECT_EQ(c.entry(), 0);
        EXPECT_FALSE(m_timed_out);
        EXPECT_EQ(*c.chosen, c.rows - 1);
        EXPECT_EQ(trail, (std::vector<int>{0, c.rows - 1, 0, c.rows - 1}));
    }
}

// A test leaves the menu on its first row again; the link test without a
// link object prints its banner and ends at once.
TEST_F(SeqDebugMerowTest, MenuComesBackOnTheFirstRowAfterATest) {
    std::vector<int> trail;
    std::vector<int> steps = Presses({U, D, D, D, D, D, D, D, D, OK});  // "net", via a wrap
    for (int s : Presses({U, OK})) steps.push_back(s);
    Script(steps, Trail<clSeqDebugFMerowThread>(&trail));
    testing::internal::CaptureStdout();
    EXPECT_EQ(SeqDebugFMerow(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("_/_/_/_/"), std::string::npos) << out;
    EXPECT_EQ(SeqDebugMerow::l_seq_id, 12);
    // Down to 7 ("net"), the test, then the menu again on 0, then exit.
    EXPECT_EQ(trail, (std::vector<int>{0, 12, 0, 1, 2, 3, 4, 5, 6, 7, 0, 12}));
}

// The quit combination in the search menu, three levels down, ends every
// level with the frame loop's result.
TEST_F(SeqDebugMerowTest, FrameLoopResultPassesUpThroughEveryLevel) {
    std::vector<int> steps = Presses({U, U, U, U, U, OK});  // "ghost" (row 8), from the end
    for (int s : Presses({U, U, OK})) steps.push_back(s);   // "SEARCH" (row 3)
    for (int i = 0; i < 6; ++i) steps.push_back(kQuit);
    bool sawSearch = false;
    Script(steps, [&](int) { sawSearch = sawSearch || FindFiber<clDebugGhostSearchMenu>(); });
    EXPECT_EQ(SeqDebugFMerow(), 1);
    EXPECT_TRUE(sawSearch);
    EXPECT_FALSE(m_timed_out);
}

// Quell runs one frame; HPellar and DHalvik none.
TEST_F(SeqDebugMerowTest, QuellEndsAfterOneFrameTheOthersRunNone) {
    long before = app->m_frame_count;
    EXPECT_EQ(SeqDebugHPellar(), 0);
    EXPECT_EQ(SeqDebugDHalvik(), 0);
    EXPECT_EQ(app->m_frame_count, before);
    EXPECT_EQ(SeqDebugMQuell(), 0);
    EXPECT_EQ(app->m_frame_count, before + 1);
}

// With all 16 slots taken every entry returns 0 at once.
TEST_F(SeqDebugMerowTest, NoFreeSlotEveryEntryReturnsAtOnce) {
    while (app->SearchFiberControl() >= 0) ASSERT_NE(app->CreateFiber<nsTest::clSeqCountThread>(), nullptr);
    const long frames = app->m_frame_count;
    for (const char* name :
         {"merow", "merow-select", "quell", "hpellar", "dhalvik", "joystick", "keyboard", "vmj", "ydorsen"}) {
        const nsDevEntry::tdEntry entry = nsDevEntry::Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry(), 0) << name;
    }
    EXPECT_EQ(SeqDebugFMerowGhost(0), 0);
    EXPECT_EQ(app->m_frame_count, frames);
    EXPECT_EQ(nsDevEntry::Find("nosuchname"), nullptr);
}

}  // namespace
