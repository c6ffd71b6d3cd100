#include <gtest/gtest.h>

#include <algorithm>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/common/TimeCount.h"

namespace {

// Parts of the digit clip in authored order: P0, P2, P3, P4, P5, P6, P7.
const std::vector<int> kDigitParts = {112, 114, 115, 116, 117, 118, 119};
const std::vector<int> kOutlineParts = {469, 471, 472, 473, 474, 475, 476};
const int E = -1;  // an empty part

class TimeCountTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        std::vector<int> parts = kDigitParts;
        parts.insert(parts.end(), kOutlineParts.begin(), kOutlineParts.end());
        Anime(73, 60, parts);
        Anime(65, 140, {80});
    }
    // What each part shows, as digits (E when emptied: the empty picture
    // enters nothing), read from the entries by their place; the outline of
    // each part must show the same digit.
    std::vector<int> Shown(clTimeCount& t) {
        Drawn([&] { t.anime->draw(false); });
        std::vector<int> place(14, E);
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) {
            const auto& e = *m_sprites.getDrawEntry(i);
            const int at = static_cast<int>(e.corner[0][0] / 100.0f + 0.5f);
            if (at >= 0 && at < 14) place[at] = e.image;
        }
        std::vector<int> digits;
        for (size_t i = 0; i < 7; ++i) {
            const int d = place[i] == E ? E : place[i] - 112;
            const int o = place[7 + i] == E ? E : place[7 + i] - 469;
            EXPECT_EQ(d, o) << "part " << i;
            digits.push_back(d);
        }
        return digits;
    }
};

TEST_F(TimeCountTest, DigitsMoveToTheirOwnPartsInTheLastSixSeconds) {
    clTimeCount t(12, false);
    //                     P0 P2 P3 P4 P5 P6 P7
    EXPECT_EQ(Shown(t), (std::vector<int>{1, E, E, 2, 2, 1, E}));
    const struct {
        int seconds;
        std::vector<int> parts;
    } steps[] = {
        {10, {1, 1, E, 0, 0, 1, E}},  // P2 carries the tens on a round number
        {7, {0, E, E, 7, 7, 0, E}},  {6, {0, E, 6, E, 6, E, 0}},
        {1, {0, E, 1, E, 1, E, 0}},  {0, {0, E, 0, E, 1, E, 0}},  // P5 and P2 keep what they showed
        {-3, {0, E, 0, E, 1, E, 0}},
    };
    for (const auto& s : steps) {
        t.Change(s.seconds);
        EXPECT_EQ(Shown(t), s.parts) << s.seconds;
    }
    EXPECT_EQ(t.seconds, 0);
}

TEST_F(TimeCountTest, TimeUpPlaysOnceAndHolds) {
    clTimeCount t(3, false);
    t.AppearFirst();
    for (int i = 0; i < 100; ++i) t.Update();
    EXPECT_EQ(t.anime->getMode(), 6);  // the one-second cycle loops on
    t.Change(0);
    for (int i = 0; i < 100; ++i) t.Update();
    EXPECT_TRUE(t.anime->isBound());
    EXPECT_EQ(t.anime->getFrame(), 49);

    clTimeCount zero(0, false);
    zero.AppearFirst();
    for (int i = 0; i < 100; ++i) zero.Update();
    EXPECT_EQ(zero.anime->getFrame(), 49);
}

TEST_F(TimeCountTest, DecideFreezesAndRestartShowsTwenty) {
    clTimeCount t(5, true);
    EXPECT_EQ(Shown(t), (std::vector<int>{0, E, E, 5, 5, 0, E}));  // below 7 still in P4/P6 at first
    t.AppearFirst();
    for (int i = 0; i < 30; ++i) t.Update();
    t.Decide();
    for (int i = 0; i < 30; ++i) t.Update();
    EXPECT_EQ(t.anime->getFrame(), 0);
    EXPECT_EQ(t.frameAnime->getFrame(), 139);
    t.Restart();
    EXPECT_EQ(Shown(t), (std::vector<int>{2, 2, E, 0, 0, 2, E}));
}

TEST_F(TimeCountTest, FramedCountDrawsItsDigitsAtTheFrameSpot) {
    clTimeCount framed(12, true);
    const auto withFrame = Drawn([&] { framed.Draw(); });
    clTimeCount bare(12, false);
    const auto alone = Drawn([&] { bare.Draw(); });
    EXPECT_EQ(alone.size(), 8u);  // six parts empty at 12
    // The frame's spot is not drawn: the frame places the digits there.
    EXPECT_EQ(std::count(withFrame.begin(), withFrame.end(), 80), 0);
    EXPECT_EQ(withFrame.size(), alone.size());
}

}  // namespace
