// screenrun's PIN screens on the generated data: the real entry fiber with a
// stored player, keys from a script, the sprite entries and pixels of shots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

class PinScreenPagesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // Runs the page with the key script and a shot at each frame; the images
    // entered in each shot's frame, with their counts.
    std::vector<std::map<int, int>> Shots(const std::vector<std::string>& extra, const std::string& keys,
                                          const std::vector<int>& at) {
        std::ofstream(m_dir.file("keys.txt")) << keys;
        std::vector<std::string> args = {nsTest::BinDir() + "/tools/screenrun/screenrun", "--keys",
                                         m_dir.file("keys.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        for (int f : at)
            args.push_back("--shot"), args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".ppm");
        const nsTest::stRunResult r = nsTest::Run(args, m_dir.path());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        m_out = r.out + r.err;
        std::vector<std::map<int, int>> out;
        for (int f : at) {
            std::map<int, int> ids;
            std::istringstream in(nsTest::ReadFile(m_dir.file("s" + std::to_string(f) + ".ppm.entries")));
            int id;
            float x, y;
            while (in >> id >> x >> y) ++ids[id];
            out.push_back(ids);
        }
        return out;
    }
    // Lit pixels of a shot's rectangle (top-left origin).
    int LitPixels(int frame, int x0, int y0, int x1, int y1) {
        const std::string ppm = nsTest::ReadFile(m_dir.file("s" + std::to_string(frame) + ".ppm"));
        std::istringstream in(ppm);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        const size_t start = size_t(in.tellg()) + 1;
        int lit = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x) {
                const size_t i = start + (size_t(y) * w + x) * 3;
                if (i + 2 < ppm.size() && int(uint8_t(ppm[i])) + uint8_t(ppm[i + 1]) + uint8_t(ppm[i + 2]) > 30) ++lit;
            }
        return lit;
    }
    static void Expect(const std::map<int, int>& shot, const std::vector<int>& shown, const std::vector<int>& absent,
                       const std::string& what) {
        for (int id : shown) EXPECT_GT(shot.count(id), 0u) << what << ": " << id << " missing";
        for (int id : absent) EXPECT_EQ(shot.count(id), 0u) << what << ": " << id << " shown";
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
    std::string m_out;
};

TEST_F(PinScreenPagesRunTest, EntryTypesAStoredPinAndAcceptsIt) {
    const auto s = Shots({"pinentry", "--frames", "400", "--pin", "1234"},
                         "60 1\n80 2\n100 3\n120 4\n140 ENTER\n", {70, 130, 200});
    ASSERT_EQ(s.size(), 3u);
    Expect(s[0], {778, 367, 1219}, {779}, "one asterisk and the entry prompt");
    Expect(s[1], {778, 779, 780, 781}, {782}, "four digits");
    Expect(s[2], {362, 1221}, {}, "accepted");
    // The ten-key pad, drawn into its model scene and laid over the screen.
    EXPECT_GT(LitPixels(130, 1000, 420, 1150, 580), 200);
    // No PIN is printed.
    EXPECT_EQ(m_out.find("1234"), std::string::npos) << m_out;
}

TEST_F(PinScreenPagesRunTest, EntryRefusesAnUnknownPin) {
    const auto s = Shots({"pinentry", "--frames", "240", "--pin", "1234"}, "60 9\n70 9\n80 9\n90 9\n100 ENTER\n",
                         {110});
    Expect(s[0], {532, 1220}, {778}, "not registered, digits cleared");
}

}  // namespace
