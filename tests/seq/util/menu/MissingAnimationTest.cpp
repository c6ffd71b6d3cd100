// Widgets whose animation files are missing draw nothing and never crash.
#include <gtest/gtest.h>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/camera_frame_select/CameraSelectFrameManager.h"
#include "seq/util/menu/car_select/CarIconManager.h"
#include "seq/util/menu/car_select/CarLogo.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/pixcam/PixcamShotBG.h"

namespace {

class MissingAnimationTest : public nsTest::clMenuWidgetTest {};

// No test here calls Anime(), so the widgets are built, changed and updated without their files
// before the draws are checked.
TEST_F(MissingAnimationTest, StripsBackgroundsAndCountDownDrawNothing) {
    clCarIconManager cars;
    clCarLogo logo;
    clCameraSelectFrameManager frames(3);
    clCommonBG background(true, false), attract(false, true);
    clPixcamShotBG shot;
    // Started before the loop, so the five DownOneCount calls act on a count that has begun.
    shot.SetCountStart();
    for (int i = 0; i < 5; ++i) {
        cars.Change(i % 8);
        logo.Change(i % 8);
        frames.Change(i % 10);
        cars.Update(), logo.Update(), frames.Update(), background.Update(), attract.Update(), shot.Update();
        shot.DownOneCount();
    }
    EXPECT_TRUE(Drawn([&] {
                    cars.Draw();
                    logo.Draw();
                    frames.Draw();
                }).empty());
    // Both backgrounds draw into managers of their own; the default manager would look empty
    // whatever they drew.
    EXPECT_TRUE(Drawn([&] { background.Draw(); }, background.spriteManager.get()).empty());
    EXPECT_TRUE(Drawn([&] { attract.Draw(); }, attract.spriteManager.get()).empty());
    shot.Draw();
    EXPECT_EQ(shot.spriteManager->getDrawCount(), 0);
    // A countdown with no animation does not report an end, even after the five steps.
    EXPECT_FALSE(shot.CheckAnimeEnd());
}

}  // namespace
