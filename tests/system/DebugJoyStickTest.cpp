/*
 * Drives clDebugJoyStick through the port object it is built on: the Linux port with a path that
 * does not exist, or a fake port whose state the test holds. With the fake, events are queued by
 * Push, consumed by update(), and read back as axes and a button word. The fake gets a raw pointer
 * to that state, so the state is declared before the stick and outlives it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "system/DebugJoyStick.h"
#include "system/InputTestSupport.h"

namespace {

using nsTest::stFakeJoyState;

std::unique_ptr<clDebugJoyStick> Open(stFakeJoyState* s) {
    return std::make_unique<clDebugJoyStick>(std::make_unique<nsTest::clFakeJoyStickPort>(s));
}

TEST(DebugJoyStickTest, NoDeviceFileReadsAsAnEmptyPad) {
    clDebugJoyStick js(std::make_unique<clJoyStickPortLinux>("/nonexistent/input/js0"));
    EXPECT_EQ(clDebugJoyStick::getInstance(), &js);
    js.update();
    EXPECT_EQ(js.getAxisNum(), 0);
    EXPECT_EQ(js.getButtonNum(), 0);
    EXPECT_EQ(js.getButtons(), 0u);
    EXPECT_EQ(js.getAxis(0), 0);
}

TEST(DebugJoyStickTest, FailedQueryClosesAndLeavesNoAxesOrButtons) {
    stFakeJoyState s;
    // Must be set before Open, because the constructor already opens and queries the pad.
    s.queriesFail = true;
    s.Push(JS_EVENT_BUTTON, 0, 1);
    auto js = Open(&s);
    js->update();
    EXPECT_EQ(s.closes, 1);
    EXPECT_EQ(js->getButtonNum(), 0);
    EXPECT_EQ(js->getButtons(), 0u);
    EXPECT_EQ(s.pending.size(), 1u);  // nothing was read
}

TEST(DebugJoyStickTest, QueuedEventsAreAllAppliedAndTheLastValueWins) {
    stFakeJoyState s;
    s.axes = 3;
    s.buttons = 4;
    auto js = Open(&s);
    EXPECT_TRUE(s.nonBlocking);
    EXPECT_STREQ(js->getName(), "test pad");
    s.Push(JS_EVENT_AXIS | JS_EVENT_INIT, 0, 100);  // initial state counts as live
    s.Push(JS_EVENT_AXIS, 0, -32767);
    s.Push(JS_EVENT_AXIS, 2, 32767);
    s.Push(JS_EVENT_BUTTON | JS_EVENT_INIT, 3, 1);
    s.Push(JS_EVENT_BUTTON, 4, 1);  // number equal to the count: dropped
    s.Push(JS_EVENT_AXIS, 3, 5);    // likewise
    s.Push(0x40, 1, 1);             // unknown type
    js->update();
    EXPECT_TRUE(s.pending.empty());
    EXPECT_EQ(js->getAxis(0), -32767);
    EXPECT_EQ(js->getAxis(1), 0);
    EXPECT_EQ(js->getAxis(2), 32767);
    EXPECT_EQ(js->getAxis(3), 0);
    EXPECT_EQ(js->getAxis(-1), 0);
    // Button 3 gives 1 << 3 = 0x8; the dropped button 4 would have added 0x10.
    EXPECT_EQ(js->getButtons(), 0x8u);
    EXPECT_EQ(js->getButton(3), 1);
    EXPECT_EQ(js->getButton(4), 0);
}

TEST(DebugJoyStickTest, ButtonsPast32FoldIntoTheWord) {
    stFakeJoyState s;
    s.buttons = 40;
    auto js = Open(&s);
    s.Push(JS_EVENT_BUTTON, 33, 1);
    js->update();
    // 33 wraps to bit 33 - 32 = 1, hence 0x2.
    EXPECT_EQ(js->getButtons(), 0x2u);
}

TEST(DebugJoyStickTest, UnpluggedPadKeepsItsLastValues) {
    stFakeJoyState s;
    auto js = Open(&s);
    s.Push(JS_EVENT_AXIS, 1, 2000);
    s.Push(JS_EVENT_BUTTON, 5, 1);
    js->update();
    s.vanished = true;
    // This release is never applied: the word stays at 1 << 5 = 0x20 until cleanup() clears it.
    s.Push(JS_EVENT_BUTTON, 5, 0);
    js->update();
    js->update();
    EXPECT_EQ(js->getAxis(1), 2000);
    EXPECT_EQ(js->getButtons(), 0x20u);
    js->cleanup();
    EXPECT_EQ(js->getButtons(), 0u);
    js->update();  // nothing open: harmless
}

}  // namespace
