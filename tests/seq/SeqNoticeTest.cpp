// The notice: its countdown text, its length and the stereo use setting it
// switches off while it shows.
#include <gtest/gtest.h>

#include "draw/Monitor3D.h"
#include "seq/AttractFixture.h"
#include "seq/SeqNotice.h"

namespace {

class SeqNoticeTest : public nsTest::clAttractTest {
protected:
    void SetUp() override { SetUpBed(false); }
};

TEST(SeqNoticeTimer, FramesShowAsSecondsAndHundredths) {
    const struct {
        int frames;
        const char* text;
    } cases[] = {{600, "10.00"}, {599, "09.98"}, {60, "01.00"}, {30, "00.50"}, {1, "00.01"}, {0, "00.00"}};
    for (const auto& c : cases) {
        char text[16];
        clSeqNoticeThread::FormatTimer(c.frames, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.frames;
    }
}

TEST_F(SeqNoticeTest, CountsDownOnceAndRestoresTheStereoSetting) {
    clMonitor3D monitor;
    monitor.SetUseSetting(true);
    SetGraphicsMonitor3D(&monitor);
    clSeqNoticeThread* notice = m_app->CreateFiber<clSeqNoticeThread>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(monitor.GetUseSetting());
    EXPECT_EQ(static_cast<int>(m_game->m_scene), 34);
    // Without a fader the fades are done at once: 599 countdown frames, showing 599 down to 1.
    Step();
    EXPECT_EQ(notice->GetFramesLeft(), 599);
    Step(598);
    EXPECT_EQ(notice->GetFramesLeft(), 1);
    EXPECT_FALSE(m_game->m_noticeShown);
    EXPECT_EQ(LiveFibers(), 1);
    Step();
    EXPECT_TRUE(m_game->m_noticeShown);
    EXPECT_EQ(LiveFibers(), 0);
    Step(2);
    EXPECT_TRUE(monitor.GetUseSetting());
    SetGraphicsMonitor3D(nullptr);
}

TEST_F(SeqNoticeTest, EndedEarlyTheNoticeShowsAgain) {
    m_app->CreateFiber<clSeqNoticeThread>();
    Step(100);
    KillAll();
    EXPECT_FALSE(m_game->m_noticeShown);
}

}  // namespace
