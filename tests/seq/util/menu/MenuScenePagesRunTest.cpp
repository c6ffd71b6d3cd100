// screenrun's pages of the car and frame strips, the common background, the
// menu blur and the model scene on the generated data: sprite entries and
// pixels of shots at fixed frames.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>

#include "mkdata/SpriteResource.h"
#include "support/ScreenShots.h"

namespace {

using nsTest::ExpectImages;
using nsTest::ExpectWordsApart;
using nsTest::Near;
using nsTest::stShot;

class MenuScenePagesRunTest : public nsTest::clScreenRunTest {
protected:
    void Fsaa(int samples) {
        std::string config = nsTest::ReadFile(m_dir.file("data/csv/config.csv"));
        const size_t at = config.find("\nFSAA,0,");
        ASSERT_NE(at, std::string::npos);
        config.replace(at, 8, "\nFSAA," + std::to_string(samples) + ",");
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/csv/config.csv", config, error)) << error;
    }
};

TEST_F(MenuScenePagesRunTest, CarAndFrameStrips) {
    const auto c = Shots("carstrip", 440, {60, 200, 430});
    ASSERT_EQ(c.size(), 3u);
    // Slot 0 grown, small icons of the others, slot 4 in its tuned form; the first logo.
    ExpectImages(c[0], {1153, 1669, 1302, 1811, 1812, 1048, 1303, 2212, 918}, {1156, 1155}, "strip at rest");
    ExpectImages(c[1], {1808, 1670}, {1050}, "slot 3 selected, only its logo once the change has played");
    ExpectImages(c[2], {1299, 1050}, {1670}, "decided on slot 2");
    for (const auto& shot : c) ExpectWordsApart(shot, "car strip");
    const auto f = Shots("framestrip", 420, {60, 300});
    for (const auto& shot : f) ExpectWordsApart(shot, "frame strip");
    int frames = 0;
    for (const auto& e : f[0].images)
        if (e.first != 1) frames += e.second;
    EXPECT_EQ(frames, 10) << "ten frame pictures";
    EXPECT_EQ(f[0].images, f[1].images) << "the same ten after the wrap";
}

TEST_F(MenuScenePagesRunTest, BackgroundColourFollowsTheStars) {
    const auto s = Shots("background", 560, {30, 150, 540});
    const struct {
        int image;
        const char* what;
    } want[] = {{204, "plain"}, {713, "colour set 1"}, {719, "top"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(s[i].at(200, 650), nsMkdata::SpriteColor(want[i].image))) << want[i].what;
        ExpectWordsApart(s[i], want[i].what);
    }
}

TEST_F(MenuScenePagesRunTest, BlurSoftensTheBackgroundsEdges) {
    const auto s = Shots("blur", 200, {30, 190});
    // The sharpest step across six pixels, in any channel, along the middle
    // row of the effect picture (x 480-864, y 200-584): its rings' dark
    // edges against the light rings and the background.
    constexpr int y = 392;
    int edge = 0, jump = 0;
    auto step = [](const stShot& p, int x) {
        const nsMkdata::stRGBA a = p.at(x + 3, y), b = p.at(x - 3, y);
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    for (int x = 490; x < 860; ++x)
        if (step(s[0], x) > jump) jump = step(s[0], x), edge = x;
    ASSERT_GT(jump, 150) << "a sharp edge in the unblurred frame";
    EXPECT_LT(step(s[1], edge), jump / 2);
    EXPECT_TRUE(Near(s[0].at(700, 700), s[1].at(700, 700), 12)) << "flat areas keep their colour";
}

TEST_F(MenuScenePagesRunTest, PinPadOverThePictureWithAndWithoutMultisampling) {
    const auto alone = Shots("pinmodel", 40, {30});
    EXPECT_TRUE(Near(alone[0].at(20, 740), {0, 0, 0, 255}, 0)) << "nothing around the pad";
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        Fsaa(samples);
        const auto s = Shots("modelscene", 40, {30});
        ExpectWordsApart(s[0], "model scene");
        const nsMkdata::stRGBA bg = nsMkdata::SpriteColor(204);
        EXPECT_TRUE(Near(s[0].at(200, 700), bg)) << "the picture around the pad";
        EXPECT_TRUE(Near(s[0].at(1300, 400), bg));
        int pad = 0;
        for (int y = 250; y < 520; y += 4)
            for (int x = 480; x < 880; x += 4) pad += !Near(s[0].at(x, y), bg);
        EXPECT_GT(pad, 500) << "the pad over the middle";
    }
}

}  // namespace
