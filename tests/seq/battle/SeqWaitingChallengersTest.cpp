// The wait for challengers without a link: nobody offers a battle, so it
// plays in and leaves with 22 through the half-second fade, and with no other
// cabinet found it copies no attract choices; and the city backgrounds by the
// link's value.
#include <gtest/gtest.h>

#include "seq/AttractFixture.h"
#include "seq/battle/SeqWaitingChallengers.h"
#include "system/CoinErrorProc.h"

namespace {

class SeqWaitingChallengersTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(false);
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("anime/resource/entry_list", m_dir.path(), error)) << error;
    }
};

TEST_F(SeqWaitingChallengersTest, WithoutChallengersItLeavesWithTwentyTwo) {
    clCoinErrorProc errors;
    m_attract->m_waitReturn = false;
    m_game->m_mergeIdleScreen = true;
    m_attract->m_bgId = 0, m_attract->m_carId = 4, m_attract->m_cameraId = 1;
    clSeqWaitingChallengers* f = m_app->CreateFiber<clSeqWaitingChallengers>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(errors.m_enable) << "off while covered";
    int frames = 0;
    while (LiveFibers() > 0 && frames < 2000) Step(), ++frames;
    EXPECT_EQ(m_app->m_next_seq, clSeqWaitingChallengers::RESULT_GONE);
    // 5 + 1 covered, the 60-frame intro, one look for challengers and one
    // frame of the exit; the bed has no fader, so the fade takes no frame.
    EXPECT_EQ(frames, 5 + 1 + 60 + 1 + 1);
    EXPECT_TRUE(m_game->m_mergeIdleScreen) << "slow merge again";
    EXPECT_EQ(m_attract->m_bgId, 0);
    EXPECT_EQ(m_attract->m_carId, 4);
    EXPECT_EQ(m_attract->m_cameraId, 1);
    Step(3);
    EXPECT_TRUE(m_attract->m_waitReturn) << "the attract loop skips the demo next";
    EXPECT_TRUE(errors.m_enable);
}

TEST(SeqWaitingChallengersBackground, ByTheLinksValue) {
    struct {
        int value, image;
    } const cases[] = {{0, 332}, {1, 756}, {2, 857}, {3, 331}, {-1, 332}, {4, 332}, {255, 332}};
    for (const auto& c : cases)
        EXPECT_EQ(nsSeqWaitingChallengers::BackgroundImage(c.value), c.image) << c.value;
}

}  // namespace
