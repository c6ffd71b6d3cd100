/*
 * Checks how clFader moves a level between 0, fully covered, and 1, clear, and what it draws for
 * that level. setFade sets start, target and duration, step advances the level, and draw registers
 * one covering sprite with a sprite manager while the level is below 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Fader.h"
#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"

namespace {

using FaderTest = nsTest::clSpriteTest;

TEST_F(FaderTest, StepsTowardsTheTargetWithoutPassingIt) {
    const struct {
        // framePer is how many sixtieths of a second one update stands for: 0.2 seconds is 12 of
        // them, so 0.75 / 12 = 0.0625 per update, or 0.125 when framePer is 2.
        float from, to, seconds, framePer;
        int steps;    // updates until the target
        bool exact;   // steps exact in binary; else rounding may take one more
        float first;  // level after the first update
    } cases[] = {
        {0, 0.75f, 0.2f, 1, 12, true, 0.0625f},  // 60 frames per second
        {0, 0.75f, 0.2f, 2, 6, true, 0.125f},    // 30 frames per second
        {0, 1, 1, 1, 60, false, 1.0f / 60},
        {1, 0, 0.5f, 1, 30, false, 1 - 1.0f / 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        clFader f;
        f.setFade(c.from, c.to, c.seconds, true);
        f.step(c.framePer);
        EXPECT_NEAR(f.getFade(), c.first, 1e-6);
        // Starts at 1 because one step was already taken above.
        int n = 1;
        while (f.getFade() != c.to && n < 1000) f.step(c.framePer), ++n;
        EXPECT_EQ(f.getFade(), c.to);
        EXPECT_LE(std::abs(n - c.steps), c.exact ? 0 : 1) << n;
        // A further step must not move the level past the target.
        f.step(c.framePer);
        EXPECT_EQ(f.getFade(), c.to);
    }
}

TEST_F(FaderTest, ImmediateAndClampedSettings) {
    clFader f;
    EXPECT_EQ(f.getFade(), 0.0f);  // a new fader starts covered
    // A zero duration takes effect without a step, and the target -0.2 is limited to 0.
    f.setFade(1.5f, -0.2f, 0, true);
    EXPECT_EQ(f.getFade(), 0.0f);
    f.setFade(0.3f, 0.3f, 2, true);
    f.step(1);
    EXPECT_FLOAT_EQ(f.getFade(), 0.3f);
    f.setFade(0, 1, 0, false);
    EXPECT_EQ(f.getFade(), 1.0f);
}

TEST_F(FaderTest, CoverIsRegisteredUntilClear) {
    clSpriteManager own(4), fallback(4);
    // The default manager is used only once the fader's own is set to null further down.
    clSpriteManager::setDefault(&fallback);
    clFader f(&own);
    own.begin();
    fallback.begin();
    f.setFade(0.25f, 0.25f, 0, false);
    f.draw();
    // ASSERT, because the entry is dereferenced next.
    ASSERT_EQ(own.getDrawCount(), 1);
    const clSpriteManager::stDrawEntry& e = *own.getDrawEntry(0);
    EXPECT_EQ(e.image, 122);  // white
    // The opacity is one minus the level: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(e.modulateColor[3], 0.75f);
    EXPECT_EQ(e.blendMode, 0);
    // The cover starts 5 percent of the width, 68 units, outside the left edge and also passes the
    // right and bottom edges.
    EXPECT_FLOAT_EQ(e.corner[0][0], -0.05f * 1360);
    EXPECT_GT(e.corner[2][0], 1360.0f);
    EXPECT_GT(e.corner[2][1], 768.0f);
    f.setFade(1, 1, 0, true);
    f.draw();
    EXPECT_EQ(own.getDrawCount(), 1);  // clear: nothing more
    f.setSpriteManager(nullptr);
    f.setFade(0, 0, 0, true);
    f.draw();
    EXPECT_EQ(fallback.getDrawCount(), 1);
    // The last setFade argument selects the image: 64 for true, 122 for false.
    EXPECT_EQ(fallback.getDrawEntry(0)->image, 64);
    EXPECT_TRUE(images().isLive(64));
    EXPECT_TRUE(images().isLive(122));
    // The default points to a local object, so it must be cleared before that object is destroyed.
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
