/*
 * Checks the bitmap-font text code from character code to drawn quad. Table lookups come first,
 * then decoding and box measuring, then glyph placement through a sprite manager, and last a keyed
 * cluster of texts. Drawing tests share one pattern: begin() opens the manager, draw() enters one
 * quad per visible glyph, end() closes it, and the stored entries are then read by index. Expected
 * numbers mostly follow from font 1, with advances of 8 or 16 pixels and 20 x 20 cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/SpriteFont.h"
#include "common/SpriteFontCluster.h"
#include "common/SpriteTestSupport.h"

namespace {

using SpriteFontTest = nsTest::clSpriteTest;

// Glyph numbers follow the order of the codes a font holds, and -1 means the font lacks the code.
// In font 1, 'A' is 0x41 - 0x20 = 33. In font 6 the full-width forms run from glyph 3501 at
// 0xFF01, so 0xFF59 lies 0x58 further on.
TEST(SpriteFontTable, MapsHoldTheirCodesInGlyphOrder) {
    const struct {
        FONT_ID font;
        uint32_t code;
        int glyph;
    } cases[] = {
        {1, 0x20, 0},     {1, 'A', 33},      {1, 0x7E, 94},   {1, 0xD7, 95},    {1, 0x3000, 99},
        {1, 0xFF01, 101}, {1, 0xFF02, -1},   {1, 0xFF59, -1}, {1, 0xFF5A, 187}, {1, 0xFFE5, 192},
        {1, 0x4E00, -1},  {0, 'A', 33},      {5, 'A', 33},    {5, 0x4E00, 493}, {6, 0xFF59, 3501 + 0x58},
        {5, 0x10000, -1}, {5, 0xFFE5, 3595},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpriteFontGlyph(c.font, c.code), c.glyph) << c.font << " " << c.code;
    int n = 0;
    SpriteFontCodes(0, &n);
    EXPECT_EQ(n, 193);
    SpriteFontCodes(6, &n);
    EXPECT_EQ(n, 3596);
    for (FONT_ID f = 0; f < FONT_COUNT; ++f) {
        const stSpriteFontData& d = font_table[f];
        // A row of cells has to fit a page 1024 pixels wide.
        EXPECT_LE(d.columns * d.cellWidth, 1024) << f;
        // Fonts with more than 193 glyphs may spread over four pages; the others must fit on one.
        EXPECT_GE(d.cellsPerPage * (d.glyphCount > 193 ? 4 : 1), d.glyphCount) << f;
    }
    // Plain char may be signed, so the cast keeps the table index from going negative.
    EXPECT_EQ(asc2zen_2[static_cast<unsigned char>('A')], 0xFF21u);
    EXPECT_EQ(asc2zen_2[static_cast<unsigned char>(' ')], 0x3000u);
    EXPECT_EQ(asc2zen_2[static_cast<unsigned char>('-')], 0x2015u);
    EXPECT_EQ(asc2zen_2[static_cast<unsigned char>('~')], 0xFFE3u);
    EXPECT_EQ(asc2zen_1[10], 10u);
}

TEST_F(SpriteFontTest, TextDecodesConvertsAndSizesItsBox) {
    // Width is that of the widest line: "AB\nD" gives 2 * 8 = 16, and two lines of 16 give 32. The
    // tab and the zero code add no width, and line breaks with nothing after them add no height.
    // Literals such as "\xC3" "A" are split because the hex escape would otherwise swallow the A,
    // and the text holding a zero code needs its explicit length of 2.
    const struct {
        std::string in;
        bool full;
        std::u32string text;
        int font, width, height;
    } cases[] = {
        {"", false, U"", 1, 0, 0},
        {"AB\nD", false, U"AB\nD", 1, 16, 32},
        {"A1", true, U"\uFF21\uFF11", 1, 32, 16},
        {"a\tb", false, U"a\tb", 1, 16, 16},
        {"\xC3\xA9\xE3\x81\x82", false, U"\u00E9\u3042", 1, 32, 16},
        {"\xC3"
         "A",
         false, U"A", 1, 8, 16},  // an unfinished sequence is dropped
        {"\x80"
         "A",
         false, std::u32string(U"\0A", 2), 1, 8, 16},  // a stray continuation byte
        {"\xE3\xFE\x81\x82", false, U"\u3042", 1, 16, 16},
        {"\xF0\x9F\x98\x80", false, U"\U0001F600", 5, 20, 20},
        {" \n\n", true, U"\u3000\n\n", 0, 11, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        clSpriteFont t;
        t.setFontType(c.font);
        t.setString(c.in, c.full);
        EXPECT_EQ(t.getText(), c.text);
        EXPECT_EQ(t.getWidth(), c.width);
        EXPECT_EQ(t.getHeight(), c.height);
    }
    clSpriteFont w;
    w.setString(std::wstring(L"x~"), true);
    EXPECT_EQ(w.getText(), U"\uFF58\uFFE3");
    w.setFontType(9);
    EXPECT_EQ(w.font, 0);
    w.setFontType(5);
    // Column and row count in font 5's 20-pixel steps: 2 * 20 = 40 and 1 * 20 = 20.
    w.setFontPosition(2, 1);
    EXPECT_EQ(w.position[0], 40);
    EXPECT_EQ(w.position[1], 20);
}

// Datums 0 to 8 form a 3 x 3 grid: the remainder by 3 moves the box left by 0, 8 or 16, the
// quotient moves it up by 0, 16 or 32. Datums 10 to 13 take the four corners with 2 added on both
// axes, for example 100 - 16 + 2 = 86 for datum 11. Numbers 14 and 99 behave like 0.
TEST_F(SpriteFontTest, GlyphsArePlacedForEveryDatum) {
    clSpriteManager m(16);
    clSpriteFont t(&m);
    t.setFontType(1);                          // advance 8/16, cells 20 x 20
    t.setString(std::string("AB\nD"), false);  // box 16 x 32
    t.setPosition(100, 200);
    const struct {
        DATRUMS_ID datum;
        float x, y;  // top-left of the box
    } cases[] = {{0, 100, 200},  {1, 92, 200},  {2, 84, 200},   {3, 100, 184}, {4, 92, 184},   {5, 84, 184},
                 {6, 100, 168},  {7, 92, 168},  {8, 84, 168},   {9, 102, 194}, {10, 102, 202}, {11, 86, 202},
                 {12, 102, 170}, {13, 86, 170}, {14, 100, 200}, {99, 100, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datum);
        t.setDatrums(c.datum);
        float x = 0, y = 0, ax = 0, ay = 0;
        t.getStartPosition(&x, &y, &ax, &ay);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(ax, 100);
        // begin() empties the list of the previous pass, so the count stays at 3: A, B and D, with
        // no entry for the line break.
        m.begin();
        t.draw();
        m.end();
        ASSERT_EQ(m.getDrawCount(), 3);
        // Each cell is centred on its advance box: 2 pixels up and left.
        EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[0][0], c.x - 2);
        EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[0][1], c.y - 2);
        // B stands one advance of 8 to the right, less the 2 for centring its cell.
        EXPECT_FLOAT_EQ(m.getDrawEntry(1)->corner[0][0], c.x + 6);
        EXPECT_FLOAT_EQ(m.getDrawEntry(2)->corner[0][1], c.y + 14);  // the next line
        EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[2][0] - m.getDrawEntry(0)->corner[0][0], 20);
    }
    // Cells flush with the anchor: the first cell's corner is the position.
    t.setDatrums(10);
    m.begin();
    t.draw();
    m.end();
    EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[0][0], 100);
    EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[0][1], 200);

    // Centred text stays centred at any scale; the cells scale with it.
    t.setDatrums(4);
    t.setString(std::string("AB"), false);
    // Scaling works about the anchor at 100, so A's pen lands on 84 and its cell starts 2 * 2
    // further left, at 80. B follows at 84 + 16 - 4 = 96.
    t.setScale(2, 2);
    m.begin();
    t.draw();
    m.end();
    // The box 92..108 scales about 100 to 84..116; the pens follow it.
    EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[0][0], 80);
    EXPECT_FLOAT_EQ(m.getDrawEntry(1)->corner[0][0], 96);
    EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[2][0] - m.getDrawEntry(0)->corner[0][0], 40);
}

TEST_F(SpriteFontTest, BlanksAdvanceWithoutDrawing) {
    clSpriteManager m(16);
    clSpriteFont t(&m);
    t.setFontType(1);
    t.setPitch(3);
    // space, ideographic space, tab, full-width 'y' (no glyph), a code above 0xFFFF, then 'A'
    t.setString(std::wstring(L" \u3000\t\uFF59") + wchar_t(0x1F600) + L"A", false);
    m.begin();
    t.draw();
    m.end();
    // Stops the test here if A is not the sole entry, since entry 0 is read next.
    ASSERT_EQ(m.getDrawCount(), 1);
    // 8 + 16 + 8 + 16 + 16 advance plus five pitches before A, 2 left of its box.
    EXPECT_FLOAT_EQ(m.getDrawEntry(0)->corner[0][0], 8 + 16 + 8 + 16 + 16 + 5 * 3 - 2);
    const auto& e = *m.getDrawEntry(0);
    EXPECT_EQ(e.image, 45);
    EXPECT_EQ(e.layer, nsSpriteLayer::LAYER_FREE);
    EXPECT_EQ(e.blendMode, 0);

    int image = 0;
    teRect<stFontPoint> r{};
    ASSERT_TRUE(clSpriteFont::getUVData(&image, &r, 'A', 1));
    EXPECT_EQ(image, 45);
    // Glyph 33 is in the first row of 51 cells, so its left edge is 33 * 20 pixels and its bottom
    // edge 20, both divided by the page size.
    EXPECT_FLOAT_EQ(r.leftTop.x, 33 * 20 / 1024.0f);
    EXPECT_FLOAT_EQ(r.rightBottom.y, 20 / 1024.0f);
    EXPECT_FALSE(clSpriteFont::getUVData(&image, &r, 0xFF59, 1));
    EXPECT_FALSE(clSpriteFont::getUVData(&image, &r, 'A', 8));
    // Both outputs are optional; the result alone tells whether the glyph exists.
    ASSERT_TRUE(clSpriteFont::getUVData(nullptr, nullptr, 0x5B88, 5));  // on the second page
    ASSERT_TRUE(clSpriteFont::getUVData(&image, nullptr, 0x5B88, 5));
    EXPECT_EQ(image, 56);
}

TEST_F(SpriteFontTest, ClusterDrawsInKeyOrderAndTintsFromAnAnimation) {
    clSpriteManager m(8);
    // The cluster is given no manager of its own, so its texts reach m through this shared
    // default.
    clSpriteManager::setDefault(&m);
    {
        clSpriteFontCluster c;
        m.begin();
        // Indexing alone creates the text for a key; being empty, it draws nothing.
        c[3];
        c.draw();
        EXPECT_EQ(m.getDrawCount(), 0);
        // Key 7 is filled before key 1, yet A must come out as entry 0.
        c[7].setString(std::string("B"), false);
        c[1].setString(std::string("A"), false);
        // Four multipliers are followed by four offsets, with 256 standing for 1.0: 128 gives 0.5
        // and 64 gives 0.25. The tint stays with key 1, so B keeps 1.0.
        c[1].setColorTransform(256, 128, 256, 256, 0, 0, 64, 0);
        c.update();
        c.draw();
        m.end();
        ASSERT_EQ(m.getDrawCount(), 2);
        EXPECT_FLOAT_EQ(m.getDrawEntry(0)->modulateColor[1], 0.5f);
        EXPECT_FLOAT_EQ(m.getDrawEntry(0)->offsetColor[2], 0.25f);
        EXPECT_FLOAT_EQ(m.getDrawEntry(1)->modulateColor[1], 1.0f);
        // Clearing a key that was not created is accepted.
        c.clear(42);
        c.clear();
        EXPECT_EQ(c.size(), 0u);
    }
    // The default is static and m is local, so it must be reset before m goes out of scope.
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
