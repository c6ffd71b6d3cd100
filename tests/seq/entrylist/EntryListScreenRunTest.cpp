// The entry list in screenrun on the generated data: the eight entrants'
// cars drawn in 3D beside their icons at the list places, the photo slots
// and frames in the icons, the default players' photos the right way up, and
// the shutter closed at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/PixcamImageResourceManager.h"
#include "game/ghost/Ghost.h"
#include "mkdata/DefaultFace.h"
#include "support/ScreenShots.h"

namespace {

using nsTest::stShot;

class EntryListScreenRunTest : public nsTest::clScreenRunTest {};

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
    const auto s = Shots("entrylist", 380, {150, 370});
    ASSERT_EQ(s.size(), 2u);
    for (const stShot& shot : s) nsTest::ExpectWordsApart(shot, "entry list");
    // Each car sits right of its place's star count (the car spot 130 right
    // and 20 up of the place, the list offset 100, 50 from the spot), and the
    // shutter later covers every place in one shade.
    int carsSeen = 0, shut = 0;
    const nsMkdata::stRGBA shutter = s[1].at(640, 400);
    EXPECT_GT(std::max(shutter.r, std::max(shutter.g, shutter.b)), 60);
    for (int i = 0; i < 8; ++i) {
        const int x = (i % 2 ? 870 : 190) + 230, y = 210 + 150 * (i / 2) - 22;
        carsSeen += Coloured(s[0], x - 60, y - 40, x + 60, y + 40) > 200;
        const nsMkdata::stRGBA p = s[1].at(x, y);
        shut += std::abs(p.r - shutter.r) + std::abs(p.g - shutter.g) + std::abs(p.b - shutter.b) < 12;
    }
    EXPECT_EQ(carsSeen, 8);
    EXPECT_EQ(shut, 8);

    // The last place of each column shows a default player's photo whole: its
    // top row (the background above the head) at the top of the slot, its
    // bottom row (the shirt) at the bottom, as the file's bottom-first rows
    // are meant.
    const auto photoPixel = [](const std::string& photo, int x, int y) {
        const size_t o = (static_cast<size_t>(PIXCAM_SIZE_H - 1 - y) * PIXCAM_SIZE_W + x) * 3;
        return nsMkdata::stRGBA{static_cast<uint8_t>(photo[o]), static_cast<uint8_t>(photo[o + 1]),
                                static_cast<uint8_t>(photo[o + 2]), 255};
    };
    // (the photo shows at three quarters of its size, 90 x 120 from (29, 570)
    // and (709, 570): its pixel (60, 5) and (60, 155) at these places)
    for (int left : {29, 709}) {
        SCOPED_TRACE(left);
        const nsMkdata::stRGBA top = s[0].at(left + 45, 574), bottom = s[0].at(left + 45, 686);
        bool upright = false, flipped = false;
        for (const stGhostDefaultFaceList& set : ghost_defalut_face_list)
            for (int r = 0; r < set.m_count; ++r) {
                const std::string photo = nsMkdata::DefaultFacePhoto(set.m_rows[r].m_path);
                const nsMkdata::stRGBA high = photoPixel(photo, 60, 5), low = photoPixel(photo, 60, 155);
                upright |= nsTest::Near(top, high, 12) && nsTest::Near(bottom, low, 12);
                flipped |= nsTest::Near(top, low, 12) && nsTest::Near(bottom, high, 12);
            }
        EXPECT_TRUE(upright);
        EXPECT_FALSE(flipped);
    }
}

}  // namespace
