// The bitmap fonts: eight rows of glyph metrics and page images, the two
// character maps (code -> glyph number) and the full-width conversion of
// ASCII. A glyph g lies in cell g % cellsPerPage of page g / cellsPerPage.
#pragma once

#include <cstdint>

typedef int FONT_ID;     // row of font_table, 0..7
typedef int DATRUMS_ID;  // alignment datum, 0..14

enum : uint32_t { WSPC = 0x3000, WHSPC = 0x20 };

struct stSpriteFontData {
    int glyphCount;
    int halfAdvance;  // characters below 128
    int fullAdvance;  // characters of 128 and above; also the line pitch
    int cellWidth, cellHeight;
    int columns, rows;
    int cellsPerPage;
    const int* pages;        // image ids
    const int16_t* codeMap;  // 2048 block numbers, then blocks of 32 glyphs
};

enum { FONT_COUNT = 8 };
extern const stSpriteFontData font_table[FONT_COUNT];
extern const uint32_t asc2zen_1[32];
extern const uint32_t asc2zen_2[129];

// The glyph of `code` in `font`, -1 when it has none.
int SpriteFontGlyph(FONT_ID font, uint32_t code);
// Every code the font shows, in glyph order (count in *n).
const uint32_t* SpriteFontCodes(FONT_ID font, int* n);
