// Readable text for the sample pictures: a 5 x 7 bitmap font of the ASCII
// characters (a table kept here; no font file is read), a layout that fits a
// text into a box at the largest whole scale, and the writers that put a
// text, or a picture's file stem, across a sprite picture over its own
// colour. Font pages use the same glyphs in their cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

enum { GLYPH_W = 5, GLYPH_H = 7 };

// Whether pixel (x, y) of the glyph of `code` is set: ASCII 0x21..0x7E and
// their full-width forms (U+FF01..U+FF5E) have glyphs, every other code none.
bool HasAsciiGlyph(uint32_t code);
bool AsciiGlyphPixel(uint32_t code, int x, int y);

// A text laid out in a box of w x h pixels: lines break at '\n' and, where a
// line is too wide, after '_', ' ' or '-' (or anywhere in a long word); the
// block is centred at the largest whole scale that fits, at least 1 (a text
// that does not fit then runs off the box).
class clBitmapTextLayout {
public:
    clBitmapTextLayout(const std::string& text, int w, int h);
    // Whether box pixel (x, y) is on a letter.
    bool ink(int x, int y) const;
    int scale() const { return m_scale; }
    const std::vector<std::string>& lines() const { return m_lines; }
    // The box rectangle the text covers (left, top, right, bottom; exclusive).
    void bounds(int* left, int* top, int* right, int* bottom) const;

private:
    std::vector<std::string> m_lines;
    int m_scale = 1;
    int m_left = 0, m_top = 0;
    int m_width = 0, m_height = 0;
};

// Black or white, whichever reads better on `fill`.
stRGBA TextInk(stRGBA fill);

// The file name of picture `id` without folder and extension ("" when the
// row has no file).
std::string PictureStem(int id);
// The text the sample picture `id` carries: what a registered source gives,
// else "" (the picture keeps its plain colour); *ink, when given, gets the
// letters' colour.
std::string PictureText(int id, stRGBA* ink = nullptr);

// A source of picture texts: returns the text of picture `id`, or "" when it
// has none to give; it may set the letters' colour (*ink comes in as
// TextInk of the picture's colour). Writers of other areas register theirs
// with MKDATA_PICTURE_TEXT; the first source with a text wins.
using tdPictureTextFn = std::string (*)(int id, stRGBA* ink);
struct stPictureTextRegistrar {
    explicit stPictureTextRegistrar(tdPictureTextFn fn);
};

// Writes picture `id` at its path in its own colour with `text` across it
// (below the id bar code where the picture has one).
// Letters in `ink`, or in TextInk of the colour when null.
bool WriteSpritePictureText(const std::string& root, int id, const std::string& text, std::string& error,
                            const stRGBA* ink = nullptr);
// The same with the picture's file stem as the text.
bool WriteSpritePictureStem(const std::string& root, int id, std::string& error);

}  // namespace nsMkdata

#define MKDATA_PICTURE_TEXT(fn) \
    static ::nsMkdata::stPictureTextRegistrar MKDATA_CONCAT(s_mkdataPictureText_, __LINE__)(fn)
