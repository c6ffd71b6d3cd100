// screenrun's pages of the selection, PIN, profile, dress-up and racer-list
// widgets on the generated data: shots at fixed frames and the sprite
// entries of those frames.
#include <gtest/gtest.h>

#include <string>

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

TEST_F(WidgetPagesRunTest, ProfileDressUpAndRacerList) {
    const auto p = Shots("profile", 160, {150});
    // The preview card: ten photos with their month names, the count 12 in white.
    ExpectImages(p[0], {2331, 2340, 1233, 1241, 1244, 1096, 1097}, {1095, 81, 90}, "preview card");
    ExpectWordsApart(p[0], "preview card: each photo's date and the count apart");
    const auto d = Shots("dressupwidgets", 400, {100, 390});
    ExpectImages(d[0], {1639, 1902, 854, 1308, 1786, 1178, 1428, 755}, {1788, 1326},
                 "aero title over three labels");
    ExpectImages(d[1], {1639}, {}, "decided");
    for (const auto& shot : d) ExpectWordsApart(shot, "dress-up widgets");
    const auto r = Shots("racerlist", 60, {40});
    // Every racer widget draws through its own sprite list; the shot holds them too.
    EXPECT_FALSE(r[0].images.empty());
}

}  // namespace
