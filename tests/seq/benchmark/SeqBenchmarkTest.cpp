// The benchmark screen's frame: the selection stays on its one entry and the
// decide button ends it with 0.
#include <gtest/gtest.h>

#include "seq/AttractFixture.h"
#include "seq/benchmark/SeqBenchmark.h"
#include "system/InputDevice.h"
#include "system/InputDeviceMouse.h"

namespace {

// Button bits are written straight into the mouse device's trigger, then one step lets the
// screen's fiber read them. The input device is a singleton made per test and deleted before the
// bed's own teardown.
class SeqBenchmarkTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(false);
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_MOUSE);
    }
    void TearDown() override {
        delete clInputDevice::getInstance();
        nsTest::clAttractTest::TearDown();
    }
    void Press(uint32_t bits) { clInputDevice::getInstance()->m_mouse->m_trigger = bits; }
};

TEST_F(SeqBenchmarkTest, UpAndDownKeepTheCursorAndDecideEnds) {
    // Neither 0 nor a leftover, so the final 0 must come from the screen.
    m_app->m_next_seq = 9;
    clSeqBenchmarkThread* fiber = m_app->CreateFiber<clSeqBenchmarkThread>();
    ASSERT_NE(fiber, nullptr);
    for (uint32_t bits : {0x10000000u, 0x20000000u, 0x20000000u, 0u}) {
        Press(bits);
        Step();
        EXPECT_EQ(fiber->GetCursor(), 0) << bits;
    }
    // Still running after the four presses, so it is bit 2 below that ends it.
    EXPECT_EQ(LiveFibers(), 1);
    Press(2);
    Step();
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_EQ(m_app->m_next_seq, 0);
}

}  // namespace
