/*
 * Checks the star number, an icon followed by up to four digits, and the star list, which lays out
 * single stars in rows. The number is read from its own sprite manager, the list from the
 * fixture's. Both are compared by picture ids and corner positions, since placement is most of
 * what they do.
 */
#include <gtest/gtest.h>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/common/DispStarList.h"
#include "seq/util/menu/common/DispStarNumber.h"

namespace {

class DispStarTest : public nsTest::clMenuWidgetTest {};

// Digit d is picture 343 + d, and the icon follows the number of digits: 615 for one or two, 1074
// for three, 1205 for four. Zero and negative counts draw nothing.
TEST_F(DispStarTest, NumberPicksIconAndDigitsAndCentresThePair) {
    const struct {
        int star;
        bool viaSetStar;
        std::vector<int> images;  // icon, then the digits highest first
    } cases[] = {
        {7, false, {615, 350}},
        {99, false, {615, 352, 352}},
        {123, false, {1074, 344, 345, 346}},
        {1000, false, {1205, 344, 343, 343, 343}},
        {12345, false, {1205, 352, 352, 352, 352}},  // limited to 9999 at construction
        {12345, true, {1205, 345, 346, 347, 348}},   // SetStar keeps it: the last four digits
        {0, false, {}},
        {-4, true, {}},
    };
    for (const auto& c : cases) {
        clDispStarNumber n(c.viaSetStar ? 1 : c.star);
        if (c.viaSetStar) n.SetStar(c.star);
        n.SetBasePosition(clVector2f(500, 300));
        n.Draw();
        std::vector<int> got;
        for (int i = 0; i < n.spriteManager.getDrawCount(); ++i)
            got.push_back(n.spriteManager.getDrawEntry(i)->image);
        EXPECT_EQ(got, c.images) << c.star;
        if (got.empty()) continue;
        // The icon takes 70 and each digit 25. For 123 the width is 145, so the icon starts at
        // 427.5 and the digits at 497.5, 522.5 and 547.5.
        const float width = 70.0f + 25.0f * static_cast<float>(c.images.size() - 1);
        const float left = 500 - width / 2;
        for (int i = 0; i < n.spriteManager.getDrawCount(); ++i)
            EXPECT_FLOAT_EQ(n.spriteManager.getDrawEntry(i)->corner[0][0],
                            i == 0 ? left : left + 70 + 25 * (i - 1))
                << c.star << " entry " << i;
    }
}

TEST_F(DispStarTest, NumberTakesPlacementFromTheBox) {
    clDispStarNumber n(5);
    clSpriteAnimeDummyBox box;
    box.position[0] = 40;
    box.position[1] = 60;
    box.scale[0] = box.scale[1] = 2;
    // The first four values multiply the colour and the last four are added to it, with 256
    // standing for 1: 128 gives 0.5, 64 gives 0.25 and the added 32 gives 0.125.
    const int colour[8] = {128, 256, 256, 64, 0, 32, 0, 0};
    std::copy(colour, colour + 8, box.colorTransform);
    n.Setup(box);
    n.SetLayer(nsSpriteLayer::LAYER_FG);
    n.Draw();
    ASSERT_EQ(n.spriteManager.getDrawCount(), 2);
    const auto& icon = *n.spriteManager.getDrawEntry(0);
    // One digit makes the width 95. It is not doubled by the scale of 2 when the left edge is
    // worked out.
    EXPECT_FLOAT_EQ(icon.corner[0][0], 40 - 95.0f / 2);
    EXPECT_FLOAT_EQ(icon.modulateColor[0], 0.5f);
    EXPECT_FLOAT_EQ(icon.modulateColor[3], 0.25f);
    EXPECT_FLOAT_EQ(icon.offsetColor[1], 0.125f);
    EXPECT_EQ(icon.layer, nsSpriteLayer::LAYER_FG);
    // Scale 2 about the vertical middle: the picture spans twice its height.
    const float h = icon.corner[2][1] - icon.corner[0][1];
    EXPECT_FLOAT_EQ(icon.corner[0][1], 60 - h / 2);
}

TEST_F(DispStarTest, ListRowsOfTwentyUpToSixty) {
    const struct {
        int count;
        int entries;
        float firstY;
    } cases[] = {{45, 45, 200 - 75}, {20, 20, 200 - 25}, {61, 60, 200 - 75}, {0, 0, 0}, {-5, 0, 0}};
    // The first row's centre stands 25 above the position for each row: 45 stars make three rows,
    // so it is at 125 and the third at 225. Past 60 the rest is not drawn.
    for (const auto& c : cases) {
        clDispStarList list;
        list.SetPosition(clVector2f(400, 200));
        const auto images = Drawn([&] { list.Draw(c.count); });
        EXPECT_EQ(static_cast<int>(images.size()), c.entries) << c.count;
        if (images.empty()) continue;
        const auto& first = *m_sprites.getDrawEntry(0);
        const float h = first.corner[2][1] - first.corner[0][1];
        EXPECT_FLOAT_EQ(first.corner[0][1] + h / 2, c.firstY) << c.count;
        if (c.count == 45) {  // third row: five stars, 50 below the second
            const auto& last = *m_sprites.getDrawEntry(44);
            EXPECT_FLOAT_EQ(last.corner[0][1] + h / 2, c.firstY + 100);
        }
    }
}

TEST_F(DispStarTest, ListAlignment) {
    // Five stars from x: the first star's centre for each alignment.
    const struct {
        int datrums;
        float firstX;
    } cases[] = {{clDispStarList::DATRUMS_RIGHT, 400 + 100},
                 {clDispStarList::DATRUMS_CENTER, 400 + 50},
                 {clDispStarList::DATRUMS_LEFT, 400},
                 {7, 400 + 50}};  // ignored: stays centred
    for (const auto& c : cases) {
        clDispStarList list;
        list.SetPosition(clVector2f(400, 200));
        list.SetDatrums(static_cast<clDispStarList::enDatrums>(c.datrums));
        Drawn([&] { list.Draw(5); });
        ASSERT_EQ(m_sprites.getDrawCount(), 5);
        const auto& e0 = *m_sprites.getDrawEntry(0);
        const auto& e1 = *m_sprites.getDrawEntry(1);
        // Stars run from right to left, 20 apart, so the first one is the rightmost: from 500 the
        // five centres go down to 420.
        EXPECT_FLOAT_EQ((e0.corner[0][0] + e0.corner[1][0]) / 2, c.firstX) << c.datrums;
        EXPECT_FLOAT_EQ(e0.corner[0][0] - e1.corner[0][0], 20) << c.datrums;
    }
}

}  // namespace
