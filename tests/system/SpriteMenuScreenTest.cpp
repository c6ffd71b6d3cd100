#include <gtest/gtest.h>

#include <vector>

#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "system/Menu.h"
#include "system/SpriteMenuScreen.h"

namespace {

// The menu's texts through the sprite fonts, remembered for the pixel check.
class clRecordingScreen : public clSpriteMenuScreen {
public:
    clRecordingScreen() { set(this); }
    ~clRecordingScreen() override { set(nullptr); }
    void drawText(const stMenuText& t) override {
        texts.push_back(t);
        clSpriteMenuScreen::drawText(t);
    }
    std::vector<stMenuText> texts;
};

class SpriteMenuScreenTest : public nsTest::clSpriteTest {
protected:
    SpriteMenuScreenTest() : nsTest::clSpriteTest(640, 480) {}
};

TEST_F(SpriteMenuScreenTest, MenuTextDrawsInItsColourOnTheFontPage) {
    Picture(44, {255, 255, 255, 255});  // font 0's page: every cell white
    clSpriteManager m(256);
    clSpriteManager::setDefault(&m);
    clRecordingScreen screen;
    EXPECT_EQ(screen.getMainSpriteManager(), &m);
    clMenu menu("Title", nullptr);
    menu.addButton("WWW", 1);
    SCREEN_W = 640;
    SCREEN_H = 480;
    glViewport(0, 0, 640, 480);
    m.begin();
    menu.draw();
    m.end();
    ASSERT_FALSE(screen.texts.empty());
    // Glyph cells of font 0 are 15 pixels, centred 2 pixels up and left of
    // their 7-pixel advance; datum 3 centres the 11-pixel line on y.
    const stMenuText* label = nullptr;
    for (const stMenuText& t : screen.texts)
        if (t.text == "WWW") label = &t;
    ASSERT_NE(label, nullptr);
    ASSERT_GT(m.getDrawCount(), 2);
    const clSpriteManager::stDrawEntry* w = nullptr;
    for (int i = 0; i < m.getDrawCount() && !w; ++i) {
        const clSpriteManager::stDrawEntry* e = m.getDrawEntry(i);
        if (e->image == 44 && e->corner[0][0] == label->x - 2 && e->corner[0][1] == label->y - 11 / 2 - 2)
            w = e;
    }
    ASSERT_NE(w, nullptr) << "no cell at the label's place";
    EXPECT_FLOAT_EQ(w->modulateColor[0], label->r);

    // Drawn over the menu's panel: the middle of the first cell shows the
    // text's colour.
    m.draw(640, 480, 640, 480);
    glFinish();
    const int cx = static_cast<int>(w->corner[0][0]) + 7, cy = static_cast<int>(w->corner[0][1]) + 7;
    const auto px = nsTest::ReadPixel(cx, 479 - cy);
    EXPECT_TRUE(nsTest::Near(px, static_cast<int>(label->r * 255 + 0.5f),
                             static_cast<int>(label->g * 255 + 0.5f), static_cast<int>(label->b * 255 + 0.5f),
                             4))
        << px[0] << "," << px[1] << "," << px[2];
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
