// screenrun's pages of the selection, PIN, profile, dress-up and racer-list
// widgets on the generated data: shots at fixed frames and the sprite
// entries of those frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScreenShots.h"

namespace {

class WidgetPagesRunTest : public nsTest::clScreenRunTest {};

using nsTest::ExpectImages;
using nsTest::ExpectWordsApart;

TEST_F(WidgetPagesRunTest, PinPageTypesDeletesRefusesAndAccepts) {
    const auto s = Shots("pin", 860, {180, 220, 590, 620, 850});
    ASSERT_EQ(s.size(), 5u);
    ExpectImages(s[0], {778, 779, 780, 781, 367, 1219}, {782}, "four digits, the input prompt");
    ExpectImages(s[1], {778, 779, 780}, {781}, "one deleted");
    ExpectImages(s[2], {778, 789}, {638}, "twelve digits: no underbar");
    ExpectImages(s[3], {535, 1220, 638}, {778, 779}, "a thirteenth digit: cleared, its message");
    ExpectImages(s[4], {362, 1221}, {}, "accepted");
    // The asterisks at the window's pitch and the underbar beside, never over one another.
    for (const auto& shot : s) ExpectWordsApart(shot, "pin");
}

TEST_F(WidgetPagesRunTest, TimeCountManualScrollAndStars) {
    FlowSize();  // their sprite entries only
    const auto t = Shots("timecount", 460, {30, 450});
    ExpectImages(t[0], {113, 114, 470, 471}, {}, "12 seconds");
    ExpectImages(t[1], {112, 117, 469, 474}, {113, 114}, "5 seconds in the last-six parts");
    const auto m = Shots("manual", 420, {50, 400});
    ExpectImages(m[0], {80}, {}, "guide appearing");
    ExpectImages(m[1], {}, {80}, "guide gone after the exit");
    const auto p = Shots("pinscroll", 210, {30, 200});
    // The banner's intro (enlarged, its second text far right) and its settled row.
    for (const auto& shot : p) {
        ExpectImages(shot, {443, 591, 506, 700, 704}, {}, "banner");
        ExpectWordsApart(shot, "banner");
    }
    for (const auto& shot : t) ExpectWordsApart(shot, "time count");
    for (const auto& shot : m) ExpectWordsApart(shot, "manual");
    const auto n = Shots("starnumber", 60, {30});
    EXPECT_EQ(n[0].has(515) ? n[0].images.at(515) : 0,
              45);  // the list; the number draws through its own manager
    // The list's stars stand 20 apart: a picture of a star, not a word.
    ExpectWordsApart(n[0], "star list");
}

TEST_F(WidgetPagesRunTest, ProfileAndDressUp) {
    const auto p = Shots("profile", 160, {150});
    // The preview card: ten photos with their month names, the count 12 in white.
    ExpectImages(p[0], {2331, 2340, 1233, 1241, 1244, 1096, 1097}, {1095, 81, 90}, "preview card");
    ExpectWordsApart(p[0], "preview card: each photo's date and the count apart");
    const auto d = Shots("dressupwidgets", 400, {100, 390});
    ExpectImages(d[0], {1639, 1902, 854, 1308, 1786, 1178, 1428, 755}, {1788, 1326},
                 "aero title over three labels");
    ExpectImages(d[1], {1639}, {}, "decided");
    for (const auto& shot : d) ExpectWordsApart(shot, "dress-up widgets");
}

// The racer panels at the title's eight places, as the entry list places
// them: each star count (one to four digits, centred where the list puts
// it) and each badge inside its own panel's window, no word over another,
// in the title's intro and at the end of the panels' loop, where they have
// drifted furthest from the title's places.
TEST_F(WidgetPagesRunTest, RacerListCountsAndBadgesInsideTheirPanels) {
    const auto r = Shots("racerlist", 60, {20, 58});
    const auto inside = [](const nsTest::stShotEntry& e, const nsTest::stShotEntry& w) {
        return e.x0 >= w.x0 && e.x1 <= w.x1 && e.y0 >= w.y0 && e.y1 <= w.y1;
    };
    for (const auto& shot : r) {
        ExpectWordsApart(shot, "racer list");
        std::vector<nsTest::stShotEntry> windows, marks;
        for (const auto& e : shot.entries) {
            if (e.image == 1206) windows.push_back(e);
            if (e.image == 353 || (e.image >= 343 && e.image <= 352) || e.image == 615 || e.image == 1074 ||
                e.image == 1205)
                marks.push_back(e);
        }
        ASSERT_EQ(windows.size(), 8u);
        // 8 badges, 8 icons and the digits of 7, 307, ..., 2107
        EXPECT_EQ(marks.size(), 8u + 8u + 1u + 3u * 3u + 4u * 4u);
        for (const auto& m : marks) {
            int homes = 0;
            for (const auto& w : windows) homes += inside(m, w);
            EXPECT_EQ(homes, 1) << m.image << " at (" << m.x0 << ", " << m.y0 << ")";
        }
    }
}

}  // namespace
