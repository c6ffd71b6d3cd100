// The nitro information: a no kills the registration unplayed; a yes with a
// registered PIN plays the earned voice and animation.
#include <gtest/gtest.h>

#include "seq/afterrace/SeqNitroInfoToPinRegister.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"

namespace {

class NitroInfoTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
        clMenuInput::create();
    }
    void TearDown() override {
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
    clSeqNitroInfoToPinRegisterThread* Start() {
        auto* f = static_cast<clSeqNitroInfoToPinRegisterThread*>(CreateNitroInfoToPinRegister());
        EXPECT_NE(f, nullptr);
        if (f) m_app->RegisterDrawFiber(f);
        return f;
    }
    void Accel() {
        clInputDevice::getInstance()->m_key->m_trigger = 2;
        Frame();
        clInputDevice::getInstance()->m_key->m_trigger = 0;
    }
};

TEST_F(NitroInfoTest, NoKillsTheRegistrationUnplayed) {
    clSeqNitroInfoToPinRegisterThread* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(RunToEnd(5000));  // the question's countdown answers no
    EXPECT_EQ(m_game->m_pinChoice, 2);
    EXPECT_FALSE(m_game->m_pinRegistered);
    EXPECT_EQ(Played(212), 1);
    EXPECT_EQ(Played(215), 0);
    EXPECT_EQ(int(m_game->m_scene), 24);
}

TEST_F(NitroInfoTest, YesAndARegistrationPlayTheEarnedAnimation) {
    clSeqNitroInfoToPinRegisterThread* f = Start();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 60; ++i) Frame();
    Accel();
    for (int i = 0; i < 200 && m_game->m_pinChoice == 1 && int(m_game->m_scene) != 26; ++i) Frame();
    for (int i = 0; i < 80; ++i) Frame();
    Type("5678");
    Frame(kEnter);
    for (int i = 0; i < 5000 && LiveFibers() > 0; ++i) Frame();
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_TRUE(m_game->m_pinRegistered);
    EXPECT_EQ(Played(215), 1);  // only the earned phase plays it
    EXPECT_EQ(OwnPin(), "5678");
}

}  // namespace
