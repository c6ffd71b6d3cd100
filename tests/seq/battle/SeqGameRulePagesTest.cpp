// The stand-alone rule pages outside a battle, the checks on relayed ghost
// records, and the ten-frame wait.
#include <gtest/gtest.h>

#include "common/ImageResourceManager.h"
#include "game/ghost/Ghost.h"
#include "seq/AttractFixture.h"
#include "seq/battle/SeqGameRulePages.h"
#include "seq/battle/SeqWait.h"

namespace {

// Each page or wait is started as a fiber on the bed and stepped until no fiber lives, and the
// step count is the measure of its length. The result is then read from the app's next sequence,
// which the page test presets to -1 so that a 0 must come from the page. Relayed records are
// checked without the bed, by a plain call per case.
class SeqGameRulePagesTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(false);
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("anime/resource/select_screens", m_dir.path(), error)) << error;
    }
    template <class T>
    int Frames() {
        // A fiber that was not created fails here, but the helper goes on and returns the steps it
        // counted, 0 if nothing else lives.
        EXPECT_NE(m_app->CreateFiber<T>(), nullptr);
        int frames = 0;
        while (LiveFibers() > 0 && frames < 3000) Step(), ++frames;
        return frames;
    }
};

TEST_F(SeqGameRulePagesTest, EachPageEndsWithZeroAfterItsHoldAndExit) {
    m_game->m_mode = GAME_MODE_SINGLE;
    for (int page = 1; page <= 3; ++page) {
        m_app->m_next_seq = -1;
        const int frames = page == 1   ? Frames<clSeqGameRule1Thread>()
                           : page == 2 ? Frames<clSeqGameRule2Thread>()
                                       : Frames<clSeqGameRule3Thread>();
        EXPECT_EQ(m_app->m_next_seq, 0) << page;
        // Intro of 35 frames, the 180-frame hold, the exit; page 1 30 more.
        EXPECT_GT(frames, 35 + 180 + (page == 1 ? 30 : 0)) << page;
        // 3000 is the cap in Frames, so reaching it means the page never ended.
        EXPECT_LT(frames, 3000) << page;
        EXPECT_EQ(int(m_game->m_scene), 17);
        Step(3);
    }
}

TEST_F(SeqGameRulePagesTest, WaitTakesTenFrames) {
    // One step more than FRAMES passes before the fiber is gone.
    EXPECT_EQ(Frames<clSeqWaitThread>(), clSeqWaitThread::FRAMES + 1);
    EXPECT_EQ(m_app->m_next_seq, 0);
}

TEST(RelayedGhostRecord, OwnerSourceAndCarAreChecked) {
    struct {
        int pcb, db, car;
        bool valid;
    } const cases[] = {{0, 1, 1, true},  {1, 5, 8, true},    {7, 1, 1, false},
                       {2, 1, 1, false}, {255, 1, 1, false}, {0, 0, 1, false},
                       {0, 9, 1, false}, {0, 1, 0, false},   {0, 1, 12, false}};
    for (const auto& c : cases) {
        stGhostExtract r;
        r.m_pcb = uint8_t(c.pcb);
        r.m_db = enGhostDB(c.db);
        r.m_car = c.car;
        // The mask 0x3 has bits 0 and 1 set, so owners 0 and 1 pass while 2, 7 and 255 fail. Each
        // rejected case has just one bad field.
        EXPECT_EQ(nsSeqGameRulePages::RelayedRecordValid(r, 0x3), c.valid)
            << c.pcb << " " << c.db << " " << c.car;
    }
}

}  // namespace
