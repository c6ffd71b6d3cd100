// screenrun's after-race pages on the generated data: the real screens drawn
// under Xvfb, read back from the shots' sprite entries and pixels, with what
// each screen left in the game state and the one-shots it played.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "support/ScreenShots.h"

namespace {

using nsTest::ExpectWordsApart;
using nsTest::stShot;

class AfterRacePagesRunTest : public nsTest::clScreenRunTest {
protected:
    // The count of "oneshot ID N" in the run's output, 0 when absent.
    int Oneshots(int id) const {
        std::smatch m;
        const std::regex re("oneshot " + std::to_string(id) + " ([0-9]+)");
        return std::regex_search(m_out, m, re) ? std::stoi(m[1]) : 0;
    }
    // The number after `key` in the output, -1 when absent.
    int Value(const std::string& key) const {
        std::smatch m;
        const std::regex re(key + " (-?[0-9]+)");
        return std::regex_search(m_out, m, re) ? std::stoi(m[1]) : -1;
    }
    bool Any(const std::vector<stShot>& shots, int image) const {
        for (const stShot& s : shots)
            if (s.has(image)) return true;
        return false;
    }
};

// The moving background behind the after-race screens covers the screen to
// its left edge in every frame of its loop: no black band opens there.
TEST_F(AfterRacePagesRunTest, TheBackgroundKeepsTheLeftEdgeCovered) {
    std::vector<int> at;
    for (int f = 100; f < 165; f += 8) at.push_back(f);  // a whole 60-frame loop
    for (const char* page : {"nitroinfo", "continue"}) {
        SCOPED_TRACE(page);
        const auto s = Shots(page, 170, at);
        ASSERT_EQ(s.size(), at.size());
        for (size_t k = 0; k < s.size(); ++k)
            EXPECT_EQ(s[k].count(0, 200, 16, 600, 1,
                                 [](nsMkdata::stRGBA p) { return std::max(p.r, std::max(p.g, p.b)) < 30; }),
                      0)
                << "frame " << at[k];
    }
}

TEST_F(AfterRacePagesRunTest, StarRewardBannerOnlyForAStageCrossedInThisRace) {
    const int blank = 1;
    const struct {
        const char* name;
        int stars;
        int stageText;  // the stage's text picture, 0 for no banner
        int voice;
        int digits[2];  // the tens and units pictures of the threshold
    } cases[] = {
        {"50 crossed", 55, 1761, 224, {1926, 1916}},
        {"already in its stage", 70, 0, 0, {blank, blank}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The banner plays its 285 frames before the screen fades out.
        const auto s = Shots("starreward", c.stageText ? 600 : 440, {350, 430}, "",
                             {"--stars", std::to_string(c.stars)});
        EXPECT_GE(Value("ended"), 0) << m_out;
        EXPECT_GT(Oneshots(28), 0) << "a landing per star";
        for (const stShot& shot : s) ExpectWordsApart(shot, "star reward");
        if (c.stageText) {
            EXPECT_TRUE(Any(s, c.stageText));
            EXPECT_TRUE(Any(s, c.digits[0]));
            EXPECT_TRUE(Any(s, c.digits[1]));
            EXPECT_EQ(Oneshots(c.voice), 1);
        } else {
            for (int id : {1760, 1761, 1762, 1763}) EXPECT_FALSE(Any(s, id)) << id;
            for (int v = 223; v <= 230; ++v) EXPECT_EQ(Oneshots(v), 0) << v;
        }
    }
}

// The page's flow; its one picture check (a car in each slot) holds at the
// reduced size.
TEST_F(AfterRacePagesRunTest, DressUpNoInputTakesTheNewPartALeftMoveKeepsTheCurrentParts) {
    FlowSize();
    const struct {
        const char* name;
        const char* keys;
        bool newPart;
    } cases[] = {
        {"no input", "", true},
        {"one left move", "420 LEFT\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = Shots("dressup", 1000, {400}, c.keys);
        EXPECT_GE(Value("ended"), 0) << m_out;
        ExpectWordsApart(s[0], "dress-up");
        const int vinyl = Value("parts vinyl");
        if (c.newPart)
            EXPECT_GT(vinyl, 1) << m_out;
        else
            EXPECT_EQ(vinyl, 1) << m_out;
        EXPECT_EQ(Oneshots(206), 1);
        EXPECT_EQ(Oneshots(17), c.newPart ? 1 : 0);
        EXPECT_EQ(Oneshots(18), c.newPart ? 1 : 0);
        EXPECT_EQ(Oneshots(37), 6) << "ticks at 5..0";
        // The three cars of the carousel stand in their slots.
        const int columns[3][2] = {{100, 450}, {500, 860}, {910, 1260}};
        for (const auto& col : columns)
            EXPECT_GT(s[0].count(col[0], 150, col[1], 450, 1,
                                 [](nsMkdata::stRGBA p) { return p.r + p.g + p.b < 150; }),
                      500);
    }
}

TEST_F(AfterRacePagesRunTest, ConsentCountdownRefusesAnImmediateYesAllows) {
    const struct {
        const char* name;
        const char* keys;
        int use;
        int frames;
    } cases[] = {
        {"8 s of no input", "", 0, 570},
        {"yes at once", "40 DECIDE\n", 1, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWordsApart(Shots("consent", c.frames, {20}, c.keys)[0], "consent");
        EXPECT_GE(Value("ended"), 0) << m_out;
        EXPECT_EQ(Value("photouse"), c.use) << m_out;
        EXPECT_EQ(Value("nonuse"), c.use) << "the picture count";
    }
}

// The register-a-PIN question over the nitro information screen asks its
// question and shows the choice: the chosen side large with the arrow at it,
// the other small; a cursor move to no moves both.
TEST_F(AfterRacePagesRunTest, ThePinQuestionAsksAndTheArrowMarksTheChoice) {
    const auto s = Shots("nitroinfo", 200, {130, 190}, "140 RIGHT\n");
    ASSERT_EQ(s.size(), 2u);
    const int question = 1204, arrow = 1442;
    const struct {
        const char* name;
        int chosen, other;  // each side's picture, drawn large when chosen
    } sides[] = {{"yes", 953, 861}, {"no", 861, 953}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(sides[k].name);
        ExpectWordsApart(s[k], "PIN question");
        nsTest::ExpectImages(s[k], {question, sides[k].chosen, sides[k].other, arrow}, {}, "PIN question");
        const auto find = [&](int image) {
            for (const nsTest::stShotEntry& e : s[k].entries)
                if (e.image == image) return e;
            return nsTest::stShotEntry{};
        };
        const nsTest::stShotEntry chosen = find(sides[k].chosen), other = find(sides[k].other);
        EXPECT_GT((chosen.x1 - chosen.x0) * (chosen.y1 - chosen.y0),
                  (other.x1 - other.x0) * (other.y1 - other.y0))
            << "the chosen side drawn larger";
        const nsTest::stShotEntry a = find(arrow), side = find(sides[k].chosen);
        // Just left of the chosen side, at its height.
        EXPECT_LE(a.x1, side.x0 + 2);
        EXPECT_GT(a.x1, side.x0 - 60);
        EXPECT_GT((a.y0 + a.y1) / 2, side.y0);
        EXPECT_LT((a.y0 + a.y1) / 2, side.y1);
    }
}

TEST_F(AfterRacePagesRunTest, ContinueShowsTheCreditsStillNeeded) {
    // The continue digits 1408..1417 (the first set) of the tens and ones.
    const struct {
        const char* name;
        std::vector<std::string> options;
        int tens, ones;  // 0: that place shows no digit
    } cases[] = {
        {"cost 12, no credits", {"--cost", "12", "--coins", "0"}, 1409, 1410},
        {"free play", {"--cost", "2", "--free"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = Shots("continue", 130, {120}, "", c.options);
        ASSERT_EQ(s.size(), 1u) << m_out;
        ExpectWordsApart(s[0], "continue");
        int digits = 0;
        for (int id = 1408; id <= 1417; ++id) digits += s[0].has(id) ? 1 : 0;
        EXPECT_EQ(digits, (c.tens ? 1 : 0) + (c.ones && c.ones != c.tens ? 1 : 0)) << m_out;
        if (c.tens) {
            EXPECT_TRUE(s[0].has(c.tens));
        }
        if (c.ones) {
            EXPECT_TRUE(s[0].has(c.ones));
        }
    }
}

// The game over shows its words, then the closing picture alone, each
// inside the window; then the screen ends.
TEST_F(AfterRacePagesRunTest, TheGameOverShowsItsWordsThenTheClosingPicture) {
    const int words = 940, closing = 170;
    const auto s = Shots("gameover", 320, {70, 200});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_GE(Value("ended"), 0) << m_out;
    nsTest::ExpectImages(s[0], {words}, {closing}, "game over");
    nsTest::ExpectImages(s[1], {closing}, {words}, "closing picture");
    for (const stShot& shot : s) ExpectWordsApart(shot, "game over");
}

}  // namespace
