/*
 * Follows clPinInfoScroll from its intro to its normal loop. During the intro the widget enters
 * the pictures itself, with their own offset, size and tilt; once elapsed reaches 170 it leaves
 * drawing to the animation. Time is counted in sixtieths of a second, so some tests install their
 * own frame rate. AppearFirst rewinds the animation but not the intro's clock.
 */
#include <gtest/gtest.h>

#include "common/FrameRate.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/pin_operation/PinInfoScroll.h"

namespace {

const std::vector<int> kImages = {443, 591, 506, 700, 701, 702, 703, 704};

// Installs itself as the global frame rate for its lifetime, so it is declared before the widget
// that reads it and only one may exist at a time. per is the number of sixtieths in one update: 2
// means 30 updates a second.
struct stRate : clFrameRate {
    explicit stRate(float per) : per(per) { setInstance(this); }
    ~stRate() override { setInstance(nullptr); }
    int getFrameRate() const override { return static_cast<int>(60 / per); }
    float getFramePer() const override { return per; }
    float per;
};

class PinInfoScrollTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(54, 400, kImages);
    }
    void Updates(clPinInfoScroll& s, int n) {
        for (int i = 0; i < n; ++i) s.Update(), Drawn([&] { s.Draw(); });
    }
};

TEST_F(PinInfoScrollTest, WidgetDrawsTheIntroThenHandsBackAtFrame170) {
    clPinInfoScroll s;
    // e falls from 1 to 0 over the 40 frames from 130 to 170, so at 150 it is (170 - 150) / 40 =
    // 0.5 and the text stands 525 * 0.5 - 11 = 251.5 to the right of its box.
    const struct {
        int updates;  // total so far
        float e;      // 1 until frame 130, 0 from 170
    } cases[] = {{10, 1.0f}, {150, 0.5f}};
    int done = 0;
    for (const auto& c : cases) {
        Updates(s, c.updates - done);
        done = c.updates;
        const auto shown = Drawn([&] { s.Draw(); });
        ASSERT_EQ(shown, kImages) << c.updates;  // entered by the widget, not the animation
        const auto& text = *m_sprites.getDrawEntry(1);
        EXPECT_FLOAT_EQ(text.corner[0][0], s.boxes[1].position[0] + 525 * c.e - 11) << c.updates;
        const auto& panel = *m_sprites.getDrawEntry(2);
        // The two corners would share one y if the panel were not turned.
        EXPECT_NE(panel.corner[0][1], panel.corner[1][1]);  // turned by 3 degrees
    }
    // One update short of the change, so that the next call alone is the one that hands over.
    Updates(s, 169 - done);
    const int frame = s.anime->getFrame();
    s.Update();  // the 170th: replacements go, the animation does not step
    EXPECT_EQ(s.anime->getFrame(), frame);
    const auto shown = Drawn([&] { s.Draw(); });
    EXPECT_EQ(shown, kImages);
    EXPECT_FLOAT_EQ(m_sprites.getDrawEntry(1)->corner[0][0], 100);  // the animation's own place
    s.Update();
    EXPECT_NE(s.anime->getFrame(), frame);
}

TEST_F(PinInfoScrollTest, IntroEnlargesThenSettles) {
    clPinInfoScroll s;
    Updates(s, 5);
    Drawn([&] { s.Draw(); });
    // The width of the first picture while it is still enlarged; the later one, after 205 updates,
    // is its normal size.
    const float early = m_sprites.getDrawEntry(0)->corner[1][0] - m_sprites.getDrawEntry(0)->corner[0][0];
    Updates(s, 200);
    Drawn([&] { s.Draw(); });
    const float late = m_sprites.getDrawEntry(0)->corner[1][0] - m_sprites.getDrawEntry(0)->corner[0][0];
    EXPECT_NEAR(early, 1.7f * late, 1e-3);
}

TEST_F(PinInfoScrollTest, FadeAndIntroCountSixtiethsAtAnyFrameRate) {
    const struct {
        float per;
        int afterOne, updatesToOpaque, updatesToBanner;
    } cases[] = {{1.0f, 4, 64, 170}, {2.0f, 2, 128, 85}};
    for (const auto& c : cases) {
        stRate rate(c.per);
        clPinInfoScroll s;
        s.Update();
        EXPECT_EQ(s.alpha, c.afterOne) << c.per;
        int n = 1, opaqueAt = 0, bannerAt = 0;
        // n is the number of updates done so far, one having run before the loop. Elapsed grows by
        // per, so 170 is reached after 170 / 2 = 85 updates at per 2. A mark that is never reached
        // stays 0 and fails the comparison.
        for (; n < 1000 && (!opaqueAt || !bannerAt); ++n) {
            if (!opaqueAt && s.alpha >= 256) opaqueAt = n;
            if (!bannerAt && s.elapsed >= 170) bannerAt = n;
            s.Update();
        }
        EXPECT_EQ(opaqueAt, c.updatesToOpaque) << c.per;
        EXPECT_EQ(bannerAt, c.updatesToBanner) << c.per;
    }
}

TEST_F(PinInfoScrollTest, AppearFirstRestartsTheLoopNotTheIntro) {
    clPinInfoScroll s;
    Updates(s, 100);
    s.AppearFirst();
    EXPECT_EQ(s.anime->getFrame(), 0);
    // The hundred updates before AppearFirst still count, so a widget shown again does not replay
    // its intro.
    EXPECT_FLOAT_EQ(s.elapsed, 100);
    EXPECT_EQ(s.alpha, 256);
}

}  // namespace
