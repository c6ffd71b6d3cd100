// Sample sprite pictures: one DDS per row of the image table at the row's
// size, in a colour of its own with the id as a bar code along the top and
// the picture's text (BitmapText.h) where it has one, so a screenshot shows
// which picture is where (font pages: the ASCII glyphs, a block in every
// other cell); the placeholder photo; the two sprite fragment programs.
#pragma once

#include <string>

#include "mkdata/DdsFile.h"

namespace nsMkdata {

// The fill colour of picture `id` (alpha 255 for rows with alpha, too).
stRGBA SpriteColor(int id);
// Writes the picture of one image id (false for rows without a file).
bool WriteSpritePicture(const std::string& root, int id, std::string& error);
// Writes picture `id` at its path with a single colour, for pixel tests.
bool WriteSpritePictureColor(const std::string& root, int id, stRGBA colour, std::string& error);
// The placeholder photo's pixel (x, y): a grey diagonal pattern.
stRGBA NoDataPixel(int x, int y);

}  // namespace nsMkdata
