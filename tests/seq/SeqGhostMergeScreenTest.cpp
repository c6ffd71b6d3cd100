// The boot merge screen read back from GL: during the transfer each party
// row shows its counts in the screen's number format and the timer its
// seconds, pixel for pixel as the same texts set by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/SpriteFont.h"
#include "common/SpriteFontTable.h"
#include "common/SpriteTestSupport.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "network/Net.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/Graphics.h"

namespace {

class SeqGhostMergeScreenTest : public nsTest::clSpriteTest {
protected:
    void SetUp() override {
        clSpriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Picture(font_table[6].pages[0]);  // font 6's ASCII page
        m_config.reset(new clConfig);
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H, false, 0);
        m_targets.reset(new clFrameBufferObjectManager);
        m_graphics.reset(new clGraphics);
        stFrameBufferObjectParam p = m_targets->get(FBO_MENU_MODEL)->getParam();
        p.double_buffer = false;
        m_screen.reset(new clFrameBufferObject(p));
        clCommandRunner::getInstance().setRecord(true, 0);
    }
    void TearDown() override {
        clCommandRunner::getInstance().setRecord(false);
        m_screen.reset();
        m_graphics.reset();
        m_targets.reset();
        m_config.reset();
        clSpriteTest::TearDown();
    }
    // The sprites `enter` puts into the graphics' manager, drawn on black.
    template <class Enter>
    std::vector<uint8_t> Shot(Enter enter) {
        clSpriteManager* m = m_graphics->getSpriteManager();
        m_screen->bind(false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m->begin();
        enter();
        m->end();
        m->draw(0, 0, 0, 0);
        glFinish();
        std::vector<uint8_t> px(static_cast<std::size_t>(SCREEN_W) * SCREEN_H * 4);
        glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        m_screen->unbind();
        return px;
    }
    // Lit pixels in a band of the screen (y downwards).
    static int Lit(const std::vector<uint8_t>& px, int top, int height) {
        int n = 0;
        for (int y = SCREEN_H - top - height; y < SCREEN_H - top; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                const uint8_t* p = &px[(static_cast<std::size_t>(y) * SCREEN_W + x) * 4];
                n += p[0] + p[1] + p[2] > 0;
            }
        return n;
    }
    static bool SameBand(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int top, int height) {
        const std::size_t row = static_cast<std::size_t>(SCREEN_W) * 4;
        const std::size_t from = static_cast<std::size_t>(SCREEN_H - top - height) * row;
        return std::equal(a.begin() + static_cast<long>(from), a.begin() + static_cast<long>(from + height * row),
                          b.begin() + static_cast<long>(from));
    }

    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clGraphics> m_graphics;
    std::unique_ptr<clFrameBufferObject> m_screen;
};

void Text(float x, float y, int datum, const std::string& s) {
    clSpriteFont f(clGraphics::getInstance()->getSpriteManager());
    f.setFontType(6);
    f.setDatrums(static_cast<DATRUMS_ID>(datum));
    f.setModulateColor(1, 1, 1, 1);
    f.setPosition(x, y);
    f.setString(s, false);
    f.draw();
}

TEST_F(SeqGhostMergeScreenTest, TransferRowsAndTimerShowInTheScreensFormats) {
    clNet net;
    net.applySettings({32, 0, 2});
    clSeqGhostMergeThread merge;
    merge.m_mode = clSeqGhostMergeThread::MODE_BOOT;
    merge.m_start = true;
    merge.m_step = clSeqGhostMergeThread::STEP_TRANSFER;
    merge.m_party[0] = merge.m_party[1] = true;
    merge.m_pinInPlan = 12;
    merge.m_nonPinInPlan = 7;
    merge.m_dispTimer = 754;  // frames: 12.56 s
    const std::vector<uint8_t> screen = Shot([&] { merge.Draw(); });
    const std::vector<uint8_t> expected = Shot([] {
        // No cabinet has published counts yet (they come back over the link):
        // the plan's totals stand in their places.
        Text(480, 224, 0, "0000.0000/0000.0012 000.000/000.007");
        Text(480, 256, 0, "0000.0000/0000.0012 000.000/000.007");
        Text(1120, 656, 0, "012.56");
    });
    const int rowHeight = font_table[6].fullAdvance;
    for (int top : {224, 256, 656}) {
        SCOPED_TRACE(top);
        EXPECT_GT(Lit(screen, top, rowHeight), 100);
        EXPECT_TRUE(SameBand(screen, expected, top, rowHeight));
    }
    // Rows of cabinets outside the party stay empty.
    EXPECT_EQ(Lit(screen, 288, 2 * rowHeight), 0);
    // The title above the rows.
    EXPECT_GT(Lit(screen, 192, rowHeight), 20);
}

}  // namespace
