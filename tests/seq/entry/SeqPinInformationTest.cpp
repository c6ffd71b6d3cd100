// The register-a-PIN question: its answer from the start, the countdown that
// decides no, and a cursor move that plays before input is read again.
#include <gtest/gtest.h>

#include "seq/entry/PinScreenFixture.h"
#include "seq/entry/SeqPinInformation.h"
#include "system/MenuInput.h"

namespace {

class SeqPinInformationTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Anime(94, 380, {512, 953, 861});
        Anime(44, 260, {700});
        clMenuInput::create();
    }
    void TearDown() override {
        delete clMenuInput::getInstance();
        clPinScreenTest::TearDown();
    }
};

TEST_F(SeqPinInformationTest, WithoutInputNoIsDecidedAfterTheCountdown) {
    m_game->m_pinChoice = 2;
    auto* f = static_cast<clSeqPinInformationThread*>(CreateSeqPinInformation());
    ASSERT_NE(f, nullptr);
    f->Resume();
    EXPECT_EQ(m_game->m_pinChoice, 1);  // reads "register" from construction on
    for (int i = 0; i < 2000 && f->Count() >= 0; ++i) Frame();
    EXPECT_EQ(f->Choice(), 1);
    EXPECT_EQ(Played(37), 6);  // 5 to 0
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_game->m_pinChoice, 2);
    EXPECT_EQ(Played(3), 1);
}

TEST_F(SeqPinInformationTest, ACursorMovePlaysBeforeTheNextMove) {
    auto* f = static_cast<clSeqPinInformationThread*>(CreateSeqPinInformation());
    ASSERT_NE(f, nullptr);
    f->Resume();
    for (int i = 0; i < 40; ++i) Frame();
    clMenuInput* menu = clMenuInput::getInstance();
    menu->m_move = 1;
    Frame();
    EXPECT_EQ(f->Choice(), 1);
    EXPECT_EQ(Played(2), 1);
    menu->m_move = -1;  // during the 10-frame move: not read
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(f->Choice(), 1);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(f->Choice(), 0);
    EXPECT_EQ(Played(2), 2);
    menu->m_move = -1;  // past the yes end: nothing
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(Played(2), 2);
    menu->m_move = 0;
}

}  // namespace
