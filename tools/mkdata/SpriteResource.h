// Sample sprite pictures: one DDS per row of the image table, each drawn at
// the size it shows on the 1360 x 768 screen (the row's size times the
// largest scale a layout gives it, within 1024 pixels a side; the sprite
// layer maps any texture size onto the row's rectangle): a panel in a colour
// of its own with the picture's words (PictureWords.h) where a screen names
// them, the font pages' glyphs, the pictures other writers paint whole; the
// placeholder photo; the two sprite fragment programs.
#pragma once

#include <string>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

// The fill colour of picture `id` (alpha 255 for rows with alpha, too).
stRGBA SpriteColor(int id);
// Writes the picture of one image id (false for rows without a file).
bool WriteSpritePicture(const std::string& root, int id, std::string& error);
// The largest scale a layout draws picture `id` at (an animation part, or a
// screen whose code scales it): the texture is written at that multiple of
// the row's size. Negative ids are rows of the rectangle table (their atlas).
void NotePictureScale(int id, float sx, float sy);
struct stPictureScaleRegistrar {
    stPictureScaleRegistrar(int id, float sx, float sy) { NotePictureScale(id, sx, sy); }
};
// The texture size picture `id` is written at.
void PictureTextureSize(int id, int* w, int* h);
// Writes picture `id` at its path with a single colour, for pixel tests.
bool WriteSpritePictureColor(const std::string& root, int id, stRGBA colour, std::string& error);
// The placeholder photo's pixel (x, y): a grey diagonal pattern.
stRGBA NoDataPixel(int x, int y);

// Pictures painted whole by another area's writer (the HUD's atlases, whose
// rectangles each carry their own text; dials, frames, maps): a painter
// returns true and sets *pixel (top row first, over PictureTextureSize) for
// the pictures it paints; the first one wins.
using tdPicturePainterFn = bool (*)(int id, tdPixelFn* pixel);
struct stPicturePainterRegistrar {
    explicit stPicturePainterRegistrar(tdPicturePainterFn fn);
};
bool PaintedPicture(int id, tdPixelFn* pixel);

}  // namespace nsMkdata

#define MKDATA_PICTURE_SCALE(id, sx, sy) \
    static ::nsMkdata::stPictureScaleRegistrar MKDATA_CONCAT(s_mkdataPictureScale_, __LINE__)(id, sx, sy)
#define MKDATA_PICTURE_PAINTER(fn) \
    static ::nsMkdata::stPicturePainterRegistrar MKDATA_CONCAT(s_mkdataPicturePainter_, __LINE__)(fn)
