// The one-frame test-mode wait, the load wait, the error mode and the
// advisory note.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "seq/AttractFixture.h"
#include "seq/SeqAdvisoryNote.h"
#include "seq/SeqLoadWait.h"
#include "seq/SeqTestModeWait.h"
#include "system/DrawError.h"

namespace {

class SeqSmallScreensTest : public nsTest::clAttractTest {
protected:
    void SetUp() override { SetUpBed(false); }
};

TEST_F(SeqSmallScreensTest, TestModeWaitAndLoadWaitEndByThemselves) {
    m_app->m_next_seq = 7;
    // Both waits are plain calls here, not fibers made with CreateFiber, so a wait that never
    // finished would hang the test at this point.
    EXPECT_EQ(SeqTestModeWaitThread(), 0);
    EXPECT_EQ(m_app->m_frame_count, 1);
    EXPECT_EQ(SeqLoadWait(), 0);
    EXPECT_EQ(LiveFibers(), 0);
}

TEST_F(SeqSmallScreensTest, ErrorModeEndsOnlyWithTheTestModeFlag) {
    clDrawError::create();
    m_app->m_error_mode = true;
    clSeqErrorModeThread* fiber = m_app->CreateFiber<clSeqErrorModeThread>();
    ASSERT_NE(fiber, nullptr);
    // Far longer than a screen with a time limit of a few seconds would last: the fiber must still
    // be alive and the error display still on before the flag is raised.
    Step(500);
    EXPECT_EQ(LiveFibers(), 1);
    EXPECT_TRUE(clDrawError::getInstance()->m_disp);
    m_app->m_test_mode = true;
    // One frame is enough for the fiber to notice the flag, take the display down and clear the
    // error mode.
    Step();
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_FALSE(clDrawError::getInstance()->m_disp);
    EXPECT_FALSE(m_app->m_error_mode);
    EXPECT_EQ(m_app->m_next_seq, 0);
    Step(2);
    // The instance came from create() above and is shared through getInstance(), so the test
    // deletes it to keep it from reaching later tests.
    delete clDrawError::getInstance();
}

TEST_F(SeqSmallScreensTest, AdvisoryNoteHoldsThreeSecondsAfterItsPicture) {
    // The picture's one-frame range is at its end after the first update.
    clSeqAdvisoryNoteThead* fiber = m_app->CreateFiber<clSeqAdvisoryNoteThead>();
    ASSERT_NE(fiber, nullptr);
    // The cap of 1000 frames turns a note that never ends into a failed comparison instead of an
    // endless loop.
    int frames = 0;
    while (LiveFibers() > 0 && frames < 1000) Step(), ++frames;
    EXPECT_EQ(frames, 1 + 1 + clSeqAdvisoryNoteThead::kHoldFrames);
}

TEST_F(SeqSmallScreensTest, AdvisoryNoteWithoutItsPictureStillEnds) {
    for (const char* bytes : {"-", "\x02\x00"}) {
        const char* path = "data/anime/jp/resource/sel_gameover_fiction.anm";
        // Removed in both rounds, so the "-" round runs with no file at all and the other one with
        // nothing but the bytes written next.
        std::remove(path);
        if (std::string(bytes) != "-") nsTest::WriteFile(path, bytes);
        m_app->CreateFiber<clSeqAdvisoryNoteThead>();
        int frames = 0;
        while (LiveFibers() > 0 && frames < 1000) Step(), ++frames;
        // An upper bound, not an equality: without a usable picture the note may end sooner, but
        // must not outlast the normal run.
        EXPECT_LE(frames, 1 + 1 + clSeqAdvisoryNoteThead::kHoldFrames) << bytes;
        Step(2);
    }
}

}  // namespace
