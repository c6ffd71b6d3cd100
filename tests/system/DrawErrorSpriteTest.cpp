#include <gtest/gtest.h>

#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "system/DrawError.h"

namespace {

using DrawErrorSpriteTest = nsTest::clSpriteTest;

TEST_F(DrawErrorSpriteTest, PanelShowsItsLinesOnTheScreenPlane) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("anime/resource", m_dir.path(), error)) << error;
    clSpriteManager m(128);
    clSpriteManager::setDefault(&m);
    {
        clDrawError panel;
        m.begin();
        panel.draw();  // nothing shown yet
        EXPECT_EQ(m.getDrawCount(), 0);
        panel.setError(1, 0);  // "Overrun error" / "E10"
        panel.update();
        panel.draw();
        m.end();
        // The frame picture and one glyph per visible character of both lines.
        const int glyphs = 12 + 3;
        ASSERT_EQ(m.getDrawCount(), 1 + glyphs);
        int frames = 0, low = 0;
        for (int i = 0; i < m.getDrawCount(); ++i) {
            const clSpriteManager::stDrawEntry& e = *m.getDrawEntry(i);
            EXPECT_EQ(e.layer, nsSpriteLayer::LAYER_SCREEN);
            if (e.image == 166) {
                ++frames;
                EXPECT_FLOAT_EQ(e.depth, -1.0f);
                continue;
            }
            EXPECT_EQ(e.image, 47);  // font 6's first page
            // Message centred on its part at y 330, the code line 50 below.
            if (e.corner[0][1] > 340) ++low;
        }
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(low, 3);

        // The coin panel: three lines, the third a blank.
        m.begin();
        panel.SetErrorCoin(17);
        panel.draw();
        m.end();
        EXPECT_EQ(m.getDrawCount(), 1 + 10 + 3);
        panel.SetErrorCoin(0);
        panel.setError(99, 0);
        m.begin();
        panel.draw();
        EXPECT_EQ(m.getDrawCount(), 0);
    }
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
