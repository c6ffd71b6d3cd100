/*
 * Decodes a text to code points, measures it and enters one sprite per visible glyph. Both
 * setString forms pass each code through append and finish with updateSize, whose width and height
 * getStartPosition uses to place the text about its anchor; draw then walks the same codes from
 * that start. draw must run while the manager is between begin and end, or entry turns the glyphs
 * away. Code that writes the public text or font directly has to call updateSize itself.
 */
#include "common/SpriteFont.h"

#include "common/ImageResourceManager.h"
#include "common/SpriteRectIndexEntry.h"

// The default manager is looked up once, here; a later setDefault does not move existing texts,
// and with none set draw does nothing.
clSpriteFont::clSpriteFont(clSpriteManager* m) : manager(m ? m : clSpriteManager::getDefault()) {}

void clSpriteFont::setFontType(FONT_ID f) {
    font = f >= 0 && f < FONT_COUNT ? f : 0;
    updateSize();
}

void clSpriteFont::append(uint32_t c, bool fullWidth) {
    // Controls map to themselves, so a line feed stays 10; 'A' (0x41) becomes 0xFF21.
    if (fullWidth && c < 128) c = c < 32 ? asc2zen_1[c] : asc2zen_2[c];
    text.push_back(static_cast<char32_t>(c));
}

void clSpriteFont::setString(const std::string& utf8, bool fullWidth) {
    text.clear();
    uint32_t pending = 0;
    int expected = 0;
    for (unsigned char b : utf8) {
        if (b < 0x80) {
            expected = 0;  // an unfinished sequence is dropped
            append(b, fullWidth);
        } else if (b >= 0xC0 && b <= 0xFD) {
            // The lead byte gives the number of continuation bytes and the mask for its own bits:
            // E3 81 82 has more = 2 and mask 0x0F, so pending goes 3, 0xC1, 0x3042.
            const int more = b <= 0xDF ? 1 : b <= 0xEF ? 2 : b <= 0xF7 ? 3 : b <= 0xFB ? 4 : 5;
            pending = b & (0x7Fu >> (more + 1));
            expected = more;
        } else if (expected > 0) {
            // 0xFE and 0xFF inside a sequence are skipped without ending it.
            if (b >= 0xFE) continue;
            pending = (pending << 6) | (b & 0x3Fu);
            if (--expected == 0) append(pending, fullWidth);
        } else {
            append(0, fullWidth);  // a stray continuation byte, 0xFE or 0xFF
        }
    }
    updateSize();
}

void clSpriteFont::setString(const std::wstring& w, bool fullWidth) {
    text.clear();
    for (wchar_t c : w) append(static_cast<uint32_t>(c), fullWidth);
    updateSize();
}

void clSpriteFont::updateSize() {
    const stSpriteFontData& f = font_table[font];
    int bottom = f.fullAdvance, line = 0;
    width = height = 0;
    for (char32_t ch : text) {
        const uint32_t c = static_cast<uint32_t>(ch);
        if (c == 10) {
            bottom += f.fullAdvance;
            line = 0;
            continue;
        }
        if (c >= 32) line += c < 128 ? f.halfAdvance : f.fullAdvance;
        if (line > width) width = line;
        // Height grows only when a character follows, so a trailing line feed adds no line. In
        // font 0, two ASCII letters, a line feed and one kana measure 14 by 22.
        if (bottom > height) height = bottom;
    }
}

void clSpriteFont::setFontPosition(float column, float row) {
    // Uses the advance of the font set now; a later setFontType leaves the position as it is.
    position[0] = column * font_table[font].fullAdvance;
    position[1] = row * font_table[font].fullAdvance;
}

void clSpriteFont::setPosition(float x, float y) {
    position[0] = x;
    position[1] = y;
}

void clSpriteFont::setScale(float x, float y) {
    scale[0] = x;
    scale[1] = y;
}

void clSpriteFont::setModulateColor(float r, float g, float b, float a) {
    const float v[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) modulateColor[i] = v[i];
}

void clSpriteFont::setOffsetColor(float r, float g, float b, float a) {
    const float v[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) offsetColor[i] = v[i];
}

void clSpriteFont::setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG, int addB,
                                     int addA) {
    setModulateColor(mulR / 256.0f, mulG / 256.0f, mulB / 256.0f, mulA / 256.0f);
    setOffsetColor(addR / 256.0f, addG / 256.0f, addB / 256.0f, addA / 256.0f);
}

void clSpriteFont::getStartPosition(float* x, float* y, float* anchorX, float* anchorY) const {
    const stSpriteFontData& f = font_table[font];
    const int W = width, H = height, F = f.fullAdvance, Cw = f.cellWidth, Ch = f.cellHeight;
    int dx = 0, dy = 0;
    // Datums 1 to 8 hang the text box on the anchor by its other corners, edge middles and centre;
    // 9 centres the text on one cell. In 10 to 13 the term (Cw - F) / 2 cancels the cell centring
    // done in draw. Divisions truncate towards zero: height 11 gives dy -5 in datum 4.
    switch (datum) {
        case 1:
            dx = -W / 2;
            break;
        case 2:
            dx = -W;
            break;
        case 3:
            dy = -H / 2;
            break;
        case 4:
            dx = -W / 2, dy = -H / 2;
            break;
        case 5:
            dx = -W, dy = -H / 2;
            break;
        case 6:
            dy = -H;
            break;
        case 7:
            dx = -W / 2, dy = -H;
            break;
        case 8:
            dx = -W, dy = -H;
            break;
        case 9:
            dx = (Cw - W) / 2, dy = (Ch - H) / 2;
            break;
        case 10:
            dx = (Cw - F) / 2, dy = (Ch - F) / 2;
            break;
        case 11:
            dx = (Cw - F) / 2 - W, dy = (Ch - F) / 2;
            break;
        case 12:
            dx = (Cw - F) / 2, dy = (Ch - F) / 2 - H;
            break;
        case 13:
            dx = (Cw - F) / 2 - W, dy = (Ch - F) / 2 - H;
            break;
        default:
            break;
    }
    if (x) *x = position[0] + dx;
    if (y) *y = position[1] + dy;
    if (anchorX) *anchorX = position[0];
    if (anchorY) *anchorY = position[1];
}

bool clSpriteFont::getUVData(int* image, teRect<stFontPoint>* rect, uint32_t code, FONT_ID fontId) {
    if (fontId < 0 || fontId >= FONT_COUNT || code > 0xFFFF) return false;
    const stSpriteFontData& f = font_table[fontId];
    const int g = SpriteFontGlyph(fontId, code);
    if (g < 0 || g >= f.glyphCount) return false;
    // In font 5, glyph 1200 is on page 1200 / 1156 = 1, image 56, in cell 44, which is column 10
    // of row 1.
    const int page = f.pages[g / f.cellsPerPage], cell = g % f.cellsPerPage;
    const int c = cell % f.columns, r = cell / f.columns;
    if (r >= f.rows) return false;
    const clImageResourceManager* m = clImageResourceManager::getInstance();
    const float* real = m ? m->getRealSize(page) : nullptr;
    if (!real || real[0] <= 0 || real[1] <= 0) return false;
    const float u = f.cellWidth / real[0], v = f.cellHeight / real[1];
    if (image) *image = page;
    if (rect) *rect = {{c * u, r * v}, {c * u + u, r * v + v}};
    return true;
}

void clSpriteFont::draw() {
    if (!manager || text.empty()) return;
    const stSpriteFontData& f = font_table[font];
    const int F = f.fullAdvance;
    float bx = 0, by = 0;
    getStartPosition(&bx, &by, nullptr, nullptr);
    // Cells are larger than the advance and are centred on it: font 0 starts (11 - 15) / 2 = -2
    // away, and neighbouring cells overlap.
    const float x0 = bx + (F - f.cellWidth) / 2;
    float x = x0, y = by + (F - f.cellHeight) / 2;
    for (char32_t ch : text) {
        uint32_t c = static_cast<uint32_t>(ch);
        if (c == 10) {
            x = x0;
            y += F;
            continue;
        }
        if (c > 0xFFFF) c = WSPC;
        // Code 0 and both spaces enter no sprite but still advance x below.
        const int g = (c == 0 || c == WSPC || c == WHSPC) ? -1 : SpriteFontGlyph(font, c);
        // A glyph number equal to the count is out of range too.
        if (g >= 0 && g < f.glyphCount) {
            const int page = f.pages[g / f.cellsPerPage];
            clSpriteRectIndexEntry e(page, f.columns, f.rows, static_cast<float>(f.cellWidth),
                                     static_cast<float>(f.cellHeight));
            e.setIndex(g % f.cellsPerPage);
            // Layout runs in unscaled units and is scaled about the anchor: anchor 100, x 122 and
            // scale 2 give 144.
            e.position[0] = (x - position[0]) * scale[0] + position[0];
            e.position[1] = (y - position[1]) * scale[1] + position[1];
            e.position[2] = position[2];
            e.depth = position[2];
            e.scale[0] = e.cellUv[0] * scale[0];
            e.scale[1] = e.cellUv[1] * scale[1];
            for (int i = 0; i < 4; ++i) {
                e.modulateColor[i] = modulateColor[i];
                e.offsetColor[i] = offsetColor[i];
            }
            e.stereoDepth = stereoVisualZ;
            e.layer = layer;
            manager->entry(e);
        }
        x += (c < 128 ? f.halfAdvance : F) + pitch;
    }
}
