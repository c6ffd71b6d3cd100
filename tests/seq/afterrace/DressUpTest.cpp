// The dress-up screen: what the choice writes into the entry's parts and the
// sounds of the decision, for no input, a move, a time-out during the lock
// after a move, and a screen killed before its first turn.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "seq/afterrace/SeqDressUpParts.h"
#include "seq/entry/DressupParts.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"

namespace {

class DressUpTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
        clMenuInput::create();
        stGamePlayer& p = m_game->m_player[0];
        clGame::SetStGamePlayerCarId(&p, enGameCarId(2));
        stCarParts parts = *clGame::GetStGamePlayerParts(&p);
        parts.m_vinyl = parts.m_aero = parts.m_fin = parts.m_wing = parts.m_bonnet = parts.m_wheel = 1;
        clGame::SetStGamePlayerParts(&p, parts);
        m_game->m_carProgress = 1;  // row 0 of the unlock table
        m_before = parts;
        m_new = GetDressupNextCarParts(GetDressupStep(1, parts), parts);
    }
    void TearDown() override {
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
    clSeqDressUpPartsThread* Start() {
        auto* f = static_cast<clSeqDressUpPartsThread*>(CreateDressUpParts());
        EXPECT_NE(f, nullptr);
        if (f) {
            f->Suspend();  // as the race fiber holds it until the race ends
            m_app->RegisterDrawFiber(f);
        }
        return f;
    }
    const stCarParts& Parts() const { return *clGame::GetStGamePlayerParts(&m_game->m_player[0]); }
    stCarParts m_before, m_new;
};

bool Same(const stCarParts& a, const stCarParts& b) {
    return a.m_vinyl == b.m_vinyl && a.m_aero == b.m_aero && a.m_fin == b.m_fin && a.m_wing == b.m_wing &&
           a.m_bonnet == b.m_bonnet && a.m_wheel == b.m_wheel;
}

TEST_F(DressUpTest, TheChoiceWritesTheCentreCarsParts) {
    const struct {
        const char* name;
        int moveAt;    // frame of the choice of a left move, -1 none
        int decideAt;  // frame of the choice of the accelerator, -1 none
        bool newPart;
    } cases[] = {
        {"no input: the new part", -1, -1, true},
        {"one left move: the current parts", 10, -1, false},
        {"the accelerator during the lock does nothing", 10, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nsAudio::nsSNDCallLog::Clear();
        clGame::SetStGamePlayerParts(&m_game->m_player[0], m_before);
        m_game->m_carProgress = 1;
        clSeqDressUpPartsThread* f = Start();
        ASSERT_NE(f, nullptr);
        f->Resume();
        clMenuInput* menu = clMenuInput::getInstance();
        int choice = -1;  // frames since the choice began
        for (int frame = 0; frame < 5000 && LiveFibers() > 0; ++frame) {
            const bool choosing = !f->Decided() && menu->m_enable;
            if (choosing) ++choice;
            if (choosing && choice == c.moveAt) menu->m_move = -1;
            uint32_t keys = choosing && choice == c.decideAt ? 2u : 0u;
            clInputDevice::getInstance()->m_key->m_trigger = keys;
            m_app->Run();
            clInputDevice::getInstance()->m_key->m_trigger = 0;
            menu->m_move = 0;
        }
        ASSERT_EQ(LiveFibers(), 0);
        EXPECT_TRUE(Same(Parts(), c.newPart ? m_new : m_before));
        EXPECT_EQ(Played(206), 1);
        EXPECT_EQ(Played(17), c.newPart ? 1 : 0);
        EXPECT_EQ(Played(18), c.newPart ? 1 : 0);
        EXPECT_EQ(Played(37), 6) << "ticks at 5..0";
        if (c.moveAt >= 0) {
            EXPECT_EQ(Played(205), 1) << "the current-parts voice";
        }
        EXPECT_EQ(static_cast<int>(m_game->m_scene), clSeqDressUpPartsThread::kJoinState);
    }
}

TEST_F(DressUpTest, TimeOutDuringTheLockDecidesOnTheFirstFrameAfterIt) {
    clSeqDressUpPartsThread* f = Start();
    ASSERT_NE(f, nullptr);
    f->Resume();
    clMenuInput* menu = clMenuInput::getInstance();
    bool moved = false;
    int lockedFrames = -1;
    for (int frame = 0; frame < 5000 && LiveFibers() > 0 && !f->Decided(); ++frame) {
        const bool choosing = menu->m_enable;
        // A move with 10 frames of time left: the lock holds 10 frames past it.
        if (choosing && !moved && f->TimeLeft() < 10 * 0.016667f) {
            menu->m_move = -1;
            moved = true;
            lockedFrames = 0;
        } else if (moved) {
            ++lockedFrames;
        }
        m_app->Run();
        menu->m_move = 0;
    }
    ASSERT_TRUE(f->Decided());
    EXPECT_EQ(f->TimeLeft(), 0.0f);
    // The move's frame, the 20 frames it locks, then the decision.
    EXPECT_EQ(lockedFrames, 21);
    EXPECT_TRUE(Same(Parts(), m_before));
    f->Kill();
    EXPECT_TRUE(RunToEnd());
}

TEST_F(DressUpTest, KilledBeforeItsFirstTurnWritesNoParts) {
    m_game->m_carProgress = 0;  // nothing counted yet: row 1 is offered
    clFiber* f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m_game->m_carProgress, int(GetDressupStep(0, m_before)));
    f->Kill();
    EXPECT_TRUE(RunToEnd());
    EXPECT_TRUE(Same(Parts(), m_before));
    EXPECT_EQ(Played(206), 0);
}

}  // namespace
