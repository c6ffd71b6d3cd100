#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "seq/util/menu/common/Emergency2d.h"

namespace {

TEST(Emergency2dRule, CameraNoticeTruthTable) {
    const struct {
        bool use;
        int mode, manual;
        bool error, shown;
    } cases[] = {
        {true, 1, 1, false, false}, {true, 1, 1, true, true},   // AUTO: only a fault
        {true, 1, 0, false, false}, {true, 0, 0, false, true},  // MANUAL OFF
        {true, 0, 1, false, false}, {true, 0, 1, true, true},   // MANUAL ON with a fault
        {false, 0, 0, true, false}, {false, 1, 1, true, false}, // no camera device: never
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmergencyCameraNoticeRule(c.use, c.mode, c.manual, c.error), c.shown)
            << c.use << c.mode << c.manual << c.error;
}

class Emergency2dTest : public nsTest::clMenuTest {};

TEST_F(Emergency2dTest, NoticesFloatOnACircleOfRadiusTwo) {
    clEmergency2d e;
    e.Not3dUpdate();
    EXPECT_FLOAT_EQ(e.no3dOffset[0], 2.0f);
    EXPECT_FLOAT_EQ(e.no3dOffset[1], 0.0f);
    for (int i = 0; i < 157; ++i) e.Not3dUpdate();
    // A quarter turn (pi / 2 at 0.01 per update) later the notice is above its place.
    EXPECT_NEAR(e.no3dOffset[0], 0.0f, 0.02f);
    EXPECT_NEAR(e.no3dOffset[1], 2.0f, 0.01f);
    const std::vector<int> ids = Frame([&] { e.Not3dDraw(); });
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], 166);
    EXPECT_EQ(Entry(166)->layer, nsSpriteLayer::LAYER_SCREEN);
    // Without the camera device in use (no configuration) the camera notice neither moves nor shows.
    e.Update();
    EXPECT_FLOAT_EQ(e.cameraAngle, 0.0f);
    EXPECT_TRUE(Frame([&] { e.Draw(); }).empty());
}

TEST_F(Emergency2dTest, AngleRestartsPastThreeHundredSixty) {
    clEmergency2d e;
    e.no3dAngle = 359.995f;
    e.Not3dUpdate();
    EXPECT_FLOAT_EQ(e.no3dAngle, 0.0f);
}

}  // namespace
