// The nitro information: a no kills the registration unplayed; a yes with a
// registered PIN runs under the blur and plays the earned voice; the car
// shown is the one whose parts match the entry's.
#include <gtest/gtest.h>

#include "draw/Monitor3DTestSupport.h"
#include "game/Game.h"
#include "race_draw/CarDisp2.h"
#include "seq/afterrace/SeqNitroInfoToPinRegister.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/DressupParts.h"
#include "seq/entry/PinScreenFixture.h"
#include "seq/util/menu/common/MenuGauss.h"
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

// On a stereoscopic cabinet the depth stays flat while the question comes up
// and blends in after the question's 14th frame.
TEST_F(NitroInfoTest, TheDepthBlendsInAfterTheQuestionsFourteenthFrame) {
    nsTest::clTestMonitor3D monitor;
    monitor.Stereo();
    ASSERT_NE(Start(), nullptr);
    Frame();  // set-up and fade-in up to the question's first frame
    ASSERT_TRUE(monitor->IsSceneStartWait());
    int held = 0;
    for (int i = 0; i < 40; ++i) {
        Frame();
        held += monitor->IsSceneStartWait();
    }
    EXPECT_EQ(held, 13);  // the first question frame ran in the set-up frame
    ASSERT_TRUE(RunToEnd(5000));
}

TEST_F(NitroInfoTest, YesAndARegistrationPlayTheEarnedAnimation) {
    clSeqNitroInfoToPinRegisterThread* f = Start();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 60; ++i) Frame();
    Accel();
    for (int i = 0; i < 200 && m_game->m_pinChoice == 1 && int(m_game->m_scene) != 26; ++i) Frame();
    for (int i = 0; i < 80; ++i) Frame();
    // The registration runs under the blur, which is full after 20 frames.
    EXPECT_TRUE(f->BlurMode());
    EXPECT_FLOAT_EQ(f->Blur().GetAlpha(), 1.0f);
    Type("5678");
    Frame(kEnter);
    for (int i = 0; i < 5000 && LiveFibers() > 0; ++i) Frame();
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_TRUE(m_game->m_pinRegistered);
    EXPECT_EQ(Played(215), 1);  // only the earned phase plays it
    EXPECT_EQ(OwnPin(), "5678");
}

TEST_F(NitroInfoTest, TheCarShownIsTheFirstWhosePartsEqualTheEntrys) {
    stGamePlayer& p = m_game->m_player[0];
    clGame::SetStGamePlayerCarId(&p, enGameCarId(2));
    stCarParts stock = *clGame::GetStGamePlayerParts(&p);
    stock.m_vinyl = stock.m_aero = stock.m_fin = stock.m_wing = stock.m_bonnet = stock.m_wheel = 1;
    const stCarParts fitted = GetDressupNextCarParts(GetDressupStep(1, stock), stock);
    stCarParts other = stock;
    other.m_bodyColor = stock.m_bodyColor == 1 ? 2 : 1;
    // Cars 0 and 2 both stand on stock parts: the first of them is shown.
    const struct {
        const char* name;
        stCarParts parts;
        int shown;  // -1 none
    } cases[] = {
        {"kept the stock parts", stock, 0},
        {"took the new part", fitted, 1},
        {"parts no car has", other, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clGame::SetStGamePlayerParts(&p, stock);
        m_game->m_carProgress = 1;
        clSeqNitroInfoToPinRegisterThread* f = Start();
        ASSERT_NE(f, nullptr);
        f->Suspend();
        // The dress-up screen writes its choice between construction and run.
        clGame::SetStGamePlayerParts(&p, c.parts);
        f->Resume();
        for (int i = 0; i < 3; ++i) Frame();
        const nsDressUpParts::cl2DMenuForCarDisp& d = f->CarDisp();
        ASSERT_TRUE(d.singleMode);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(d.cars[i], nullptr);
            ASSERT_NE(d.cars[i]->disp, nullptr);
            EXPECT_EQ(d.cars[i]->visible, i == c.shown) << "car " << i;
        }
        if (c.shown >= 0) {
            EXPECT_EQ(d.singleColumn, c.shown);
        }
        EXPECT_TRUE(f->BlurMode());
        m_app->KillAll();
        for (int i = 0; i < 3; ++i) m_app->Run();
        ASSERT_EQ(LiveFibers(), 0);
    }
}

}  // namespace
