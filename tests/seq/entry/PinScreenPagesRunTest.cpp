// screenrun's PIN screens on the generated data: the real entry fiber with a
// stored player, keys from a script, the sprite entries and pixels of shots.
#include <gtest/gtest.h>

#include <string>

#include "support/ScreenShots.h"

namespace {

using nsTest::ExpectImages;
using nsTest::ExpectWordsApart;

class PinScreenPagesRunTest : public nsTest::clScreenRunTest {};

// Lit pixels of a shot's rectangle (top-left origin).
int LitPixels(const nsTest::stShot& s, int x0, int y0, int x1, int y1) {
    return s.count(x0, y0, x1, y1, 1, [](nsMkdata::stRGBA p) { return p.r + p.g + p.b > 30; });
}

TEST_F(PinScreenPagesRunTest, EntryTypesAStoredPinAndAcceptsIt) {
    const auto s = Shots("pinentry", 400, {70, 130, 200}, "60 1\n80 2\n100 3\n120 4\n140 ENTER\n",
                         {"--pin", "1234"});
    ASSERT_EQ(s.size(), 3u);
    ExpectImages(s[0], {778, 367, 1219}, {779}, "one asterisk and the entry prompt");
    ExpectImages(s[1], {778, 779, 780, 781}, {782}, "four digits");
    ExpectImages(s[2], {362, 1221}, {}, "accepted");
    for (const auto& shot : s) ExpectWordsApart(shot, "entry");
    // The ten-key pad, drawn into its model scene and laid over the screen.
    EXPECT_GT(LitPixels(s[1], 1000, 420, 1150, 580), 200);
    // No PIN is printed.
    EXPECT_EQ(m_out.find("1234"), std::string::npos) << m_out;
}

TEST_F(PinScreenPagesRunTest, EntryRefusesAnUnknownPin) {
    const auto s = Shots("pinentry", 240, {110}, "60 9\n70 9\n80 9\n90 9\n100 ENTER\n", {"--pin", "1234"});
    ExpectImages(s[0], {532, 1220}, {778}, "not registered, digits cleared");
    ExpectWordsApart(s[0], "refused");
}

// The registration's prompt, then four digits typed: each asterisk in its own
// place with the underbar after the last, the prompt balloon beside them.
TEST_F(PinScreenPagesRunTest, RegistrationShowsItsPromptAndTheTypedDigitsApart) {
    const auto s = Shots("pinregister", 160, {50, 150}, "60 5\n75 6\n90 7\n105 8\n");
    ASSERT_EQ(s.size(), 2u);
    ExpectImages(s[0], {366, 638}, {778}, "the registration's prompt, no digit yet");
    ExpectImages(s[1], {778, 779, 780, 781, 638}, {782}, "four digits and the underbar");
    for (const auto& shot : s) ExpectWordsApart(shot, "registration");
}

}  // namespace
