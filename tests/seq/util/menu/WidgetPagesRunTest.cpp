// screenrun's pages of the selection, PIN, profile, dress-up and racer-list
// widgets on the generated data: shots at fixed frames and the sprite
// entries of those frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

class WidgetPagesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // Runs the page with a shot at each frame; returns the images entered in
    // each shot's frame, with their counts.
    std::vector<std::map<int, int>> Shots(const std::string& page, int frames, const std::vector<int>& at) {
        std::vector<std::string> args = {nsTest::BinDir() + "/tools/screenrun/screenrun", page, "--frames",
                                         std::to_string(frames)};
        for (int f : at)
            args.push_back("--shot"), args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".ppm");
        const nsTest::stRunResult r = nsTest::Run(args, m_dir.path());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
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
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
};

void Expect(const std::map<int, int>& shot, const std::vector<int>& shown, const std::vector<int>& absent,
            const std::string& what) {
    for (int id : shown) EXPECT_GT(shot.count(id), 0u) << what << ": " << id << " missing";
    for (int id : absent) EXPECT_EQ(shot.count(id), 0u) << what << ": " << id << " shown";
}

TEST_F(WidgetPagesRunTest, PinPageTypesDeletesRefusesAndAccepts) {
    const auto s = Shots("pin", 860, {180, 220, 590, 620, 850});
    ASSERT_EQ(s.size(), 5u);
    Expect(s[0], {778, 779, 780, 781, 367, 1219}, {782}, "four digits, the input prompt");
    Expect(s[1], {778, 779, 780}, {781}, "one deleted");
    Expect(s[2], {778, 789}, {638}, "twelve digits: no underbar");
    Expect(s[3], {535, 1220, 638}, {778, 779}, "a thirteenth digit: cleared, its message");
    Expect(s[4], {362, 1221}, {}, "accepted");
}

TEST_F(WidgetPagesRunTest, TimeCountManualScrollAndStars) {
    const auto t = Shots("timecount", 460, {30, 450});
    Expect(t[0], {113, 114, 470, 471}, {}, "12 seconds");
    Expect(t[1], {112, 117, 469, 474}, {113, 114}, "5 seconds in the last-six parts");
    const auto m = Shots("manual", 420, {50, 400});
    Expect(m[0], {80}, {}, "guide appearing");
    Expect(m[1], {}, {80}, "guide gone after the exit");
    const auto p = Shots("pinscroll", 210, {30, 200});
    for (const auto& shot : p) Expect(shot, {443, 591, 506, 700, 704}, {}, "banner");
    const auto n = Shots("starnumber", 60, {30});
    EXPECT_EQ(n[0].count(515) ? n[0].at(515) : 0, 45);  // the list; the number draws through its own manager
}

TEST_F(WidgetPagesRunTest, ProfileDressUpAndRacerList) {
    const auto p = Shots("profile", 160, {150});
    // The preview card: ten photos with their month names, the count 12 in white.
    Expect(p[0], {2331, 2340, 1233, 1241, 1244, 1096, 1097}, {1095, 81, 90}, "preview card");
    const auto d = Shots("dressup", 400, {100, 390});
    Expect(d[0], {1639, 1902, 854, 1308, 1786, 1178, 1428, 755}, {1788, 1326},
           "aero title over three labels");
    Expect(d[1], {1639}, {}, "decided");
    const auto r = Shots("racerlist", 60, {40});
    EXPECT_TRUE(r[0].empty());  // every racer widget draws through its own manager
}

}  // namespace
