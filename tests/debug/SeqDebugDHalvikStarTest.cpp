// The star viewer's menu and steps, frame by frame on the real star display,
// with the fake joypad's buttons.
#include <gtest/gtest.h>

#include "debug/DebugScreenTestSupport.h"
#include "debug/SeqDebugDHalvikStar.h"
#include "race_console/star/NewDrawStar.h"

namespace {

using namespace nsDebugScreen;
using tdStar = clSeqDebugDHalvikStarThread;

class SeqDebugDHalvikStarTest : public nsDebugTest::DebugScreenFixture {
protected:
    // One frame: the pad, the screen's step and the display's update; then a
    // released frame, so that the next press triggers again.
    void Press(tdStar& s, int buttons) {
        Frame(s, buttons);
        Frame(s, 0);
    }
    void Frame(tdStar& s, int buttons) {
        SetPad(buttons);
        clInputDevice::getInstance()->update();
        s.Frame();
        s.m_star->update();
    }
    // To the input-data step of menu row `row`.
    void Enter(tdStar& s, int row) {
        while (s.m_cursor > row) Press(s, BUTTON_UP);
        while (s.m_cursor < row) Press(s, BUTTON_DOWN);
        Press(s, BUTTON_DECIDE);
        ASSERT_EQ(s.m_p->step, tdStar::STEP_INPUT_DATA);
    }
};

TEST_F(SeqDebugDHalvikStarTest, ValuesStayInTheirRanges) {
    tdStar s;
    EXPECT_EQ(s.m_cursor, 1);
    Enter(s, 1);
    const struct {
        int button, held;
    } held[] = {{BUTTON_DOWN, 0},     {BUTTON_LEFT, 100}, {BUTTON_RIGHT, 0},
                {BUTTON_SHARP, 1000}, {BUTTON_A, 0},      {BUTTON_UP, 1}};
    for (const auto& h : held) {
        Press(s, h.button);
        EXPECT_EQ(s.m_p->held, h.held) << std::hex << h.button;
    }
    for (int i = 0; i < 11; ++i) Press(s, BUTTON_SHARP);
    EXPECT_EQ(s.m_p->held, 9999);
    Press(s, BUTTON_DECIDE);
    EXPECT_EQ(s.m_p->step, tdStar::STEP_INPUT);

    Enter(s, 2);
    Press(s, BUTTON_DOWN);
    Press(s, BUTTON_DOWN);
    EXPECT_EQ(s.m_p->index, 0);
    EXPECT_EQ(s.m_p->gained, 0);
    for (int i = 0; i < 8; ++i) Press(s, BUTTON_UP);
    EXPECT_EQ(s.m_p->index, 6);
    EXPECT_EQ(s.m_p->gained, 10);
    Press(s, BUTTON_BACK);
    EXPECT_EQ(s.m_p->step, tdStar::STEP_INPUT);

    Enter(s, 3);
    s.m_move_frames = 0;
    Press(s, BUTTON_DOWN);
    EXPECT_EQ(s.m_move_frames, 1);  // -1 becomes 1, not 0
    Press(s, BUTTON_DECIDE);

    Enter(s, 4);
    EXPECT_EQ(s.m_colour_cursor, 1);
    Press(s, BUTTON_LEFT);
    EXPECT_EQ(s.m_colour_cursor, 3);  // from red to blue
    s.m_colour[2] = 255;
    Press(s, BUTTON_UP);
    EXPECT_EQ(s.m_colour[2], 0);
    Press(s, BUTTON_DECIDE);
    EXPECT_EQ(s.m_colour_cursor, 0);
    EXPECT_EQ(s.m_p->step, tdStar::STEP_INPUT);
}

TEST_F(SeqDebugDHalvikStarTest, AnAwardStepsThroughEveryStepAndPlaysUntilTheDisplayIsOver) {
    tdStar s;
    s.m_p->index = 6, s.m_p->gained = 10;  // ten flights: the award outlasts 51 frames
    Press(s, BUTTON_UP);
    ASSERT_EQ(s.m_cursor, 0);
    std::vector<int> steps{s.m_p->step};
    auto note = [&] {
        if (steps.back() != s.m_p->step) steps.push_back(s.m_p->step);
    };
    Frame(s, BUTTON_DECIDE);
    note();
    for (int f = 0; f < 3000 && s.m_p->step != tdStar::STEP_END; ++f) {
        const bool inPlay = s.m_p->step == tdStar::STEP_PLAYING;
        Frame(s, 0);
        if (inPlay && s.m_p->step == tdStar::STEP_FINISH_WAIT) {
            EXPECT_EQ(s.m_star->state, 10u);
        }
        note();
    }
    // "init" and "play" pass within a frame.
    EXPECT_EQ(steps,
              (std::vector<int>{tdStar::STEP_INPUT, tdStar::STEP_SET, tdStar::STEP_READY, tdStar::STEP_WAIT,
                                tdStar::STEP_PLAYING, tdStar::STEP_FINISH_WAIT, tdStar::STEP_END}));
    Press(s, BUTTON_DECIDE);
    EXPECT_EQ(s.m_p->step, tdStar::STEP_INPUT);
    EXPECT_STREQ(tdStar::StepName(tdStar::STEP_FINISH_WAIT), "finish wait");
}

}  // namespace
