// screenrun's pages of the car and frame strips, the common background, the
// menu blur and the model scene on the generated data: sprite entries and
// pixels of shots at fixed frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

struct stShot {
    int w = 0, h = 0;
    std::string rgb;
    std::map<int, int> images;  // sprite entries of the frame, by image
    // Pixel (x, y), y from the top.
    nsMkdata::stRGBA at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]), static_cast<uint8_t>(rgb[i + 2]),
                255};
    }
};

bool Near(nsMkdata::stRGBA a, nsMkdata::stRGBA b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class MenuScenePagesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    std::vector<stShot> Shots(const std::string& page, int frames, const std::vector<int>& at) {
        std::vector<std::string> args = {nsTest::BinDir() + "/tools/screenrun/screenrun", page, "--frames",
                                         std::to_string(frames)};
        for (int f : at) args.push_back("--shot"), args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".ppm");
        const nsTest::stRunResult r = nsTest::Run(args, m_dir.path());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        std::vector<stShot> out;
        for (int f : at) {
            stShot s;
            const std::string name = "s" + std::to_string(f) + ".ppm";
            const std::string bytes = nsTest::ReadFile(m_dir.file(name));
            int maxval = 0, used = 0;
            if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &s.w, &s.h, &maxval, &used) == 3)
                s.rgb = bytes.substr(static_cast<size_t>(used) + 1);
            EXPECT_EQ(s.rgb.size(), static_cast<size_t>(s.w) * s.h * 3) << page << " " << f;
            std::istringstream in(nsTest::ReadFile(m_dir.file(name + ".entries")));
            int id;
            float x, y;
            while (in >> id >> x >> y) ++s.images[id];
            out.push_back(s);
        }
        return out;
    }
    void Fsaa(int samples) {
        std::string config = nsTest::ReadFile(m_dir.file("data/csv/config.csv"));
        const size_t at = config.find("\nFSAA,0,");
        ASSERT_NE(at, std::string::npos);
        config.replace(at, 8, "\nFSAA," + std::to_string(samples) + ",");
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/csv/config.csv", config, error)) << error;
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
};

void Expect(const stShot& shot, const std::vector<int>& shown, const std::vector<int>& absent,
            const std::string& what) {
    for (int id : shown) EXPECT_GT(shot.images.count(id), 0u) << what << ": " << id << " missing";
    for (int id : absent) EXPECT_EQ(shot.images.count(id), 0u) << what << ": " << id << " shown";
}

TEST_F(MenuScenePagesRunTest, CarAndFrameStrips) {
    const auto c = Shots("carstrip", 440, {60, 200, 430});
    ASSERT_EQ(c.size(), 3u);
    // Slot 0 grown, small icons of the others, slot 4 in its tuned form; the first logo.
    Expect(c[0], {1153, 1669, 1302, 1811, 1812, 1048, 1303, 2212, 918}, {1156, 1155}, "strip at rest");
    Expect(c[1], {1808, 1050, 1670}, {}, "slot 3 selected, its logo arriving");
    Expect(c[2], {1299, 1050}, {1670}, "decided on slot 2");
    const auto f = Shots("framestrip", 420, {60, 300});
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
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(s[i].at(200, 650), nsMkdata::SpriteColor(want[i].image))) << want[i].what;
}

TEST_F(MenuScenePagesRunTest, BlurSoftensTheBackgroundsEdges) {
    const auto s = Shots("blur", 200, {30, 190});
    // The sharpest step across six pixels along the bar code of the effect
    // picture (x 480-864, bars from y 200).
    constexpr int y = 215;
    int edge = 0, jump = 0;
    auto step = [](const stShot& p, int x) { return std::abs(p.at(x + 3, y).g - p.at(x - 3, y).g); };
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
