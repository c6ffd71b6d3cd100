#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/Fader.h"
#include "common/Shader.h"
#include "common/SpriteEntry.h"
#include "common/SpriteFont.h"
#include "common/SpriteFontTable.h"
#include "common/SpriteManager.h"
#include "common/SpriteStereo.h"
#include "common/SpriteTestSupport.h"
#include "common/UseProgram.h"
#include "glrecorder/GLRecorder.h"
#include "mkdata/PictureWords.h"
#include "mkdata/SpriteResource.h"

namespace {

using nsMkdata::stRGBA;

// Draws into a 1360 x 768 colour target of its own and reads it back.
class SpriteDrawTest : public nsTest::clSpriteTest {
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
        nsGLRecorder::Stop();
        m_target.reset();
        nsTest::clSpriteTest::TearDown();
    }
    // Pixel at screen position (x, y), y downwards.
    static std::vector<int> At(int x, int y) {
        glFinish();
        return nsTest::ReadPixel(x, kH - 1 - y);
    }
    static std::string Str(const std::vector<int>& p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    static clSpriteEntry Square(int image, float x, float y, float scale = 1.0f) {
        clSpriteEntry e(image);
        e.setPosition(x, y);
        e.setScale(scale, scale);
        return e;
    }
    static constexpr int kW = 1360, kH = 768;
    std::unique_ptr<nsTest::clColorTarget> m_target;
};

TEST_F(SpriteDrawTest, FrameOfScaledRotatedMaskedAddedSubtractedSpritesUnderAFade) {
    Picture(64, {0, 0, 0, 255});     // the fader's black cover
    Picture(330, {255, 0, 0, 255});  // no alpha
    Picture(3, {0, 255, 0, 255});    // 64 x 64 with alpha, from here on
    Picture(48, {255, 0, 0, 255});
    Picture(49, {0, 0, 255, 255});
    Picture(50, {255, 255, 255, 255});
    Picture(51, {0, 255, 0, 255});
    Picture(52, {255, 255, 0, 255});
    // The mask: opaque on its left half, clear on its right.
    std::string error;
    ASSERT_TRUE(
        nsMkdata::WriteDataFile(m_dir.path(), ImageFileList[53].fileName,
                                nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 64, 64, 1, false,
                                                   [](int, int, int x, int) {
                                                       return stRGBA{0, 0, 0, uint8_t(x < 32 ? 255 : 0)};
                                                   }),
                                error))
        << error;

    clSpriteManager m(64);
    ASSERT_TRUE(m.begin());
    clSpriteEntry scaled = Square(330, 100, 100, 2);  // 100..228
    m.entry(scaled);
    clSpriteEntry rotated = Square(3, 400, 200, 2);
    rotated.setCenter(nsSprite::CENTER_MC);
    rotated.setRotate(static_cast<float>(M_PI / 4));  // a diamond of half-diagonal 90.5
    m.entry(rotated);
    clSpriteEntry under = Square(48, 600, 100), over = Square(49, 632, 100);
    under.depth = 2;  // further back: drawn first
    over.blendMode = nsSprite::BLEND_ADD;
    over.depth = 1;
    m.entry(over);
    m.entry(under);
    clSpriteEntry white = Square(50, 800, 100), minus = Square(51, 800, 100);
    white.depth = 1;
    minus.blendMode = nsSprite::BLEND_SUB;
    m.entry(minus);
    m.entry(white);
    clSpriteEntry masked = Square(52, 1000, 100);
    masked.maskImage = 53;
    m.entry(masked);
    clFader fader(&m);
    fader.setFade(0.5f, 0.5f, 0, true);  // half covered
    fader.draw();
    ASSERT_TRUE(m.end());
    EXPECT_EQ(m.getDrawEntry(m.getDrawCount() - 1)->image, 64);  // the cover, registered last, on top
    m.draw(0, 0, 0, 0);

    const struct {
        int x, y;
        int r, g, b;
        const char* what;
    } px[] = {
        {164, 164, 128, 0, 0, "scaled picture"},      {90, 90, 0, 0, 0, "outside it"},
        {227, 227, 128, 0, 0, "its far corner"},      {400, 200, 0, 128, 0, "rotated centre"},
        {480, 200, 0, 128, 0, "rotated tip"},         {460, 260, 0, 0, 0, "beside the diamond"},
        {610, 130, 128, 0, 0, "under only"},          {650, 130, 128, 0, 128, "added over"},
        {680, 130, 0, 0, 128, "added alone"},         {830, 130, 128, 0, 128, "subtracted"},
        {1010, 130, 128, 128, 0, "through the mask"}, {1050, 130, 0, 0, 0, "masked away"},
    };
    for (const auto& p : px) {
        const auto got = At(p.x, p.y);
        EXPECT_TRUE(nsTest::Near(got, p.r, p.g, p.b, 4)) << p.what << ": " << Str(got);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpriteDrawTest, BatchesFollowTheKeyInListOrder) {
    for (int id : {48, 49}) Picture(id, {255, 255, 255, 255});
    const auto Calls = [](const std::vector<std::pair<int, float>>& sprites) {
        clSpriteManager m(16);
        m.begin();
        for (const auto& s : sprites) {
            clSpriteEntry e = Square(s.first, 10, 10);
            e.modulateColor[3] = s.second;
            m.entry(e);
        }
        m.end();
        nsGLRecorder::Start();
        m.draw(0, 0, 0, 0);
        nsGLRecorder::Stop();
        return nsGLRecorder::Count("glDrawArrays");
    };
    EXPECT_EQ(Calls(std::vector<std::pair<int, float>>(9, {48, 1.0f})), 2);  // 8 quads, then 1
    EXPECT_EQ(Calls(std::vector<std::pair<int, float>>(8, {48, 1.0f})), 1);
    EXPECT_EQ(Calls({{48, 1.0f}, {49, 1.0f}, {48, 1.0f}}), 3);  // not regrouped
    EXPECT_EQ(Calls({{48, 1.0f}, {48, 0.5f}}), 2);              // the colour is part of the key
    EXPECT_EQ(Calls({}), 0);
    clSpriteManager m(1);
    nsGLRecorder::Start();
    m.draw(0, 0, 0, 0);  // an empty list touches nothing
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();
}

TEST_F(SpriteDrawTest, CoordinateSpaceAndTransparentTexels) {
    Picture(48, {0, 255, 0, 255});
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), ImageFileList[49].fileName,
                                        nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 64, 64, 1, false,
                                                           [](int, int, int, int) {
                                                               return stRGBA{255, 0, 0, 0};
                                                           }),
                                        error))
        << error;
    clSpriteManager m(4);
    m.begin();
    clSpriteEntry e = Square(48, 680, 0, 2);  // x 680..808 of 1360
    m.entry(e);
    clSpriteEntry clear = Square(49, 0, 0);  // fully transparent texels are never drawn
    clear.blendMode = nsSprite::BLEND_ADD;
    m.entry(clear);
    m.end();
    m.draw(680, 768, 1360, 768);  // squeezed into the left half
    EXPECT_TRUE(nsTest::Near(At(345, 60), 0, 255, 0)) << Str(At(345, 60));
    EXPECT_TRUE(nsTest::Near(At(420, 60), 0, 0, 0)) << Str(At(420, 60));
    EXPECT_TRUE(nsTest::Near(At(335, 60), 0, 0, 0)) << Str(At(335, 60));
    EXPECT_TRUE(nsTest::Near(At(10, 10), 0, 0, 0)) << Str(At(10, 10));
}

TEST_F(SpriteDrawTest, OwnProgramOfTheCallerIsKept) {
    Picture(48, {255, 255, 255, 255});
    clSpriteManager m(2);  // the first manager sets up the sprite programs
    clShader own(SHADER_BLUR);
    own.bind();
    m.begin();
    clSpriteEntry e = Square(48, 10, 10);
    m.entry(e);
    m.end();
    nsGLRecorder::Start();
    m.draw(0, 0, 0, 0);
    nsGLRecorder::Stop();
    EXPECT_EQ(nsGLRecorder::Count("glUseProgram"), 0) << nsGLRecorder::Text();
    EXPECT_EQ(nsGLRecorder::Count("glUniform4f"), 0);
    EXPECT_EQ(nsGLRecorder::Count("glDrawArrays"), 1);
    EXPECT_EQ(GetGLUseProgram(), m_shaders->getShader(SHADER_BLUR)->getProgram());
    own.unbind();
}

}  // namespace

namespace {

class SpriteTextDrawTest : public SpriteDrawTest {};

// Reads w x h pixels at screen (x, y), y downwards, as RGBA rows top first.
std::vector<uint8_t> Region(int x, int y, int w, int h) {
    glFinish();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(x, 768 - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<uint8_t> rows(px.size());
    for (int r = 0; r < h; ++r)
        std::copy(px.begin() + static_cast<long>(r) * w * 4, px.begin() + static_cast<long>(r + 1) * w * 4,
                  rows.begin() + static_cast<long>(h - 1 - r) * w * 4);
    return rows;
}

bool Lit(const std::vector<uint8_t>& rows, int w, int x, int y) {
    const uint8_t* p = &rows[(static_cast<size_t>(y) * w + x) * 4];
    return p[0] + p[1] + p[2] > 0;
}

// One character of each font page kind (a small page, a block-compressed
// large page, the smallest cells, a kanji of the large fonts): the cell
// shows the character's glyph in white (the colour a text asks for is the
// sprite's modulation, the same on every page), of a readable height,
// inside the character's advance so neighbours never overlap.
TEST_F(SpriteTextDrawTest, FontPagesShowReadableGlyphsInsideTheAdvance) {
    const struct {
        FONT_ID font;
        int page;
        const char* ch;
        int advance, minHeight;
    } cases[] = {{1, 45, "A", 8, 9},
                 {6, 47, "W", 16, 15},
                 {0, 44, "H", 7, 7},
                 {5, 46, "R", 12, 11},
                 {5, -1, "視", 20, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ch) + " in font " + std::to_string(c.font));
        glClear(GL_COLOR_BUFFER_BIT);
        const stSpriteFontData& font = font_table[c.font];
        const int page =
            c.page >= 0 ? c.page : font.pages[SpriteFontGlyph(c.font, 0x8996) / font.cellsPerPage];
        Picture(page);
        clSpriteManager m(8);
        clSpriteFont text(&m);
        text.setFontType(c.font);
        text.setString(c.ch, false);
        text.setPosition(100, 100);
        m.begin();
        text.draw();
        m.end();
        m.draw(0, 0, 0, 0);
        const int box = 48;
        const std::vector<uint8_t> rows = Region(80, 80, box, box);
        int left = box, top = box, right = -1, bottom = -1, lit = 0;
        for (int y = 0; y < box; ++y)
            for (int x = 0; x < box; ++x)
                if (Lit(rows, box, x, y)) {
                    ++lit;
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(bottom - top + 1, c.minHeight);
        EXPECT_GE(80 + left, 100);
        EXPECT_LE(80 + right, 100 + c.advance - 1);
        EXPECT_GT(lit, (right - left + 1) * (bottom - top + 1) / 6) << "strokes, not dots";
        // The strokes' cores are white.
        const stRGBA fill = {255, 255, 255, 255};
        int brightest = 0;
        const uint8_t* best = nullptr;
        for (int i = 0; i < box * box; ++i) {
            const uint8_t* p = &rows[static_cast<size_t>(i) * 4];
            if (p[0] + p[1] + p[2] > brightest) brightest = p[0] + p[1] + p[2], best = p;
        }
        ASSERT_NE(best, nullptr);
        EXPECT_NEAR(best[0], fill.r, 10);
        EXPECT_NEAR(best[1], fill.g, 10);
        EXPECT_NEAR(best[2], fill.b, 10);
    }
}

// A picture with a text shows the laid-out letters in the ink over its own
// colour, as written and after block compression, at the size it is drawn.
TEST_F(SpriteTextDrawTest, PictureTextReadsBackAsLaidOut) {
    const struct {
        int id;
        std::string text;  // "" for the picture's own text
        float scale;       // the layout's scale of the picture
    } cases[] = {{532, "", 1}, {722, "", 1}, {2, "sample words", 1}, {1153, "RX-7", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        glClear(GL_COLOR_BUFFER_BIT);
        nsMkdata::NotePictureScale(c.id, c.scale, c.scale);
        std::string error;
        stRGBA ink = nsMkdata::TextInk(nsMkdata::SpriteColor(c.id));
        std::string text = c.text;
        if (text.empty()) {
            text = nsMkdata::PictureText(c.id, &ink);
            ASSERT_FALSE(text.empty());
            Picture(c.id);
        } else {
            ASSERT_TRUE(nsMkdata::WriteSpritePictureText(m_dir.path(), c.id, text, error)) << error;
        }
        int w = 0, h = 0;
        nsMkdata::PictureTextureSize(c.id, &w, &h);
        const float rowW = ImageFileList[c.id].size[0], rowH = ImageFileList[c.id].size[1];
        ASSERT_LE(w, kW);
        ASSERT_LE(h, kH);
        clSpriteManager m(8);
        ASSERT_TRUE(m.begin());
        clSpriteEntry e(c.id);
        // Drawn at its texture's size, one texel a pixel.
        e.setScale(w / rowW, h / rowH);
        m.entry(e);
        ASSERT_TRUE(m.end());
        m.draw(0, 0, 0, 0);
        const std::vector<uint8_t> rows = Region(0, 0, w, h);
        const nsMkdata::clTextLayout layout(text, w, h, 0, 0);
        EXPECT_GE(layout.capHeight(), std::min(14, h / 6)) << "readable letters";
        const stRGBA fill = nsMkdata::SpriteColor(c.id);
        int wrong = 0, inked = 0, near = 0;
        const int l = w / 6, t = h / 6, r = w - w / 6, b = h - h / 6;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                const uint8_t* p = &rows[(static_cast<size_t>(y) * w + x) * 4];
                const auto is = [p](stRGBA want) {
                    return std::abs(p[0] - want.r) <= 12 && std::abs(p[1] - want.g) <= 12 &&
                           std::abs(p[2] - want.b) <= 12;
                };
                if (is(ink)) ++inked;
                if (!is(ink) && !is(fill)) ++near;  // an antialiased edge
            }
        int left = 0, top = 0, right = 0, bottom = 0;
        layout.bounds(&left, &top, &right, &bottom);
        EXPECT_GT(inked, near / 4) << "strokes, not a blur";
        // Every inked row lies within the block a layout of the same text
        // finds (the writer's margins move it by a few pixels at most).
        // (The rounded corners are clear: the black behind them is left out.)
        for (int y = 0; y < h; ++y)
            for (int x = w / 8; x < w - w / 8; ++x) {
                const uint8_t* p = &rows[(static_cast<size_t>(y) * w + x) * 4];
                const bool isInk = std::abs(p[0] - ink.r) <= 12 && std::abs(p[1] - ink.g) <= 12 &&
                                   std::abs(p[2] - ink.b) <= 12;
                if (isInk && (y < top - h / 4 || y >= bottom + h / 4)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A bound half-width view of a side-by-side display: its size rate, its 2D
// shift and the layer ratios.
class clHalfViewStereo : public clSpriteStereo {
public:
    bool Use3D() const override { return true; }
    bool UseSetting() const override { return setting; }
    bool GetActiveViewSizeRate(float rate[2]) const override {
        rate[0] = widthRate;
        rate[1] = 1.0f;
        return true;
    }
    bool GetActive2DTranslate(float* x, float* y) const override {
        *x = tx;
        *y = 0.0f;
        return true;
    }
    float Get2DRatio() const override { return 0.0f; }
    float Get2DLayerRatio(int layer) const override { return layer == nsSpriteLayer::LAYER_BG ? 0.5f : 0.0f; }
    float GetParallaxRatio() const override { return 1.0f; }
    bool IsNFV() const override { return nfv; }
    bool setting = true;
    bool nfv = false;
    float widthRate = 0.5f;
    float tx = 0.05f;  // 34 layout pixels at full depth
};

TEST_F(SpriteDrawTest, AViewPassFillsItsTargetAndShiftsEachLayerByItsDepth) {
    Picture(48, {255, 0, 0, 255});
    clHalfViewStereo stereo;
    clSpriteStereo::set(&stereo);
    struct stCase {
        nsSpriteLayer::em2DLayerId layer;
        float stereoDepth;
        bool setting;
        float left;  // the square's left edge in layout pixels
        const char* what;
    };
    const stCase cases[] = {
        {nsSpriteLayer::LAYER_BG, 0, true, 117, "background, half depth"},
        {nsSpriteLayer::LAYER_SCREEN, 0, true, 100, "the screen layer never moves"},
        {nsSpriteLayer::LAYER_FREE, 1.0f, true, 134, "the free layer at its own depth"},
        {nsSpriteLayer::LAYER_BG, 0, false, 100, "flat: the view's size, no shift"},
    };
    for (const stCase& c : cases) {
        stereo.setting = c.setting;
        glClear(GL_COLOR_BUFFER_BIT);
        clSpriteManager m(4);
        ASSERT_TRUE(m.begin());
        clSpriteEntry e = Square(48, 100, 100);
        e.layer = c.layer;
        e.stereoDepth = c.stereoDepth;
        m.entry(e);
        ASSERT_TRUE(m.end());
        m.draw(0, 0, 0, 0);
        // The layout's 1360 columns fill the view's 680: half the layout position.
        const int l = static_cast<int>(c.left / 2), r = static_cast<int>((c.left + 64) / 2);
        EXPECT_TRUE(nsTest::Near(At(l + 2, 130), 255, 0, 0)) << c.what << ": " << Str(At(l + 2, 130));
        EXPECT_TRUE(nsTest::Near(At(r - 2, 130), 255, 0, 0)) << c.what;
        EXPECT_TRUE(nsTest::Near(At(l - 2, 130), 0, 0, 0)) << c.what;
        EXPECT_TRUE(nsTest::Near(At(r + 2, 130), 0, 0, 0)) << c.what;
    }
    EXPECT_FLOAT_EQ(clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_BG), 0.0f) << "flat";
    stereo.setting = true;
    EXPECT_FLOAT_EQ(clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_BG), 0.5f);
    clSpriteStereo::set(nullptr);
    EXPECT_FLOAT_EQ(clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_BG), 0.0f) << "no display";
}

// A shift whose fraction lies near half a pixel is moved off it. Each case
// places the square so that pixel 50 of the half-width view (layout x 101 at
// its centre) is covered only if the left edge lands within 0.01 of the
// snapped shift: the raw shift falls outside.
TEST_F(SpriteDrawTest, AViewPassMovesAShiftOffTheHalfPixel) {
    Picture(48, {255, 0, 0, 255});
    clHalfViewStereo stereo;
    clSpriteStereo::set(&stereo);
    struct stCase {
        float shift, drawn;  // layout pixels
    };
    const stCase cases[] = {{0.49f, 0.47f},   {0.51f, 0.53f},     {-0.49f, -0.47f}, {-0.51f, -0.53f},
                            {10.51f, 10.53f}, {-10.49f, -10.47f}, {0.44f, 0.44f},   {-0.56f, -0.56f}};
    const float centre = 101.0f;  // of view pixel 50
    for (const stCase& c : cases)
        for (float side : {-0.01f, 0.01f}) {
            stereo.tx = c.shift / 680.0f;  // the free layer at depth 1: the full translation
            glClear(GL_COLOR_BUFFER_BIT);
            clSpriteManager m(4);
            ASSERT_TRUE(m.begin());
            clSpriteEntry e = Square(48, centre - c.drawn + side, 100);
            e.layer = nsSpriteLayer::LAYER_FREE;
            e.stereoDepth = 1.0f;
            m.entry(e);
            ASSERT_TRUE(m.end());
            m.draw(0, 0, 0, 0);
            const bool covered = side < 0;
            EXPECT_EQ(nsTest::Near(At(50, 130), 255, 0, 0), covered)
                << "shift " << c.shift << " drawn at " << c.drawn << ", edge " << side << " from the centre";
            EXPECT_TRUE(nsTest::Near(At(52, 130), 255, 0, 0)) << c.shift;
        }
    clSpriteStereo::set(nullptr);
}

// The lens type shifts nothing; its depth pass writes each sprite's depth at
// z = clamp(-45 factor - 10, -100, 0) and leaves additive sprites out.
TEST_F(SpriteDrawTest, TheLensTypesDepthPassPushesEachLayerAndDropsAdditiveSprites) {
    Picture(48, {255, 0, 0, 255});
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    clHalfViewStereo stereo;
    stereo.nfv = true;
    stereo.widthRate = 1.0f;
    clSpriteStereo::set(&stereo);
    struct stCase {
        nsSpriteLayer::em2DLayerId layer;
        float stereoDepth;
        nsSprite::emBlendMode blend;
        float z;  // -1: no depth written
        const char* what;
    };
    const stCase cases[] = {
        {nsSpriteLayer::LAYER_FREE, 0.0f, nsSprite::BLEND_ALPHA, -10, "factor 0"},
        {nsSpriteLayer::LAYER_FREE, 1.0f, nsSprite::BLEND_ALPHA, -55, "factor 1"},
        {nsSpriteLayer::LAYER_FREE, 3.0f, nsSprite::BLEND_ALPHA, -100, "clamped far"},
        {nsSpriteLayer::LAYER_FREE, -1.0f, nsSprite::BLEND_ALPHA, 0, "clamped near"},
        {nsSpriteLayer::LAYER_BG, 0.0f, nsSprite::BLEND_ALPHA, -32.5f, "background, half depth"},
        {nsSpriteLayer::LAYER_SCREEN, 2.0f, nsSprite::BLEND_ALPHA, -10, "the screen layer"},
        {nsSpriteLayer::LAYER_FREE, 1.0f, nsSprite::BLEND_ADD, 1, "additive: dropped"},
        {nsSpriteLayer::LAYER_FREE, 1.0f, nsSprite::BLEND_SUB, -55, "subtractive"},
    };
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    clSpriteManager m(16);
    ASSERT_TRUE(m.begin());
    for (int i = 0; i < n; ++i) {
        clSpriteEntry e = Square(48, 20.0f + 80.0f * static_cast<float>(i), 100);
        e.layer = cases[i].layer;
        e.stereoDepth = cases[i].stereoDepth;
        e.blendMode = cases[i].blend;
        m.entry(e);
    }
    ASSERT_TRUE(m.end());
    glClearDepth(0.25);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    m.drawDepth(0, 0, 0, 0);
    glFinish();
    for (int i = 0; i < n; ++i) {
        float d = 0;
        glReadPixels(52 + 80 * i, kH - 1 - 130, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        // The layer's orthographic range is near -0.1, far 100.
        const float want = cases[i].z > 0 ? 0.25f : (-cases[i].z + 0.1f) / 100.1f;
        EXPECT_NEAR(d, want, 0.002f) << cases[i].what;
    }
    EXPECT_TRUE(nsTest::Near(At(52, 130), 0, 0, 0)) << "the depth pass writes no colour";

    // The normal pass leaves every quad where it is.
    m.draw(0, 0, 0, 0);
    EXPECT_TRUE(nsTest::Near(At(101, 130), 255, 0, 0)) << Str(At(101, 130));
    EXPECT_TRUE(nsTest::Near(At(98, 130), 0, 0, 0)) << "no shift";
    clSpriteStereo::set(nullptr);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
}

}  // namespace
