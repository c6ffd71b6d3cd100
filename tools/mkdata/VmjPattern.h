// The stereoscopic monitor's five-view test picture: a 24-bit Windows bitmap
// in which pixel column c of row r belongs to view (c + r / 3) mod 5.
#pragma once

#include <string>

namespace nsMkdata {
// Colours of views 0..4 (red, green, blue, yellow, white) as 0xRRGGBB.
extern const unsigned VMJ_VIEW_COLOUR[5];
int VmjView(int column, int row);
// The bitmap file (40-byte info header, bottom-up rows); each view's pixels
// carry its colour, and black in the strokes of its number (1..5) drawn large.
std::string VmjPatternBitmap(int width = 1360, int height = 768);
}  // namespace nsMkdata
