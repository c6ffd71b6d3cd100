// The entry list's steps on their own (no entrants, so no cars): the hold
// before the show, the show's length at both frame rates, the link-failure
// flag of a battle partner that never arrives, and the projection centre.
#include <gtest/gtest.h>

#include <map>

#include "graphics/FrameBufferObjectManager.h"
#include "seq/AttractFixture.h"
#include "seq/entrylist/EntryListCarDisp.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"

namespace {

class SeqWaitRivalCarAndEntryListTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(true);
        std::string error;
        for (const char* w : {"csv/load_csv/seq_car_mat", "anime/resource/menu_widgets", "anime/resource/entry_list"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        ApplyFrameBufferObjectOverrides(1280, 720, 1280, 720, false, 0);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
    }
    void TearDown() override {
        KillAll();
        m_app.reset();
        m_targets.reset();
        nsTest::clAttractTest::TearDown();
    }
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    // Frames spent in each step until the screen ends (or `limit` frames).
    std::map<int, int> StepFrames(int limit) {
        std::map<int, int> frames;
        auto* f = m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
        EXPECT_NE(f, nullptr);
        if (!f) return frames;
        // A frame counts for the step the fiber was parked in when it began.
        for (int i = 0; i < limit && LiveFibers() > 0; ++i) {
            ++frames[f->GetStep()];
            Step();
        }
        return frames;
    }
};

TEST_F(SeqWaitRivalCarAndEntryListTest, SinglePlayHoldsSixteenFramesAndShows112AtEitherRate) {
    for (int rate : {60, 30}) {
        clAppSystem::getInstance()->setFrameRate(rate);
        m_app->m_draw = true;
        const std::map<int, int> frames = StepFrames(5000);
        EXPECT_EQ(frames.at(3), clSeqWaitRivalCarAndEntryListThread::HOLD_COUNTDOWN) << rate;
        EXPECT_EQ(frames.at(4), clSeqWaitRivalCarAndEntryListThread::SHOW_FRAMES) << rate;
        // menu_param's 30 end frames at the 60 Hz factor of the rate.
        EXPECT_EQ(frames.at(7), 30 * 60 / rate) << rate;
        EXPECT_EQ(m_app->m_next_seq, 0);
        EXPECT_EQ(int(m_game->m_scene), 19);
        Step(3);
        EXPECT_TRUE(m_app->m_draw) << "set again when the screen goes";
    }
}

TEST_F(SeqWaitRivalCarAndEntryListTest, PartnerThatNeverArrivesRaisesTheLinkFailure) {
    // 30 seconds' worth of frames, at a low rate to keep the test short.
    clAppSystem::getInstance()->setFrameRate(10);
    m_game->m_battlePcbBits = 0x3;
    auto* f = m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
    ASSERT_NE(f, nullptr);
    int held = 0;
    while (f->GetStep() <= 3 && !m_app->m_link_force_error && held < 5000) {
        Step();
        if (f->GetStep() == 3) ++held;
    }
    EXPECT_EQ(f->GetStep(), 3) << "still holding";
    EXPECT_GT(held, 30 * 10);
    EXPECT_LE(held, 30 * 10 + 2);
    EXPECT_TRUE(m_app->m_link_force_error);
}

TEST(EntryListProjectionCentre, ScreenPlaceToCentre) {
    struct {
        float place;
        int size;
        float centre;
    } const cases[] = {{0, 1280, -1.0f}, {640, 1280, 0.0f}, {1280, 1280, 1.0f}, {320, 1280, -0.5f},
                       {960.7f, 1280, 0.5f}, {180, 720, -0.5f}, {100, 0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(nsSeqWaitRivalCarAndEntryList::ProjectionCentre(c.place, c.size), c.centre)
            << c.place << " of " << c.size;
}

}  // namespace
