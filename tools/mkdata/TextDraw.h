// The sample pictures' one text face: glyphs rendered at generation time
// from the Debian font packages the run and test commands install
// (DejaVu Sans Bold for Latin, DejaVu Sans Mono Bold for the half-width
// cells of font pages, VL Gothic for kana, kanji and full-width forms), as
// 8-bit coverage. A layout fits a text into a box at the largest
// pixel size that fits, wrapping at spaces; a glyph can also be drawn alone
// into a font page's cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/DdsFile.h"

namespace nsMkdata {

// Where the faces are looked for; the first that opens is used.
const std::vector<std::string>& LatinFaceFiles();
const std::vector<std::string>& MonoFaceFiles();
const std::vector<std::string>& JapaneseFaceFiles();
// Whether both faces opened (else *why says which file is missing).
bool TextFacesReady(std::string* why = nullptr);

// UTF-8 to code points (a bad byte becomes U+FFFD).
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// One glyph's coverage at a pixel size (the em square), placed on the
// baseline: pen-relative left and top, advance in pixels.
struct stGlyphImage {
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> alpha;  // w * h, top row first
};
// `mono`: Latin from the fixed-pitch face (whose advance is 0.6 of the size).
const stGlyphImage& Glyph(uint32_t code, int px, bool mono = false);
// Ascender and descender of the Latin face at a pixel size (descender > 0).
void FaceMetrics(int px, int* ascender, int* descender);
// Whether a face has a glyph for the code.
bool HasGlyph(uint32_t code);

// A text laid out in a box of w x h pixels: lines break at '\n' and, where a
// line is too wide, at spaces (or anywhere in a long word); the block is
// centred at the largest size from maxPx down that fits inside the margin
// (at least minPx; a text that does not fit then runs off the box).
class clTextLayout {
public:
    clTextLayout(const std::string& text, int w, int h, int maxPx = 0, int margin = -1, int minPx = 6);
    // Coverage 0..255 of box pixel (x, y).
    uint8_t coverage(int x, int y) const;
    bool ink(int x, int y) const { return coverage(x, y) >= 128; }
    int px() const { return m_px; }
    // Height of a capital letter at the layout's size.
    int capHeight() const;
    const std::vector<std::u32string>& lines() const { return m_lines; }
    // The box rectangle the letters cover (left, top, right, bottom; exclusive).
    void bounds(int* left, int* top, int* right, int* bottom) const;

private:
    int m_w, m_h, m_px = 0;
    std::vector<std::u32string> m_lines;
    std::vector<uint8_t> m_alpha;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// Black or white, whichever reads better on `fill`.
stRGBA TextInk(stRGBA fill);

}  // namespace nsMkdata
