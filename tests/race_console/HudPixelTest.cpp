// The console drawn on a 1360 x 768 picture from the generated animations and
// atlases: at the places of the speed digits, the time and the position the
// pixels read back show the pictures of the atlas rectangles the race records
// choose (each digit told from the others by its glyph).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/GL.h"
#include "common/ImageTable.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/PlayerPixcam.h"
#include "race_console/RaceConsole.h"

namespace {

class HudPixelTest : public nsTest::clConsoleTest {
protected:
    HudPixelTest() : clConsoleTest(1360, 768) {}
    void SetUp() override {
        clConsoleTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        // The layout first: the atlases are painted at the sizes it gives.
        ASSERT_TRUE(nsMkdata::Write("anime/resource/race_hud", m_dir.path(), error)) << error;
        ASSERT_TRUE(nsMkdata::Write("sprite/resource", m_dir.path(), error)) << error;
    }
    // The picture of one frame: cleared, the console's entries drawn, read back.
    std::vector<unsigned char> Picture() {
        glViewport(0, 0, 1360, 768);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_sprites.draw(0, 0, 0, 0);
        std::vector<unsigned char> px(1360 * 768 * 4);
        glReadPixels(0, 0, 1360, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // The rows lo..hi whose pictures the entries of those rows show, in entry
    // order: a grid of points over each entry's rectangle, read back, is
    // compared with what mkdata painted at the same places of every row of
    // lo..hi; an entry counts as its own row when that row matches best.
    std::vector<int> ShownRows(const std::vector<unsigned char>& px, int lo, int hi) const {
        std::vector<int> rows;
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) {
            const auto& e = *m_sprites.getDrawEntry(i);
            const int r = RowOf(e);
            if (r < lo || r > hi) continue;
            nsMkdata::tdPixelFn painted;
            if (!nsMkdata::PaintedPicture(e.image, &painted)) continue;
            int tw = 0, th = 0;
            nsMkdata::PictureTextureSize(e.image, &tw, &th);
            const float x0 = std::min(e.corner[0][0], e.corner[2][0]), x1 = std::max(e.corner[0][0], e.corner[2][0]);
            const float y0 = std::min(e.corner[0][1], e.corner[2][1]), y1 = std::max(e.corner[0][1], e.corner[2][1]);
            int best = -1;
            long bestScore = 0;
            for (int cand = lo; cand <= hi; ++cand) {
                const stImageUVData& uv = ImageUVList[cand];
                long score = 0;
                for (int gy = 1; gy < 12; ++gy)
                    for (int gx = 1; gx < 12; ++gx) {
                        const float fx = gx / 12.0f, fy = gy / 12.0f;
                        const int sx = int(x0 + fx * (x1 - x0)), sy = int(y0 + fy * (y1 - y0));
                        if (sx < 0 || sx >= 1360 || sy < 0 || sy >= 768) continue;
                        const int tx = int((uv.uv[0] + fx * uv.uvSize[0]) * tw);
                        const int ty = int((uv.uv[1] + fy * uv.uvSize[1]) * th);
                        const nsMkdata::stRGBA want = painted(0, 0, std::min(tx, tw - 1), std::min(ty, th - 1));
                        const unsigned char* p = &px[(size_t(767 - sy) * 1360 + sx) * 4];
                        // Where the picture is solid (its letters); where it is
                        // clear, only that the place is not a stroke of the glyph.
                        if (want.a >= 200)
                            score += std::abs(p[0] - want.r) + std::abs(p[1] - want.g) + std::abs(p[2] - want.b);
                        else if (want.a < 40)
                            score += std::abs(p[3] - want.a);
                    }
                if (best < 0 || score < bestScore) best = cand, bestScore = score;
            }
            if (best == r) rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(HudPixelTest, SpeedTimeAndPositionShowTheirDigits) {
    m_game->m_info2DMeter.fMph = 187;
    m_game->m_info2DMeter.nGear = 3;
    Race(3000, 84, {2500, 2800, 3500, 3600, 3700, 3800, 3900});  // 3rd
    clRaceConsole c;
    c.StartReadySet();
    for (int f = 0; f < 600 && c.readyPhase; ++f) Frame(c);
    for (int f = 0; f < 80; ++f) Frame(c);  // the appear segments are over
    const std::vector<unsigned char> px = Picture();
    EXPECT_EQ(ShownRows(px, 201, 210), (std::vector<int>{202, 209, 208}));  // "187"
    EXPECT_EQ(ShownRows(px, 154, 163), (std::vector<int>{154, 162, 158}));  // "084": the hundreds place keeps 0
    EXPECT_EQ(ShownRows(px, 133, 140), std::vector<int>{135});             // "3"
    EXPECT_EQ(ShownRows(px, 141, 148), std::vector<int>{143});             // "rd"
    EXPECT_EQ(ShownRows(px, 218, 221), std::vector<int>{220});             // gear 3
}

// The sparks the photo throws as the position climbs are drawn subtractive,
// the orange offset added to their picture: over a light race picture they
// take away its red and some green, a blue tint, and keep its blue. A white
// picture took every channel away and streamed black discs over the race.
// The sprite layer is made after the shader table, so it draws through the
// sprite shader, as the game does.
class HudSparkTest : public nsTest::clSpriteTest {
protected:
    HudSparkTest() : clSpriteTest(1360, 768) {}
};

TEST_F(HudSparkTest, RankUpSparksTintThePictureBehindThem) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("anime/resource/race_hud", m_dir.path(), error)) << error;
    Picture(568);
    clSpriteManager sprites(64);
    sprites.sortEntries = false;
    clSpriteManager::setDefault(&sprites);
    {
        clPlayerPixcam photo(0);
        photo.UpRank(0);
        for (int f = 0; f < 4; ++f) photo.Update();
        sprites.begin();
        photo.particles->Draw();
        sprites.end();
        glViewport(0, 0, 1360, 768);
        glClearColor(0.6f, 0.6f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sprites.draw(0, 0, 0, 0);
    }
    clSpriteManager::setDefault(nullptr);
    std::vector<unsigned char> px(1360 * 768 * 4);
    glReadPixels(0, 0, 1360, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const int grey = 153;  // the clear colour
    int sparks = 0, redLeft = 255, blueLost = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i] >= grey - 40) continue;  // no spark here
        ++sparks;
        redLeft = std::min<int>(redLeft, px[i]);
        blueLost = std::max(blueLost, grey - px[i + 2]);
    }
    EXPECT_GT(sparks, 200);
    EXPECT_LT(redLeft, 40);  // their centres take the red away
    EXPECT_LE(blueLost, 8);  // and leave the blue
}

}  // namespace
