/*
 * Types digits into clPin2DManager and checks its three parts together: the panel's loop, the
 * window's asterisks and underbar, and the hint's place. The manager passes each call on to the
 * parts in its slots, so the tests reach into pinParts for what a single part shows. Positions are
 * read from the sprite entries left by the last draw. The guide, a separate widget, is tested at
 * the end.
 */
#include <gtest/gtest.h>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/pin_operation/Pin2DManager.h"
#include "seq/util/menu/pin_operation/PinManual.h"

namespace {

const std::vector<int> kAsterisks = {778, 779, 780, 781, 782, 783, 784, 785, 786, 787, 788, 789};

class Pin2DManagerTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(124, 290, {600});
        Anime(127, 170, kAsterisks);
        Anime(126, 60, {638});
        Anime(122, 80, {601});
        Anime(42, 180, {602});
        Anime(43, 180, {603});
    }
    // The casts are unchecked and rely on the slot order panel, window, hint; the slot must also
    // be filled.
    clPinPanel& Panel(clPin2DManager& m) { return static_cast<clPinPanel&>(*m.pinParts[0]); }
    clPinWindow& Window(clPin2DManager& m) { return static_cast<clPinWindow&>(*m.pinParts[1]); }
    clPinMessage& Hint(clPin2DManager& m) { return static_cast<clPinMessage&>(*m.pinParts[2]); }
    void Settle(clPin2DManager& m) {
        // Forty updates let the appearing and changing clips finish, so the checks see the resting
        // or looping state.
        for (int i = 0; i < 40; ++i) m.Update();
    }
    int Asterisks(clPin2DManager& m) {
        // An asterisk that is hidden enters nothing, so the number of entries is the number shown.
        // The underbar is drawn apart and does not count.
        return static_cast<int>(Drawn([&] { Window(m).anime->draw(false); }).size());
    }
    // x of the underbar, or -1 when hidden.
    float Underbar(clPin2DManager& m) {
        const auto images = Drawn([&] { Window(m).underbar.draw(false); });
        return images.empty() ? -1.0f : m_sprites.getDrawEntry(0)->corner[0][0];
    }
    float HintX(clPin2DManager& m) {
        const auto images = Drawn([&] { Hint(m).Draw(); });
        return images.empty() ? -1.0f : m_sprites.getDrawEntry(0)->corner[0][0];
    }
};

TEST_F(Pin2DManagerTest, TypingCycle) {
    clPin2DManager m;
    m.AppearFirst();
    Settle(m);
    EXPECT_EQ(Asterisks(m), 0);
    EXPECT_FLOAT_EQ(Underbar(m), 0);
    EXPECT_FLOAT_EQ(HintX(m), -1);

    // The steps run on one manager, so each starts from the state before it. Underbar and hint
    // follow the count directly: 7 gives 7 * 60 = 420 and (7 - 4) * 60 = 180. Asterisks move by
    // one a call in the direction of the change: from 10 to 3 leaves 9, and after a clear 3, 4, 5,
    // 3 show 1, 2, 3, 2.
    const struct {
        int count;
        int asterisks;
        float underbar, hint;  // -1: hidden
        int panelLoopFirst;
    } steps[] = {
        {1, 1, 60, -1, 30},      {2, 2, 120, -1, 30},
        {3, 3, 180, -1, 30},     {4, 4, 240, 0, 150},
        {5, 5, 300, 60, 150},    {6, 6, 360, 120, 150},
        {7, 7, 420, 180, 150},   {8, 8, 480, 240, 150},
        {9, 9, 540, 300, 150},   {10, 10, 600, 360, 150},
        {11, 11, 660, 420, 150}, {12, 12, -1, 480, 150},  // the last digit hides the underbar
        {11, 11, 660, 420, 150},                          // and a deletion brings it back
        {10, 10, 600, 360, 150}, {3, 9, 180, -1, 30},     // a drop of several: one asterisk per call
        {-1, 0, 0, -1, 30},                               // cleared
        {3, 1, 180, -1, 30},     {4, 2, 240, 0, 150},
        {5, 3, 300, 60, 150},    {3, 2, 180, -1, 30},
        {13, 0, 0, -1, 30},  // a thirteenth digit clears as -1 does
    };
    for (const auto& s : steps) {
        m.Change(s.count);
        Settle(m);
        EXPECT_EQ(Asterisks(m), s.asterisks) << s.count;
        EXPECT_FLOAT_EQ(Underbar(m), s.underbar) << s.count;
        EXPECT_FLOAT_EQ(HintX(m), s.hint) << s.count;
        const int f = Panel(m).anime->getFrame();
        // The panel loops over 120 frames, from 30 with fewer than four digits and from 150 with
        // four or more.
        EXPECT_GE(f, s.panelLoopFirst) << s.count;
        EXPECT_LT(f, s.panelLoopFirst + 120) << s.count;
    }
}

TEST_F(Pin2DManagerTest, HintAppearsThenLoopsAndZeroLeavesIt) {
    clPinMessage hint;
    // Three digits are still too few for the hint; the fourth starts its appearance and leaves the
    // loop pending.
    hint.Change(3);
    hint.Change(4);
    EXPECT_TRUE(hint.loopPending);
    // Enough to get past the appearance, after which the loop runs from frame 20 on.
    for (int i = 0; i < 25; ++i) hint.Update();
    EXPECT_FALSE(hint.loopPending);
    EXPECT_GE(hint.anime->getFrame(), 20);
    hint.Change(5);  // moves without restarting
    EXPECT_GE(hint.anime->getFrame(), 20);
    hint.Change(0);  // only -1 and above 12 hide
    EXPECT_EQ(hint.digits, 0);
    EXPECT_FALSE(Drawn([&] { hint.Draw(); }).empty());
}

TEST_F(Pin2DManagerTest, NullSlotIsSkippedAndCreateRefusesUnknownKinds) {
    EXPECT_EQ(clPin2DManager::Create(3), nullptr);
    EXPECT_EQ(clPin2DManager::Create(-1), nullptr);
    clPin2DManager m;
    // With the middle slot empty, each call below has to pass over it and still serve the others;
    // the panel's layer confirms that it did.
    m.pinParts[1].reset();
    m.AppearFirst();
    m.Change(4);
    m.Update();
    m.Decide();
    m.SetLayer(nsSpriteLayer::LAYER_CENTER);
    m.Draw();
    EXPECT_EQ(Panel(m).anime->getLayer(), nsSpriteLayer::LAYER_CENTER);
}

TEST_F(Pin2DManagerTest, GuideFileByScreenAndDigitAddedClip) {
    for (bool registration : {true, false}) {
        clPinManual guide(registration);
        const auto images = Drawn([&] { guide.Draw(); });
        ASSERT_EQ(images.size(), 1u);
        // 602 is the picture of clip 42 and 603 that of clip 43, so the picture tells which file
        // was opened.
        EXPECT_EQ(images[0], registration ? 602 : 603);
        guide.AppearFirst();
        guide.Change(1);
        guide.Update();
        EXPECT_GE(guide.anime->getFrame(), 140);
        // The clip for an added digit starts at 140 and gives way to the loop of 80 to 139 within
        // these updates.
        for (int i = 0; i < 30; ++i) guide.Update();
        EXPECT_GE(guide.anime->getFrame(), 80);
        EXPECT_LT(guide.anime->getFrame(), 140);
        guide.Change(0);  // a deletion plays nothing
        guide.Update();
        EXPECT_LT(guide.anime->getFrame(), 140);
    }
}

}  // namespace
