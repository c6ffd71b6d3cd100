// The steering-drive fault display: its two lines as texts, and as drawn
// through the sprite layer on real GL, in the display's red-shifted colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/SpriteFontTable.h"
#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/SpriteResource.h"
#include "system/HandleError.h"
#include "system/ProgramEntry.h"

namespace {

std::u32string U32(const std::string& s) { return std::u32string(s.begin(), s.end()); }

TEST(HandleErrorTest, LinesOfTheSecondDisplay) {
    clHandleError h;
    EXPECT_EQ(h.m_lines.size(), 2u);
    EXPECT_EQ(h.m_lines[0].font, 6);
    EXPECT_EQ(h.m_lines[0].datum, 9);
    EXPECT_TRUE(h.m_lines[0].getText().empty());
    EXPECT_EQ(h.m_lines[1].layer, nsSpriteLayer::LAYER_SCREEN);
    const struct {
        const char* code;
        const char* fault;
    } cases[] = {{"E99", "E20 Link error"},
                 {"E13", "E13 Current Sensor error"},
                 {"E02x", "E2 Overrun error"},
                 {"E60", "E60 Connection error"},
                 {"", "E20 Link error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        h.setError(c.code);
        EXPECT_EQ(h.m_lines[0].getText(), U32(c.fault));
        EXPECT_EQ(h.m_lines[1].getText(), U32("Wheel error occurred"));
    }
    h.setError(14);  // no code: an empty fault line over the notice
    EXPECT_TRUE(h.m_lines[0].getText().empty());
    EXPECT_EQ(h.m_lines[1].getText(), U32("Wheel error occurred"));
    EXPECT_EQ(h.m_lines.size(), 2u);
    for (int key : {0, 1}) {
        EXPECT_EQ(h.m_lines[key].datum, 4);
        EXPECT_FLOAT_EQ(h.m_lines[key].modulateColor[1], 0.5f);
        EXPECT_FLOAT_EQ(h.m_lines[key].position[0], SCREEN_W / 2.0f);
    }
    EXPECT_FLOAT_EQ(h.m_lines[0].position[1], 400.0f);
    EXPECT_FLOAT_EQ(h.m_lines[1].position[1], 440.0f);
}

TEST(HandleErrorTest, CounterRunsSixtyFramesRoundOnceSet) {
    clHandleError h;
    h.update();
    EXPECT_EQ(h.m_counter, 0);  // nothing set: it stays
    h.setError(1);
    EXPECT_EQ(h.m_counter, 1);
    h.update();
    EXPECT_EQ(h.m_counter, 60);
    for (int i = 0; i < 59; ++i) h.update();
    EXPECT_EQ(h.m_counter, 1);
    h.update();
    EXPECT_EQ(h.m_counter, 60);
}

// Draws into a 1360 x 768 target of its own through a default sprite manager.
class HandleErrorDrawTest : public nsTest::clSpriteTest {
protected:
    void SetUp() override {
        nsTest::clSpriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_target = std::make_unique<nsTest::clColorTarget>(kW, kH);
        ASSERT_TRUE(m_target->complete());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        m_target.reset();
        nsTest::clSpriteTest::TearDown();
    }
    // Writes the font pages that a text's characters lie on; returns them.
    std::set<int> Pages(FONT_ID font, const std::string& text) {
        std::set<int> pages;
        const stSpriteFontData& f = font_table[font];
        for (char c : text) {
            const int g = SpriteFontGlyph(font, static_cast<unsigned char>(c));
            if (g >= 0 && g < f.glyphCount) pages.insert(f.pages[g / f.cellsPerPage]);
        }
        for (int page : pages) Picture(page);
        return pages;
    }
    // The lit pixels of rows y0..y1 (y downwards): their column span and brightest pixel.
    struct stRows {
        int left = kW, right = -1;
        std::vector<int> brightest = {0, 0, 0};
    };
    static stRows Lit(int y0, int y1) {
        glFinish();
        const int h = y1 - y0 + 1;
        std::vector<unsigned char> px(static_cast<size_t>(kW) * h * 4);
        glReadPixels(0, kH - 1 - y1, kW, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        stRows r;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kW; ++x) {
                const unsigned char* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                const int sum = p[0] + p[1] + p[2];
                if (sum == 0) continue;
                r.left = std::min(r.left, x), r.right = std::max(r.right, x);
                if (sum > r.brightest[0] + r.brightest[1] + r.brightest[2]) r.brightest = {p[0], p[1], p[2]};
            }
        return r;
    }
    static constexpr int kW = 1360, kH = 768;
    std::unique_ptr<nsTest::clColorTarget> m_target;
};

// The two lines stand centred on the screen's middle at their heights, each
// glyph (white on the sample font pages) with green and blue halved.
TEST_F(HandleErrorDrawTest, TwoLinesDrawnCentredInTheirColour) {
    const std::string fault = "E2 Overrun error", notice = "Wheel error occurred";
    Pages(6, fault + notice);
    const nsMkdata::stRGBA fill{255, 255, 255, 255};

    clSpriteManager m(128);
    clSpriteManager* const previous = clSpriteManager::getDefault();
    clSpriteManager::setDefault(&m);
    clHandleError h;
    clSpriteManager::setDefault(previous);

    m.begin();
    h.draw();  // nothing set yet: empty lines draw nothing
    m.end();
    m.draw(0, 0, 0, 0);
    EXPECT_EQ(Lit(0, kH - 1).right, -1);

    h.setError("E02");
    h.update();
    m.begin();
    h.draw();
    m.end();
    m.draw(0, 0, 0, 0);
    const stRows faultRows = Lit(385, 415), noticeRows = Lit(425, 455);
    for (const auto& r : {std::make_pair(&faultRows, "fault"), std::make_pair(&noticeRows, "notice")}) {
        SCOPED_TRACE(r.second);
        ASSERT_GE(r.first->right, 0) << "nothing drawn";
        EXPECT_GT(r.first->right - r.first->left, 100) << "a whole line";
        EXPECT_NEAR((r.first->left + r.first->right) / 2, kW / 2, 12) << "centred";
        EXPECT_NEAR(r.first->brightest[0], fill.r, 10);
        EXPECT_NEAR(r.first->brightest[1], fill.g / 2, 10);
        EXPECT_NEAR(r.first->brightest[2], fill.b / 2, 10);
    }
    EXPECT_GT(noticeRows.right - noticeRows.left, faultRows.right - faultRows.left) << "the longer line";
    EXPECT_EQ(Lit(0, 370).right, -1) << "nothing above the lines";
    EXPECT_EQ(Lit(470, kH - 1).right, -1) << "nothing below them";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
