/*
 * Checks the dress-up title and the equip label by the pictures they enter, in draw order, and by
 * the frames their clips stand on. The title takes its pictures from a kind and a table row when
 * it is built and stays hidden until AppearFirst. The label keeps one of three positions in index;
 * Change turns it to a neighbour, and Update then starts the loop if the label has arrived at
 * position 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/dress_up/DressUpTitle.h"
#include "seq/util/menu/dress_up/EquipIcon.h"

namespace {

class DressUpWidgetsTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        // These are the clips' own pictures. One that turns up again in an expected list, such as
        // 1326 for row 36, was not replaced.
        Anime(79, 410, {1788, 2154, 1326, 1426});
        Anime(77, 420, {1178, 1179, 1679, 755, 1180, 80});
    }
};

TEST_F(DressUpWidgetsTest, TitleShowsKindAndPartPicture) {
    // The row counts from 0 and sets the third picture: row 10 gives 854, which GetPartsData holds
    // at step 11. Kind and row are looked up separately, so kind 6 keeps the clip's 1788 and 2154
    // while row 7 still brings in 855.
    const struct {
        int kind, row;
        std::vector<int> shown;
    } cases[] = {
        {GET_PARTS_AERO, 10, {1639, 1902, 854, 1308}},
        {GET_PARTS_WHEEL, 0, {1681, 2039, 1314, 1426}},
        {GET_PARTS_FIN, 36, {1431, 1814, 1326, 1175}},  // row outside the table: the clip's own picture
        {6, 7, {1788, 2154, 855, 1426}},                // kind outside the tables likewise
    };
    for (const auto& c : cases) {
        clDressUpTitle title(static_cast<enGetPartsType>(c.kind), c.row);
        EXPECT_TRUE(Drawn([&] { title.Draw(); }).empty());  // hidden until it appears
        title.AppearFirst();
        title.Update();
        EXPECT_EQ(Drawn([&] { title.Draw(); }), c.shown) << c.kind << " " << c.row;
        EXPECT_EQ(title.anime->getLayer(), nsSpriteLayer::LAYER_CENTER);
    }
}

TEST_F(DressUpWidgetsTest, LabelKindBadgeAndRestingFrame) {
    const struct {
        int kind;
        int position, rest;
        std::vector<int> labels;
        bool badge;
    } cases[] = {
        {0, 0, 400, {1786, 1787, 2153}, false},
        {1, 1, 0, {1178, 1179, 1679}, true},
        {2, 2, 370, {1428, 1429, 1813}, false},
        {5, 2, 370, {1428, 1429, 1813}, false},  // clamped for position and pictures; no badge
    };
    for (const auto& c : cases) {
        clEquipIcon label(c.kind);
        EXPECT_EQ(label.index, c.position);
        EXPECT_EQ(label.anime->getFrame(), c.rest) << c.kind;
        const auto shown = Drawn([&] { label.Draw(); });
        // The labels are the first three entries drawn; the badge comes at no fixed place and is
        // therefore counted.
        EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 3), c.labels) << c.kind;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 755) == 1, c.badge) << c.kind;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 80), 0);  // the car spot goes to the box
    }
}

TEST_F(DressUpWidgetsTest, CarouselTurnsWrapAndPickTheirSegments) {
    // Positions wrap among three: 2 + 1 gives 0 and 0 - 1 gives 2. Each pair of neighbours shares
    // one 20-frame segment, played backwards for +1 and forwards for -1, as 0 to 1 runs 189 down
    // to 170 and 1 to 0 runs 170 up to 189.
    const struct {
        int from, step, to;
        int firstFrame, lastFrame;  // of the clip played
    } cases[] = {
        {2, +1, 0, 269, 250}, {0, -1, 2, 250, 269}, {0, +1, 1, 189, 170},
        {1, +1, 2, 349, 330}, {1, -1, 0, 170, 189}, {2, -1, 1, 330, 349},
    };
    for (const auto& c : cases) {
        clEquipIcon label(c.from);
        label.Change(c.step);
        EXPECT_EQ(label.index, c.to);
        EXPECT_EQ(label.anime->getFrame(), c.firstFrame) << c.from << " " << c.step;
        // Nineteen steps take a 20-frame segment from its first frame to its last. The animation
        // is stepped directly because label.Update could already switch to the loop.
        for (int i = 0; i < 19; ++i) label.anime->update();
        EXPECT_EQ(label.anime->getFrame(), c.lastFrame) << c.from << " " << c.step;
        for (int i = 0; i < 5; ++i) label.Update();
        const int f = label.anime->getFrame();
        if (c.to == 1)
            EXPECT_TRUE(f >= 50 && f < 110) << f;  // the selected label loops
        else
            EXPECT_EQ(f, c.lastFrame);
    }
}

TEST_F(DressUpWidgetsTest, DecideAtTheSelectedPositionHolds) {
    clEquipIcon label(1);
    label.AppearFirst();
    label.Decide();
    // Decide has to drop the loop that AppearFirst left pending; otherwise the label would go back
    // to looping instead of resting on 139.
    for (int i = 0; i < 60; ++i) label.Update();
    EXPECT_EQ(label.anime->getFrame(), 139);
    EXPECT_FALSE(label.loopPending);
}

}  // namespace
