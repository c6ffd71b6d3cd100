// The photo consent: the countdown's no, an immediate yes with its count, and
// consent given only by a yes on this screen (not by a screen killed early or
// one that found no fiber slot).
#include <gtest/gtest.h>

#include "seq/afterrace/SeqUsePixcamLicense.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"

namespace {

// Each test starts with m_photoUse set to true, so a false seen later was written by the screen
// and is not just the starting value.
class PhotoConsentTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
        m_game->m_photoUse = true;
        clMenuInput::create();
    }
    void TearDown() override {
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
    // Registers the fiber before resuming it. A failed creation is recorded and returned as null,
    // so callers assert on the result before going on.
    clSeqUsePixcamLicense* Start() {
        auto* f = static_cast<clSeqUsePixcamLicense*>(CreateUsePixcamLicense());
        EXPECT_NE(f, nullptr);
        if (f) {
            m_app->RegisterDrawFiber(f);
            f->Resume();
        }
        return f;
    }
    // Sets the trigger for a single Run and then clears it, so a press lasts one frame and can't
    // answer twice.
    void Key(uint32_t bits) {
        clInputDevice::getInstance()->m_key->m_trigger = bits;
        m_app->Run();
        clInputDevice::getInstance()->m_key->m_trigger = 0;
    }
    int Pictures(int kind) const { return m_store->m_bookKeeping4[kind]; }
};

TEST_F(PhotoConsentTest, AnswersAndTheirCounts) {
    // In ticks, -1 means the count isn't checked. The last row moves at frame 40 and presses at
    // frame 200, so the accelerator confirms the no.
    const struct {
        const char* name;
        int pressAt;  // frame of the accelerator, -1 none
        int moveAt;   // frame of a move to no, -1 none
        bool yes;
        int ticks;
    } cases[] = {
        {"no input: the countdown's no", -1, -1, false, 6},
        {"accelerator at once", 25, -1, true, 0},
        {"moved to no, then the accelerator", 200, 40, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nsAudio::nsSNDCallLog::Clear();
        // The counter runs on from case to case, so only its growth is compared.
        const int before = Pictures(clTestMode::BK4_PIN_NONUSE_PICTURE);
        ASSERT_NE(Start(), nullptr);
        // Refused from the start: the third case begins with the true that the second one's yes
        // left behind.
        EXPECT_FALSE(m_game->m_photoUse);
        clMenuInput* menu = clMenuInput::getInstance();
        int frame = 0;
        for (; frame < 5000 && LiveFibers() > 0; ++frame) {
            // The move is held for three frames, 40 to 42 in the last row. Without the test for
            // moveAt >= 0, a -1 would count as a move at frames 0 and 1.
            if (menu) menu->m_move = (c.moveAt >= 0 && frame >= c.moveAt && frame < c.moveAt + 3) ? 1 : 0;
            Key(frame == c.pressAt ? 2 : 0);
        }
        if (menu) menu->m_move = 0;
        EXPECT_EQ(LiveFibers(), 0);
        EXPECT_EQ(m_game->m_photoUse, c.yes);
        EXPECT_EQ(Played(173), c.yes ? 1 : 0);
        EXPECT_EQ(Pictures(clTestMode::BK4_PIN_NONUSE_PICTURE), before + (c.yes ? 1 : 0));
        if (c.ticks >= 0) {
            EXPECT_EQ(Played(37), c.ticks);
        }
        EXPECT_EQ(int(m_game->m_scene), 27);
    }
}

TEST_F(PhotoConsentTest, AScreenKilledBeforeItsAnswerLeavesThePhotoRefused) {
    clFiber* f = Start();
    ASSERT_NE(f, nullptr);
    // Thirty turns bring the screen up without any answer; the turns after Kill let the fiber end.
    for (int i = 0; i < 30; ++i) m_app->Run();
    f->Kill();
    for (int i = 0; i < 3; ++i) m_app->Run();
    EXPECT_FALSE(m_game->m_photoUse);
}

// Holds a fiber slot for ever.
class clSlotHolder : public clFiber {
public:
    void Run(void*) {
        // Yield gives control back on each turn; a plain endless loop would never return to the
        // caller.
        for (;;) clFiber::Yield();
    }
};

TEST_F(PhotoConsentTest, AScreenWithoutAFiberSlotLeavesThePhotoRefused) {
    // Creates holders until the pool has no slot left and CreateFiber gives null.
    while (m_app->CreateFiber<clSlotHolder>()) {
    }
    m_game->m_photoUse = true;
    EXPECT_EQ(CreateUsePixcamLicense(), nullptr);
    EXPECT_FALSE(m_game->m_photoUse);
}

}  // namespace
