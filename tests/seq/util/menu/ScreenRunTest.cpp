#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

struct stPicture {
    int w = 0, h = 0;
    std::string rgb;
    bool ok() const { return w > 0 && rgb.size() == static_cast<size_t>(w) * h * 3; }
    // Pixels in a rectangle (y from the top) that are not black.
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                if (rgb[i] || rgb[i + 1] || rgb[i + 2]) ++n;
            }
        return n;
    }
};

stPicture ReadPpm(const std::string& path) {
    stPicture p;
    const std::string bytes = nsTest::ReadFile(path);
    int maxval = 0, used = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.w, &p.h, &maxval, &used) != 3 || maxval != 255) return p;
    p.rgb = bytes.substr(static_cast<size_t>(used) + 1);
    return p;
}

class ScreenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    nsTest::stRunResult Screen(std::vector<std::string> args) {
        args.insert(args.begin(), nsTest::BinDir() + "/tools/screenrun/screenrun");
        return nsTest::Run(args, m_dir.path());
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
};

std::set<int> Images(const std::string& path) {
    std::set<int> ids;
    std::istringstream in(nsTest::ReadFile(path));
    int id;
    float x, y;
    while (in >> id >> x >> y) ids.insert(id);
    return ids;
}

// The credit page's script through the program: "0/3" and the price 3, then
// "1/3" with "2 more", then "05/12" with "7 more", then free play.
TEST_F(ScreenRunTest, CreditPageScript) {
    const nsTest::stRunResult r = Screen({"credit", "--frames", "480", "--shot", "30:a.ppm", "--shot", "90:b.ppm",
                                          "--shot", "430:c.ppm", "--shot", "470:d.ppm"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* shot : {"a.ppm", "d.ppm"}) {
        const stPicture p = ReadPpm(m_dir.file(shot));
        EXPECT_TRUE(p.ok()) << shot;
        EXPECT_EQ(p.w, 1360) << shot;
    }
    const struct {
        const char* file;
        std::set<int> shown, absent;
    } cases[] = {
        {"a.ppm.entries", {722, 725, 927}, {1162, 1065}},
        {"b.ppm.entries", {723, 725, 1162}, {1065}},
        {"c.ppm.entries", {722, 727, 723, 724, 1167}, {1065}},
        {"d.ppm.entries", {1065}, {1167}},
    };
    for (const auto& c : cases) {
        const std::set<int> ids = Images(m_dir.file(c.file));
        for (int id : c.shown) EXPECT_EQ(ids.count(id), 1u) << c.file << ": " << id;
        for (int id : c.absent) EXPECT_EQ(ids.count(id), 0u) << c.file << ": " << id;
    }
}

TEST(ScreenRunArgs, UnknownPageIsRefused) {
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/screenrun/screenrun", "nosuchpage"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("credit"), std::string::npos) << "the usage lists the pages";
}

}  // namespace
