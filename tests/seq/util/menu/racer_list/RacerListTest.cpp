/*
 * Checks which sprites the racer list's title, icon and shutter widgets draw, and when. Own reads
 * the image numbers from a widget's own sprite manager after Draw, while Drawn covers sprites sent
 * elsewhere. SetUp registers the animations first, because the widgets are constructed inside the
 * tests.
 */
#include <gtest/gtest.h>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/racer_list/RacerList.h"

namespace {

class RacerListTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(97, 180, {700});
        Anime(99, 120, {701});
        Anime(98, 59, {167, 613, 702});
    }
    // Gives the images in draw order, and an empty list when the widget drew nothing.
    std::vector<int> Own(cl2DAnimeBase& w) {
        std::vector<int> images;
        for (int i = 0; i < w.spriteManager->getDrawCount(); ++i)
            images.push_back(w.spriteManager->getDrawEntry(i)->image);
        return images;
    }
};

TEST_F(RacerListTest, SpritesGoToTheWidgetsOwnManager) {
    clRacerTitle title;
    clRacerIcon icon(true);
    EXPECT_TRUE(Drawn([&] {
                    title.Draw();
                    icon.Draw();
                }).empty());
    EXPECT_EQ(Own(title), std::vector<int>{700});
    EXPECT_EQ(Own(icon), std::vector<int>{702});  // no shade, and the car spot goes to the box
}

TEST_F(RacerListTest, PanelHandsItsCarSpotToTheBox) {
    clRacerIcon icon(false);
    for (int i = 0; i < 9; ++i) icon.Update();
    const int shown = icon.anime->getFrame();  // draw shows the frame the last update began on
    icon.Update();
    icon.Draw();
    // Rules out frame 0, where a box left at position 0 would match by chance.
    EXPECT_GT(shown, 0);
    EXPECT_FLOAT_EQ(icon.dummyBox.position[1], static_cast<float>(shown));
}

TEST_F(RacerListTest, ShutterHiddenUntilItAppears) {
    clRacerShutter shutter;
    for (int i = 0; i < 5; ++i) shutter.Update();
    shutter.Draw();
    EXPECT_TRUE(Own(shutter).empty());
    // The same Update and Draw as before now give a sprite, so only this call makes the
    // difference.
    shutter.AppearFirst();
    shutter.Update();
    shutter.Draw();
    EXPECT_EQ(Own(shutter), std::vector<int>{701});
}

}  // namespace
