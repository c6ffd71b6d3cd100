// The console drawn on a 1360 x 768 picture from the generated animations and
// atlases: at the places of the speed digits, the time and the position the
// pixels read back show the atlas rectangles the race records choose.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/GL.h"
#include "mkdata/SpriteResource.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/RaceConsole.h"

namespace {

class HudPixelTest : public nsTest::clConsoleTest {
protected:
    HudPixelTest() : clConsoleTest(1360, 768) {}
    void SetUp() override {
        clConsoleTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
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
    // Whether the rectangles of rows lo..hi, in entry order, show their own
    // colour just inside their top-left corner.
    std::vector<int> ShownRows(const std::vector<unsigned char>& px, int lo, int hi) const {
        std::vector<int> rows;
        for (int i = 0; i < m_sprites.getDrawCount(); ++i) {
            const auto& e = *m_sprites.getDrawEntry(i);
            const int r = RowOf(e);
            if (r < lo || r > hi) continue;
            const int x = int(std::min(e.corner[0][0], e.corner[2][0])) + 1;
            const int y = int(std::min(e.corner[0][1], e.corner[2][1])) + 1;
            if (x < 0 || x >= 1360 || y < 0 || y >= 768) continue;
            const unsigned char* p = &px[(size_t(767 - y) * 1360 + x) * 4];
            const nsMkdata::stRGBA want = nsMkdata::SpriteColor(r);
            if (std::abs(p[0] - want.r) <= 4 && std::abs(p[1] - want.g) <= 4 && std::abs(p[2] - want.b) <= 4)
                rows.push_back(r);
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

}  // namespace
