// The star reward: the stage banner only for a stage crossed in this race,
// its threshold digits with leading blanks, and the gain rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race_console/star/NewDrawStar.h"
#include "seq/afterrace/SeqFinishGetStar.h"
#include "seq/entry/PinScreenFixture.h"

namespace {

class StarRewardTest : public nsTest::clPinScreenTest {
protected:
    // Fills the array from index 0 with no bounds check, so a list must not be longer than
    // m_starThresholds; the caller here passes eight values.
    void SetThresholds(std::initializer_list<int> t) {
        int i = 0;
        for (int v : t) m_game->m_starThresholds[i++] = v;
    }
};

TEST_F(StarRewardTest, TheGainIsNeverNegative) {
    EXPECT_EQ(clSeqFinishGetStar::Gained(15, 5), 10u);
    EXPECT_EQ(clSeqFinishGetStar::Gained(5, 5), 0u);
    // A plain 3 - 9 would be -6; the gain is held at 0 instead.
    EXPECT_EQ(clSeqFinishGetStar::Gained(3, 9), 0u);
}

TEST_F(StarRewardTest, TheStageBannerAndItsDigits) {
    const int blank = 1;
    const struct {
        const char* name;
        std::vector<int> thresholds;
        int before, after;
        int stage;
        bool now;
        // Expected images from the thousands place to the ones. In these rows digit d is image
        // 1916 + 2 * d, so 305 gives blank, 1922, 1916, 1926. Zeros after the first digit are
        // drawn, not blanked.
        int digits[4];
    } cases[] = {
        {"50 crossed", {10, 50, 305, 1000, 2000, 3000, 4000, 5000}, 45, 55, 1, true, {blank, blank, 1926, 1916}},
        {"305 crossed", {10, 50, 305, 1000, 2000, 3000, 4000, 5000}, 300, 310, 2, true, {blank, 1922, 1916, 1926}},
        {"1000 crossed", {10, 50, 305, 1000, 2000, 3000, 4000, 5000}, 995, 1005, 3, true, {1918, 1916, 1916, 1916}},
        {"already in its stage", {10, 50, 305, 1000, 2000, 3000, 4000, 5000}, 60, 70, 1, false, {blank, blank, blank, blank}},
        {"below the first stage", {10, 50, 305, 1000, 2000, 3000, 4000, 5000}, 2, 5, -1, false, {blank, blank, blank, blank}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int i = 0;
        for (int v : c.thresholds) m_game->m_starThresholds[i++] = v;
        m_game->m_stars = c.before;
        // The constructor must run while m_stars still holds the earlier total. If both totals
        // were set first, no threshold would lie between them and no stage would count as new.
        clSeqFinishGetStar screen;  // built before the race
        m_game->m_stars = c.after;
        screen.StarIncentive();
        // Stages count from 0: 45 to 55 passes the 50 at index 1. A total under the first
        // threshold gives -1.
        EXPECT_EQ(screen.Stage(), c.stage);
        // 60 to 70 is also in stage 1, but its threshold was passed earlier, so there is no banner
        // and all four places stay blank.
        EXPECT_EQ(screen.StageReachedNow(), c.now);
        for (int place = 0; place < 4; ++place) EXPECT_EQ(screen.DigitImage(place), c.digits[place]) << place;
    }
}

// A total exactly on a stage's threshold is in that stage; one star below
// it, in the stage before (none below the first).
TEST_F(StarRewardTest, ATotalOnAThresholdIsInItsStage) {
    const std::vector<int> thresholds = {10, 50, 305, 1000, 2000, 3000, 4000, 5000};
    for (int i = 0; i < 8; ++i) {
        for (const int below : {0, 1}) {
            const int total = thresholds[static_cast<std::size_t>(i)] - below;
            // With i = 2, a total of 305 is stage 2 and 304 is stage 1; with i = 0, a total of 9
            // gives -1.
            const int stage = i - below;
            SCOPED_TRACE("a total of " + std::to_string(total));
            for (int k = 0; k < 8; ++k) m_game->m_starThresholds[k] = thresholds[static_cast<std::size_t>(k)];
            m_game->m_stars = 0;
            clSeqFinishGetStar screen;  // built before the race
            m_game->m_stars = total;
            screen.StarIncentive();
            EXPECT_EQ(screen.Stage(), stage);
            // The race starts from 0 stars, so any stage reached at all is reached now; only the
            // total of 9 expects false.
            EXPECT_EQ(screen.StageReachedNow(), stage >= 0);
        }
    }
}

TEST_F(StarRewardTest, TheScreenRunsToItsEndWithTheStageVoice) {
    SetThresholds({10, 50, 305, 1000, 2000, 3000, 4000, 5000});
    m_game->m_stars = 45;
    m_game->m_player[0].m_stars = 45;
    clFiber* f = CreateFinishGetStar();
    ASSERT_NE(f, nullptr);
    // Raised after creation, so the screen sees 45 as the old total and 55 as the new one, which
    // crosses the threshold of 50.
    m_game->m_stars = 55;  // the race's stars
    m_app->RegisterDrawFiber(f);
    int frames = 0;
    // The limit turns a screen that never ends into a failed check below instead of a hanging
    // test.
    for (; frames < 20000 && LiveFibers() > 0; ++frames) m_app->Run();
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_EQ(Played(233), 1);
    EXPECT_EQ(Played(224), 1);  // the voice of stage 1
    EXPECT_GT(frames, 100 + 300);
}

}  // namespace
