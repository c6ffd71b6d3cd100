// screenrun's photo shot with the camera simulator: the camera's moving test
// picture inside the live picture's rectangle under the frame preview and the
// big count's digit, and after NITRO the photo in slot 2326.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/ScreenShots.h"

namespace {

using nsTest::ExpectImages;
using nsTest::ExpectWordsApart;

class PhotoShotPageRunTest : public nsTest::clScreenRunTest {};

TEST_F(PhotoShotPageRunTest, LivePictureThenThePhotoInItsSlot) {
    // VIEW CHANGE skips both notices; NITRO shoots.
    const auto s = Shots("photoshot", 400, {30, 150}, "40 VIEW\n160 NITRO\n300 VIEW\n");
    ASSERT_EQ(s.size(), 2u);
    ExpectImages(s[0], {633}, {632, 1443}, "the opening notice, no live picture yet");
    ExpectImages(s[1], {766, 472}, {632}, "no skill border for a player without PIN; the start digit 3");
    for (const auto& shot : s) ExpectWordsApart(shot, "photo");
    // The live picture: x 367..993, y 21..487 from the top, below the frame
    // preview's corner; the generated camera's red, green and blue show.
    auto strong = [&](int channel) {
        return s[1].count(440, 100, 980, 480, 10, [channel](nsMkdata::stRGBA p) {
            const int v[3] = {p.r, p.g, p.b};
            return v[channel] > 180 && v[(channel + 1) % 3] < 80 && v[(channel + 2) % 3] < 80;
        });
    };
    EXPECT_GT(strong(0), 20);
    EXPECT_GT(strong(1), 20);
    EXPECT_GT(strong(2), 20);
    // Outside it, the screen's own background band (no camera colours).
    EXPECT_EQ(s[1].count(20, 520, 340, 760, 10,
                         [](nsMkdata::stRGBA p) { return p.r > 180 && p.g < 80 && p.b < 80; }),
              0);

    const size_t at = m_out.find("photoshot: ");
    ASSERT_NE(at, std::string::npos) << m_out;
    int frame = 0, taken = 0, r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(m_out.c_str() + at, "photoshot: frame %d taken %d rgb %d %d %d", &frame, &taken, &r,
                          &g, &b),
              5);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(taken, 1);
    // The quadrants' colours mix in the photo: each channel well lit.
    EXPECT_GT(r, 30);
    EXPECT_GT(g, 30);
    EXPECT_GT(b, 30);
}

}  // namespace
