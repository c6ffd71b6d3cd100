// What the sample pictures say: each screen's writer registers a source that
// gives the words of its pictures (the screen's own texts) and the letters'
// colour; the picture writer draws them with the text face (TextDraw.h) over
// the picture's panel. A picture no source names stays a plain panel.
#pragma once

#include <string>
#include <vector>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/TextDraw.h"

namespace nsMkdata {

// The file name of picture `id` without folder and extension ("" when the
// row has no file).
std::string PictureStem(int id);
// The text the sample picture `id` carries: what a registered source gives,
// else "" (the picture is a plain panel); *ink, when given, gets the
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

// The digit sheets: the first picture of each run of ten pictures showing
// the digits 0..9, and the HUD's rectangle rows of the same (DigitRow: its
// first row).
const std::vector<int>& DigitSheets();
const std::vector<int>& DigitRows();
// The words the HUD atlases show on a rectangle row ("" for none).
std::string HudRowText(int row);

// Writes picture `id` at its path as a panel in its own colour with `text`
// across it, letters in `ink` (TextInk of the colour when null).
bool WriteSpritePictureText(const std::string& root, int id, const std::string& text, std::string& error,
                            const stRGBA* ink = nullptr);

}  // namespace nsMkdata

#define MKDATA_PICTURE_TEXT(fn) \
    static ::nsMkdata::stPictureTextRegistrar MKDATA_CONCAT(s_mkdataPictureText_, __LINE__)(fn)
