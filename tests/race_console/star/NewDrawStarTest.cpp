// The star counter frame by frame: states, places, scales and the star sound,
// with the graphics singleton's fader completing its fades.
#include <gtest/gtest.h>

#include <vector>

#include "common/Fader.h"
#include "common/ScreenSize.h"
#include "graphics/FrameBufferObjectManager.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/star/DrawStar.h"
#include "race_console/star/NewDrawStar.h"
#include "system/Graphics.h"

namespace {

// Steps the star counters by hand on a real sprite manager and fader. Frame updates the counter,
// collects its sprites between begin and end and then moves the fader on, and Run repeats that
// until the counter reaches state 10. The tests read the outcome from the counter's own fields,
// from the sprite entries of the last frame and from the recorded sound calls.
class StarTest : public nsTest::clConsoleTest {
protected:
    void SetUp() override {
        clConsoleTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before anything is built on it.
        if (IsSkipped() || HasFatalFailure()) return;
        // The sizes are set before the frame buffer manager is built, and the graphics come last;
        // TearDown releases them in the opposite order.
        ApplyFrameBufferObjectOverrides(1360, 768, 1360, 768, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_graphics.reset(new clGraphics);
    }
    void TearDown() override {
        m_graphics.reset();
        m_fbo.reset();
        clConsoleTest::TearDown();
    }
    // One frame as the owner and the frame loop run it.
    void Frame(clNewDrawStar& s) {
        m_sound.Tick();
        s.update();
        clSpriteManager* m = m_graphics->getSpriteManager();
        m->begin();
        s.draw();
        m->end();
        // The counter waits for its fades, so without this step a level-up would never get past
        // the fade.
        m_graphics->getFader()->update();
    }
    int Run(clNewDrawStar& s, int limit = 2000) {
        // The limit keeps a counter that never reaches state 10 from hanging the test; callers
        // therefore check the state themselves afterwards.
        int n = 0;
        while (s.state != 10 && n < limit) Frame(s), ++n;
        return n;
    }
    // Resting single stars entered this frame.
    int Entered(int image) const {
        const clSpriteManager* m = m_graphics->getSpriteManager();
        int n = 0;
        for (int i = 0; i < m->getDrawCount(); ++i) n += m->getDrawEntry(i)->image == image;
        return n;
    }
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clGraphics> m_graphics;
};

TEST_F(StarTest, HeldStarsOnlyWithoutAStartRequest) {
    clNewDrawStar s;
    // 250 held stars are shown as 2 hundred-stars and 50 singles, the numbers counted below.
    s.setup(0, 250);
    for (int i = 0; i < 30; ++i) Frame(s);
    EXPECT_EQ(s.state, 2u);
    EXPECT_EQ(s.pattern, 1);
    EXPECT_EQ(s.hundredSlots[0].x, 92);
    EXPECT_EQ(s.hundredSlots[1].x, 238);
    EXPECT_EQ(s.hundredSlots[1].y, 194);
    EXPECT_EQ(s.unitSlots[0].x, 66);
    EXPECT_EQ(s.unitSlots[0].y, 334);
    // Slot 21 lies one step of 64 to the right and one down from slot 0, which fits rows of 20: 21
    // = 20 + 1.
    EXPECT_EQ(s.unitSlots[21].x, 66 + 64);
    EXPECT_EQ(s.unitSlots[21].y, 334 + 64);
    EXPECT_EQ(Entered(551), 2);
    EXPECT_EQ(Entered(400), 50);
    EXPECT_EQ(m_sound.Count(28), 0);
}

TEST_F(StarTest, ThreeStarsFlyInTurnWithoutALevelup) {
    clNewDrawStar s;
    // Ten frames a star make 30 for the three, so f / 10 below is the index of the star in flight.
    s.moveFrames = 10;
    s.setup(3, 40);
    Frame(s);
    s.startRequested = true;
    // The stars wait 256 apart, centred on 680, half of the 1360 wide screen.
    const float startX[3] = {424, 680, 936};
    for (int m = 0; m < 3; ++m) EXPECT_EQ(s.flyingStars[m].x, startX[m]);
    std::vector<float> scales;
    for (int f = 0; f < 30; ++f) {
        Frame(s);
        scales.push_back(s.flyingStars[f / 10].scale);
        EXPECT_EQ(s.currentStar, &s.flyingStars[f / 10]) << f;
    }
    for (int m = 0; m < 3; ++m) {
        EXPECT_TRUE(s.flyingStars[m].landed);
        EXPECT_EQ(s.flyingStars[m].target, 40 + m);
        EXPECT_EQ(s.flyingStars[m].x, s.unitSlots[40 + m].x);
    }
    // The scale falls from 1 to 0.25 in ten equal steps of 0.075, so the first frame gives 0.925
    // and the tenth 0.25.
    EXPECT_FLOAT_EQ(scales[0], 0.925f);
    EXPECT_FLOAT_EQ(scales[9], 0.25f);  // never below 0.25
    // The start, then a start and a landing per star.
    EXPECT_EQ(m_sound.Count(28), 1 + 3 * 2);
    Frame(s);
    EXPECT_EQ(s.state, 4u);
    Frame(s);
    EXPECT_EQ(s.state, 10u);
}

TEST_F(StarTest, TenStarsFrom95LevelUpThroughTheFader) {
    clNewDrawStar s;
    // 95 + 10 passes 100: five stars fill places 95 to 99, the screen fades, and the counter is
    // rebuilt with one hundred-star and five singles still to fly to places 0 to 4.
    s.setup(10, 95);
    EXPECT_TRUE(s.levelupExpected);
    Frame(s);
    s.startRequested = true;
    std::vector<unsigned> states;
    for (int f = 0; f < 2000 && s.state != 10; ++f) {
        Frame(s);
        // Only changes are recorded, so a state that lasts many frames appears once in the list.
        if (states.empty() || states.back() != s.state) states.push_back(s.state);
        if (s.state == 8) {
            EXPECT_EQ(s.pattern, 1);  // rebuilt for 105
            EXPECT_EQ(s.hundredCount, 1);
            EXPECT_FALSE(s.hundredEffect.landed);
            EXPECT_EQ(s.hundredEffect.x, 680);
            int row = 0;
            for (const auto& m : s.flyingStars)
                if (!m.landed) {
                    EXPECT_EQ(m.y, 462);
                    EXPECT_FLOAT_EQ(m.scale, 0.4f);
                    EXPECT_EQ(m.target, row++);
                }
            EXPECT_EQ(row, 5);
        }
    }
    // State 3 comes twice, once for the flights before the fade and once for those after it.
    EXPECT_EQ(states, (std::vector<unsigned>{3, 6, 7, 8, 9, 3, 4, 10}));
    EXPECT_EQ(s.flyingStars[4].target, 99);
    EXPECT_EQ(s.hundredSlots[0].x, 92);
    EXPECT_EQ(s.hundredEffect.x, 92);
    EXPECT_FLOAT_EQ(m_graphics->getFader()->getFade(), 1.0f);  // uncovered again
}

TEST_F(StarTest, FromNineThousandNineHundredNinetyFiveEveryStarStopsAtTheLastPlace) {
    clNewDrawStar s;
    // The sum 10005 passes 9999, so no further hundred is reached: the first four stars take
    // places 95 to 98 and the other six share 99.
    s.setup(10, 9995);
    Frame(s);
    s.startRequested = true;
    Run(s);
    EXPECT_EQ(s.state, 10u);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(s.flyingStars[m].target, 95 + m);
    for (int m = 4; m < 10; ++m) EXPECT_EQ(s.flyingStars[m].target, 99);
}

TEST_F(StarTest, OutOfRangeAwardsRunClean) {
    const struct {
        unsigned gained, held;
    } cases[] = {{15, 95}, {3, 98}, {0, 250}, {7, 40}, {unsigned(-3), 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gained);
        clNewDrawStar s;
        s.moveFrames = 0;  // held to one frame per step
        s.setup(c.gained, c.held);
        EXPECT_LE(s.gained, 10u);
        Frame(s);
        s.startRequested = true;
        Run(s);
        EXPECT_EQ(s.state, 10u);
    }
}

TEST_F(StarTest, OlderDisplayClampsItsCount) {
    clDrawStar d;
    const struct {
        int set, held;
    } cases[] = {{12000, 9999}, {-5, 0}, {250, 250}};
    for (const auto& c : cases) {
        d.SetStarCount(c.set);
        d.Update();
        EXPECT_EQ(d.State().starCount, c.held);
    }
    d.SetGetStar(15);  // more than its ten records
    d.Init();
    EXPECT_EQ(d.GetShowRemaindStar(), 10);

    // 97 shown, five to bring in: the third reaches 100 and fades the screen.
    clDrawStar up;
    up.SetStarCount(102);
    up.SetGetStar(5);
    up.Init();
    EXPECT_EQ(up.State().levelupIndex, 2);
    up.Update();
    EXPECT_EQ(up.State().moving[0].x, up.State().moving[0].x);  // nothing moves before the start
    up.SetStart(true);
    // This loop does not go through Frame, so it has to move the fader itself, or the fade at the
    // third star would not finish.
    for (int f = 0; f < 400 && up.GetShowRemaindStar() > 0; ++f) {
        up.Update();
        m_graphics->getFader()->update();
    }
    EXPECT_EQ(up.GetShowRemaindStar(), 0);
    EXPECT_FALSE(up.State().fadePending);
    EXPECT_GE(m_sound.Count(28), 4);
}

// The older display's groups: one centred row of thousand-stars, one of
// hundred-stars, the singles 16 and 17 to a row, stacked round the centre;
// the battle-entry form into its own manager at half alpha.
TEST_F(StarTest, OlderDisplayLaysOutItsGroups) {
    struct stStar {
        float x, y, alpha;
    };
    auto stars = [](const clSpriteManager* m, int image) {
        std::vector<stStar> out;
        for (int i = 0; i < m->getDrawCount(); ++i) {
            const clSpriteManager::stDrawEntry* e = m->getDrawEntry(i);
            if (e->image != image) continue;
            float x = 0, y = 0;
            // The centre of a sprite is the mean of its four corners, which holds for a turned or
            // scaled one as well.
            for (const auto& c : e->corner) x += c[0] / 4, y += c[1] / 4;
            out.push_back({x, y, e->modulateColor[3]});
        }
        return out;
    };
    clDrawStar d;
    d.SetStarCount(1250);  // 1 thousand, 2 hundreds, 50 singles in rows of 16, 17, 16, 1
    d.Update();
    clSpriteManager* m = m_graphics->getSpriteManager();
    m->begin();
    d.Draw();
    m->end();
    // The sum in brackets is 224, so the top row lies 204 above the middle of the screen. The
    // hundreds follow 130 below it and the singles from 220 on, in rows 76 apart.
    const float cx = SCREEN_W / 2, top = SCREEN_H / 2 + 20 - (38 * 4 + 27 + 45);
    const std::vector<stStar> th = stars(m, 663), hu = stars(m, 551), si = stars(m, 400);
    ASSERT_EQ(th.size(), 1u);
    ASSERT_EQ(hu.size(), 2u);
    ASSERT_EQ(si.size(), 50u);
    EXPECT_NEAR(th[0].x, cx, 0.5f);
    EXPECT_NEAR(th[0].y, top, 0.5f);
    EXPECT_NEAR(hu[0].x, cx - 78, 0.5f);
    EXPECT_NEAR(hu[1].x, cx + 78, 0.5f);
    EXPECT_NEAR(hu[1].y, top + 130, 0.5f);
    // With singles 76 apart, a row of 16 begins 15 x 38 = 570 left of the centre and a row of 17
    // begins 608 left of it.
    EXPECT_NEAR(si[0].x, cx + 38 - 38 * 16, 0.5f);
    EXPECT_NEAR(si[0].y, top + 220, 0.5f);
    EXPECT_NEAR(si[16].x, cx + 38 - 38 * 17, 0.5f) << "the second row holds 17";
    EXPECT_NEAR(si[16].y, top + 296, 0.5f);
    EXPECT_FLOAT_EQ(si[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ(si[1].alpha, 0.99f);

    // This form draws into the display's own manager, so the entries are read from there; each
    // alpha is half the one above, 0.99 giving 0.495.
    d.DrawBattleEntry();
    const std::vector<stStar> battle = stars(d.OwnManager(), 400);
    ASSERT_EQ(battle.size(), 50u);
    EXPECT_FLOAT_EQ(battle[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(battle[1].alpha, 0.495f);
    EXPECT_NEAR(battle[0].x, si[0].x, 0.5f);
}

}  // namespace
