// The entry list in screenrun on the generated data: the eight entrants'
// cars drawn in 3D beside their icons at the list places, the photo slots
// and frames in the icons, and the shutter closed at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

struct stShot {
    int w = 0, h = 0;
    std::string rgb;
    std::map<int, int> images;  // sprite entries of the frame, by image
    nsMkdata::stRGBA at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]), static_cast<uint8_t>(rgb[i + 2]),
                255};
    }
};

class EntryListScreenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    std::vector<stShot> Shots(int frames, const std::vector<int>& at) {
        std::vector<std::string> args = {nsTest::BinDir() + "/tools/screenrun/screenrun", "entrylist", "--frames",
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
            EXPECT_EQ(s.rgb.size(), static_cast<size_t>(s.w) * s.h * 3) << f;
            std::istringstream in(nsTest::ReadFile(m_dir.file(name + ".entries")));
            int id;
            float x, y;
            while (in >> id >> x >> y) ++s.images[id];
            if (const char* keep = std::getenv("RG_KEEP_SHOTS"))
                nsTest::WriteFile(std::string(keep) + "/entrylist" + name, bytes);
            out.push_back(s);
        }
        return out;
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
};

// Pixels in the box that are not black.
int Coloured(const stShot& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, s.h); y += 2)
        for (int x = std::max(x0, 0); x < std::min(x1, s.w); x += 2) {
            const nsMkdata::stRGBA p = s.at(x, y);
            n += std::max(p.r, std::max(p.g, p.b)) > 30;
        }
    return n;
}

TEST_F(EntryListScreenRunTest, CarsAtTheirListPlacesThenTheShutterCloses) {
    const auto s = Shots(380, {150, 370});
    ASSERT_EQ(s.size(), 2u);
    // Each car sits right of its icon (list offset 100, 50 from the car spot),
    // and the shutter later covers every place in one shade.
    int carsSeen = 0, shut = 0;
    const nsMkdata::stRGBA shutter = s[1].at(640, 400);
    EXPECT_GT(std::max(shutter.r, std::max(shutter.g, shutter.b)), 60);
    for (int i = 0; i < 8; ++i) {
        const int x = (i % 2 ? 680 : 40) + 300, y = 130 + 150 * (i / 2) + 70;
        carsSeen += Coloured(s[0], x - 60, y - 40, x + 60, y + 40) > 200;
        const nsMkdata::stRGBA p = s[1].at(x, y);
        shut += std::abs(p.r - shutter.r) + std::abs(p.g - shutter.g) + std::abs(p.b - shutter.b) < 12;
    }
    EXPECT_EQ(carsSeen, 8);
    EXPECT_EQ(shut, 8);
}

}  // namespace
