/*
 * Checks the car icons, the strip that places them and the car logo through frame numbers, layers,
 * depths and drawn pictures. The fixture writes clips whose coordinates encode slot and frame, so
 * a drawn corner tells which slot an icon stands on and how far its clips have run. Change and
 * Decide start clips at once, and Update plays them on into a loop or a held last frame.
 */
#include <gtest/gtest.h>

#include <map>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/car_select/CarIconManager.h"
#include "seq/util/menu/car_select/CarLogo.h"
#include "seq/util/menu/car_select/CarSelectTables.h"

namespace {

using namespace nsCarSelect;

// Written files show the dots at x = 100 * slot, the icon's small picture at
// its dot and the large one 100 to the right, each at y = frame; so an icon
// part's y is the strip's frame plus the icon's.
class CarSelectWidgetsTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(kStripFile, 489, {80, 81, 82, 83, 84, 85, 86, 87});
        Anime(kIconFile, 275, {kSmallSpot, kLargeSpot});
        Anime(kLogoFile, 220, {kLeavingLogo, kArrivingLogo});
    }
    // The drawn entries of `image`.
    std::vector<const clSpriteManager::stDrawEntry*> Entries(clCarIconManager& m, int image) {
        // A fresh begin and end pass leaves only this manager's entries in the list. The returned
        // pointers refer to entries held by m_sprites, so use them before drawing again.
        m_sprites.begin();
        m.Draw();
        m_sprites.end();
        std::vector<const clSpriteManager::stDrawEntry*> out;
        for (int i = 0; i < m_sprites.getDrawCount(); ++i)
            if (m_sprites.getDrawEntry(i)->image == image) out.push_back(m_sprites.getDrawEntry(i));
        return out;
    }
};

TEST_F(CarSelectWidgetsTest, SlotZeroStartsSelectedInFrontOnItsLayer) {
    clCarIconManager m;
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.icons[0]->isSelected, 1);
    EXPECT_EQ(m.icons[0]->anime->getLayer(), nsSpriteLayer::LAYER_FG);
    for (int s = 1; s < 8; ++s) {
        EXPECT_EQ(m.icons[s]->isSelected, 0);
        EXPECT_EQ(m.icons[s]->anime->getLayer(), nsSpriteLayer::LAYER_BG);
    }
    // Each slot's small icon stands at its dot, on the strip's resting frame 41.
    for (int s = 0; s < 8; ++s) {
        // Small icon s is expected at x = 100 * s, and at y = 41 because the icon's own clip is
        // still on frame 0. The selected icon has the smaller depth, 0.01 against 0.1.
        const auto e = Entries(m, icon_s_after[s]);
        ASSERT_EQ(e.size(), 1u) << s;
        EXPECT_FLOAT_EQ(e[0]->corner[0][0], 100.0f * s);
        EXPECT_FLOAT_EQ(e[0]->corner[0][1], 41.0f);
        EXPECT_FLOAT_EQ(e[0]->depth, s == 0 ? 0.01f : 0.1f);
    }
}

// Moving up plays frames forwards and moving down plays them backwards, except that 3 to 0 runs
// forwards from 41 to 50. The other downward moves, and a slot onto itself, end on 30 + 20 * from:
// 90 from slot 3, 70 from slot 2, 170 from slot 7.
TEST_F(CarSelectWidgetsTest, StripPlaysTheArrivalOrDepartureClip) {
    const struct {
        int from, to;
        int first, last;  // strip frames played
    } cases[] = {
        {0, 3, 91, 105}, {3, 0, 41, 50}, {3, 2, 99, 90}, {2, 2, 79, 70}, {0, 7, 182, 196}, {7, 1, 179, 170},
    };
    for (const auto& c : cases) {
        clCarIconDot dot;
        // The constructor takes no slot, so a first Change brings the dot to the start slot. Its
        // clip is not played out; the second Change replaces it at once.
        dot.Change(c.from);
        dot.Change(c.to);
        EXPECT_EQ(dot.index, c.to);
        EXPECT_EQ(dot.anime->getFrame(), c.first) << c.from << " -> " << c.to;
        for (int i = 0; i < 40; ++i) dot.Update();
        EXPECT_EQ(dot.anime->getFrame(), c.last) << c.from << " -> " << c.to;
        EXPECT_TRUE(dot.anime->isBound());
    }
}

TEST_F(CarSelectWidgetsTest, ChangeMovesSelectionLayerAndFront) {
    clCarIconManager m;
    m.Change(5);
    EXPECT_EQ(m.selected, 5);
    EXPECT_EQ(m.icons[0]->isSelected, 0);
    EXPECT_EQ(m.icons[5]->isSelected, 1);
    EXPECT_EQ(m.icons[0]->anime->getLayer(), nsSpriteLayer::LAYER_BG);
    EXPECT_EQ(m.icons[5]->anime->getLayer(), nsSpriteLayer::LAYER_FG);
    EXPECT_EQ(m.icons[5]->anime->getFrame(), 60);   // grows
    EXPECT_EQ(m.icons[0]->anime->getFrame(), 195);  // shrinks
    // Twenty updates carry the selected icon past its growing clip, which starts at 60, into the
    // loop from 75.
    for (int i = 0; i < 20; ++i) m.Update();
    // After the clips the icons loop: selected 75-194, the others 0-59.
    EXPECT_GE(m.icons[5]->anime->getFrame(), 75);
    EXPECT_LT(m.icons[0]->anime->getFrame(), 60);
    EXPECT_FLOAT_EQ(Entries(m, icon_l_after[5])[0]->depth, 0.01f);
    m.Change(8);  // no such slot
    EXPECT_EQ(m.selected, 5);
}

// Both values of again start the same clips, 235 for the selected icon and 215 for the others.
// Sixty updates outlast them, so only then does the flag show: false holds on 274 and 224, true
// goes back to the loops.
TEST_F(CarSelectWidgetsTest, DecideHoldsOrReturnsToTheLoop) {
    for (bool again : {false, true}) {
        clCarIconManager m;
        m.Decide(again);
        EXPECT_EQ(m.icons[0]->anime->getFrame(), 235);
        EXPECT_EQ(m.icons[1]->anime->getFrame(), 215);
        for (int i = 0; i < 60; ++i) m.Update();
        if (again) {
            EXPECT_GE(m.icons[0]->anime->getFrame(), 75);
            EXPECT_LT(m.icons[0]->anime->getFrame(), 195);
            EXPECT_LT(m.icons[1]->anime->getFrame(), 60);
        } else {
            EXPECT_EQ(m.icons[0]->anime->getFrame(), 274);
            EXPECT_EQ(m.icons[1]->anime->getFrame(), 224);
        }
    }
}

TEST_F(CarSelectWidgetsTest, TunedCarShowsItsTunedIconsInEveryState) {
    clCarIconManager m;
    // The replacement is made while car 2 is unselected, yet it must cover the large picture too,
    // which appears only after Change(2).
    m.ReplaceTuneIcon(2);
    const auto small = Entries(m, icon_tune_s_car[2]);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_FLOAT_EQ(small[0]->corner[0][0], 200.0f);
    EXPECT_TRUE(Entries(m, icon_s_after[2]).empty());
    m.Change(2);
    for (int i = 0; i < 30; ++i) m.Update();
    EXPECT_EQ(Entries(m, icon_tune_l_car[2]).size(), 1u);
    EXPECT_TRUE(Entries(m, icon_l_after[2]).empty());
    EXPECT_EQ(Entries(m, icon_l_after[3]).size(), 1u);  // an untuned car keeps its own
}

TEST_F(CarSelectWidgetsTest, LogoSlidesFromThePreviousCarToTheNew) {
    clCarLogo logo;
    // Returns the drawn pictures in draw order, the leaving logo ahead of the arriving one.
    auto shown = [&] {
        std::map<int, int> y;  // image -> frame
        m_sprites.begin();
        logo.Draw();
        m_sprites.end();
        std::vector<int> images;
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) images.push_back(m_sprites.getDrawEntry(i)->image);
        return images;
    };
    EXPECT_EQ(shown()[0], list_logo_id[0]);
    logo.Change(3);
    EXPECT_EQ(logo.index, 3);
    EXPECT_EQ(logo.anime->getFrame(), 90);
    EXPECT_EQ(shown(), (std::vector<int>{list_logo_id[0], list_logo_id[3]}));
    // No Update has run since Change(3), so the leaving logo must be car 3, the target of the last
    // Change, and not car 0, which was still sliding out.
    logo.Change(6);
    EXPECT_EQ(shown(), (std::vector<int>{list_logo_id[3], list_logo_id[6]}));
    logo.Decide();
    EXPECT_EQ(logo.anime->getFrame(), 200);
    EXPECT_EQ(shown()[0], list_logo_id[6]);
}

}  // namespace
