// The select menu and the rule pages in screenrun on the generated data:
// sprite entries and pixels of a few key frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mkdata/SpriteResource.h"
#include "support/ScreenShots.h"

namespace {

using nsTest::ExpectWordsApart;
using nsTest::Near;
using nsTest::stShot;

class SelectScreenRunTest : public nsTest::clScreenRunTest {};

// Lit pixels, every second one in each direction.
int Lit(const stShot& s, int x0, int y0, int x1, int y1) {
    return s.count(x0, y0, x1, y1, 2, [](nsMkdata::stRGBA p) { return std::max(p.r, std::max(p.g, p.b)) > 40; });
}

TEST_F(SelectScreenRunTest, CarRowOfTheSelectMenu) {
    FlowSize();  // its entries, and the row lit over a wide box
    const auto s = Shots("select", 160, {150});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GT(Lit(s[0], 90, 280, 1240, 410), 2000) << "the car row with its eight icons";
    ExpectWordsApart(s[0], "car row");
}

// The plate under the car strip names the highlighted car, the only plate
// drawn, and after a turn the next car's; each plate picture is written as
// wide as the plate shows it, so a long name stays on one readable line.
TEST_F(SelectScreenRunTest, TheNamePlateIsTheHighlightedCars) {
    FlowSize();  // its sprite entries only
    const auto s = Shots("select", 225, {140, 220}, "150 right\n");
    ASSERT_EQ(s.size(), 2u);
    const int plates[8] = {918, 1396, 1050, 1670, 919, 843, 1051, 2003};
    const int shown[2] = {918, 1396};  // the strip's first two cars: RX-7, then RX-7 FC3S
    for (size_t k = 0; k < 2; ++k) {
        // The PIN banner's fly-in (frame 140) and the settled banner over the car row and the plate.
        ExpectWordsApart(s[k], "car choice " + std::to_string(k));
        for (int plate : plates)
            EXPECT_EQ(s[k].entriesIn(plate, 300, 300, 900, 500), plate == shown[k] ? 1 : 0)
                << "shot " << k << ", plate " << plate;
    }
    const std::string dds =
        nsTest::ReadFile(m_dir.file("data/sprite/jp/resource/sel_car_name_mazda_rx7_fc.dds"));
    ASSERT_GE(dds.size(), 20u);
    auto le32 = [&dds](size_t at) {
        return uint32_t(uint8_t(dds[at])) | uint32_t(uint8_t(dds[at + 1])) << 8 |
               uint32_t(uint8_t(dds[at + 2])) << 16 | uint32_t(uint8_t(dds[at + 3])) << 24;
    };
    EXPECT_GE(le32(16), 4 * le32(12)) << "the plate picture's width against its height";
}

// Green pixels (the PIN entry's prompt and asterisk boxes), sampled as Lit.
int Green(const stShot& s, int x0, int y0, int x1, int y1) {
    return s.count(x0, y0, x1, y1, 2, [](nsMkdata::stRGBA p) { return p.g > p.r + 20 && p.g > p.b + 10; });
}

TEST_F(SelectScreenRunTest, TenKeyDuringTheCarChoiceOpensThePinEntry) {
    // 7 pressed while the car row shows: the PIN entry comes up over the
    // blurred stage with its prompt panel and that digit typed (one asterisk
    // box): a check of the flow, its pixels coarse, drawn small.
    FlowSize();
    const auto s = Shots("select", 260, {70, 250}, "90 7\n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_LT(Green(s[0], 850, 170, 930, 240), 100) << "no prompt before the key";
    EXPECT_GT(Green(s[1], 850, 170, 930, 240), 600) << "the entry prompt";
    EXPECT_GT(Green(s[1], 432, 342, 492, 402), 400) << "one asterisk";
    EXPECT_LT(Green(s[1], 492, 342, 552, 378), 100) << "only the one digit";
    for (const auto& shot : s) ExpectWordsApart(shot, "PIN banner, then the PIN entry");
}

// The mean colour of a rectangle (top-left origin, every second pixel).
nsMkdata::stRGBA Mean(const stShot& s, int x0, int y0, int x1, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const nsMkdata::stRGBA p = s.at(x, y);
            r += p.r, g += p.g, b += p.b, ++n;
        }
    return {uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 255};
}

// Below the car row only the 3D stage draws: the front car with its dark
// tyres on the lit turntable, and the floor's grey at the bottom left. Then
// the accelerator decides the car, the colour stage starts, and right moves
// the colour: the front car takes it while the choice runs, and shows again
// mirrored under the floor. The colour is decided, the car drives off and the
// course screen comes up on London; right moves it to Chicago. (The colour
// choice reads the keys from about frame 235; the screens' waits for their
// voices take no frames here, see the select pages.) Frame-stamped keys hold
// on a loaded machine: the stage builds each car in its draw on the main
// thread, and the loader thread only reads the colour textures ahead, which a
// colour change not yet read takes from the disk in the same frame.
TEST_F(SelectScreenRunTest, FrontCarOnTheTurntableThenTheCourseScreen) {
    const auto s = Shots("select", 580, {150, 220, 320, 470, 570},
                         "160 accel\n250 right\n290 accel\n490 right\n");
    ASSERT_EQ(s.size(), 5u);
    // The colour chips in their own row under the car names, the course
    // screen's card, map, name and chips apart from the PIN banner.
    for (size_t k = 0; k < s.size(); ++k) ExpectWordsApart(s[k], "shot " + std::to_string(k));
    int lit = 0, tyres = 0, samples = 0;
    for (int y = 430; y < 690; y += 2)
        for (int x = 200; x < 1000; x += 2) {
            const nsMkdata::stRGBA p = s[0].at(x, y);
            const int m = std::max(p.r, std::max(p.g, p.b));
            lit += m > 40;
            tyres += m > 10 && m < 70;
            ++samples;
        }
    EXPECT_GT(lit, samples * 3 / 4) << "the car and the turntable in front of the camera";
    EXPECT_GT(tyres, 1000) << "the front car's tyres";
    int floor = 0, corner = 0;
    for (int y = 600; y < 690; y += 2)
        for (int x = 20; x < 200; x += 2) {
            const nsMkdata::stRGBA p = s[0].at(x, y);
            const int hi = std::max(p.r, std::max(p.g, p.b)), lo = std::min(p.r, std::min(p.g, p.b));
            floor += hi > 90 && p.b >= p.r && hi - lo < 40;
            ++corner;
        }
    EXPECT_GT(floor, corner * 9 / 10) << "the stage's floor";

    // The side of the front car's body, below the car row and left of the panel.
    auto body = [&s](size_t k) { return Mean(s[k], 420, 440, 560, 500); };
    auto brightness = [](nsMkdata::stRGBA c) { return int(c.r) + c.g + c.b; };
    EXPECT_TRUE(Near(body(1), body(0), 12)) << "deciding the car keeps its colour";
    EXPECT_GT(std::abs(brightness(body(2)) - brightness(body(1))), 120) << "the chosen colour on the car";

    // The floor's plain grey right of the car, and below the car's rear the
    // mirrored wheel breaking it up, darker rim and lighter hub.
    const int grey = Mean(s[2], 1100, 700, 1350, 768).r;
    auto off = [&s, grey](int x0, int x1, int sign) {
        return s[2].count(x0, 700, x1, 768, 2, [grey, sign](nsMkdata::stRGBA p) {
            return sign * (std::max(p.r, std::max(p.g, p.b)) - grey) > 5;
        });
    };
    EXPECT_EQ(off(1100, 1350, 1) + off(1100, 1350, -1), 0) << "the plain floor";
    // At the display's 58 degree field of view the front wheel's mirror image
    // lies below the middle of the screen.
    EXPECT_GT(off(550, 900, -1), 100) << "the mirrored rim";
    EXPECT_GT(off(550, 900, 1), 100) << "the mirrored hub";

    // The course screen: London's map (at the right), silhouette (the card
    // behind the name plate) and Chicago's small chip, then after right
    // Chicago's map and silhouette, its chip grown and London's small again.
    // A city's map is its outline on a dark shade of its picture's colour
    // (40 to 60 % of it), so the map's ground tells it.
    const auto shadeOf = [](nsMkdata::stRGBA p, nsMkdata::stRGBA c) {
        const float k = float(p.r + p.g + p.b) / float(c.r + c.g + c.b);
        return k > 0.35f && k < 0.65f && Near(p, {uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), 255}, 6);
    };
    const struct {
        size_t shot;
        int x, y, image;
        bool map;
    } course[] = {
        {3, 1180, 430, 920, true},  {3, 100, 480, 1597, false}, {3, 530, 590, 1158, false},
        {4, 1180, 430, 1057, true}, {4, 100, 480, 1673, false}, {4, 530, 590, 1157, false},
        {4, 290, 590, 1056, false},
    };
    for (const auto& c : course) {
        const nsMkdata::stRGBA p = s[c.shot].at(c.x, c.y), want = nsMkdata::SpriteColor(c.image);
        EXPECT_TRUE(c.map ? shadeOf(p, want) : Near(p, want)) << "shot " << c.shot << ": " << c.image;
    }
}

TEST_F(SelectScreenRunTest, RulePagesOfAGuest) {
    const auto s = Shots("rules", 500, {200, 420});
    ASSERT_EQ(s.size(), 2u);
    for (const auto& shot : s) nsTest::ExpectWordsApart(shot, "rules");
    EXPECT_TRUE(Near(s[0].at(572, 160), nsMkdata::SpriteColor(382))) << "the general page";
    EXPECT_TRUE(Near(s[1].at(943, 240), nsMkdata::SpriteColor(383))) << "the guest page after it";
}

TEST_F(SelectScreenRunTest, RulePagesOfAPinPlayer) {
    const auto s = Shots("rules", 500, {420}, "", {"--pin", "1234"});
    ASSERT_EQ(s.size(), 1u);
    nsTest::ExpectImages(s[0], {381, 797, 382, 798}, {383, 799}, "the PIN player's page");
    nsTest::ExpectWordsApart(s[0], "PIN player's rules");
}

}  // namespace
