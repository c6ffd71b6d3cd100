// screenrun hud through the program: the HUD of a headless race on the
// generated data, read from its screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScreenShots.h"

namespace {

class HudPageTest : public nsTest::clScreenRunTest {};

// The screenshots of this machine's X server read back black (the window's
// front buffer), so the frames are checked through their sprite entries:
// the atlas rectangles at the places of mkdata's HUD layout (no pixels: the
// race is drawn small).
TEST_F(HudPageTest, HeadlessRaceShowsTheHudWithAndWithoutKilometres) {
    FlowSize();
    for (bool km : {false, true}) {
        SCOPED_TRACE(km);
        std::vector<std::string> args = {"hud", "--course", "1", "--frames", "760", "--shot", "200:intro.ppm",
                                         "--shot", "750:race.ppm"};
        if (km) args.push_back("--km");
        const nsTest::stRunResult r = Screen(args);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const nsTest::stShot intro = nsTest::ReadShot(m_dir.file("intro.ppm"));
        const nsTest::stShot race = nsTest::ReadShot(m_dir.file("race.ppm"));
        // The time's label and three digits at the top centre (atlas 70), the
        // meter's three digits in its dial bottom right (atlas 71), the place
        // and its suffix top left beside the photo (atlas 70).
        EXPECT_GE(race.entriesIn(70, 500, 0, 860, 60), 4);
        EXPECT_GE(race.entriesIn(71, 1120, 620, 1280, 680), 3);
        EXPECT_GE(race.entriesIn(70, 120, 10, 280, 60), 2);
        // The city's letters (atlas 901) across the upper middle, gone once racing.
        EXPECT_GE(intro.entriesIn(901, 300, 150, 1100, 240), 5);
        EXPECT_EQ(race.entriesIn(901, 0, 0, 1360, 768), 0);
    }
}

// The finish without a whole race: the player finishes at frame 760, just
// after the start, first and then third. The banner's letters with the
// place in the middle under them, then the place small at the top centre
// for the rest of the finish camera, never over the banner; the HUD's
// parts play their exits and the time is no longer drawn.
TEST_F(HudPageTest, TheFinishShowsTheBannerAndThePlaceApart) {
    FlowSize();
    const std::vector<int> finish = {131, 132, 133, 134, 135};  // F, H, I, N, S
    for (int place : {1, 3}) {
        SCOPED_TRACE(place);
        const auto s = Shots("hud", 900, {770, 820, 890}, "",
                             {"--course", "1", "--goal", "760", "--place", std::to_string(place)});
        ASSERT_EQ(s.size(), 3u);
        // The place's picture: "1st" on the winner's segment, any other on
        // the segment built on "2nd" (124), whose picture it replaces.
        const int shown = 122 + place, absent = place == 1 ? 124 : 123;
        for (const nsTest::stShot& shot : s) {
            nsTest::ExpectImages(shot, finish, {}, "the banner's letters");
            nsTest::ExpectImages(shot, {shown}, {absent}, "the place");
            nsTest::ExpectWordsApart(shot, "finish");
            EXPECT_EQ(shot.entriesIn(70, 500, 0, 860, 130), 0) << "the time, after the finish";
        }
        EXPECT_GE(s[0].entriesIn(shown, 400, 300, 960, 768), 1) << "the place in the middle";
        for (const nsTest::stShot* later : {&s[1], &s[2]})
            EXPECT_GE(later->entriesIn(shown, 500, 0, 860, 100), 1) << "the place at the top centre";
    }
}

}  // namespace
