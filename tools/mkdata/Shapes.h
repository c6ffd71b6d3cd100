// The sample pictures' shapes, as antialiased coverage in pixel space:
// rounded panels with a rim, discs and rings, thick line segments (ticks,
// needles, course outlines), bars, and the colour arithmetic to lay them
// over each other.
#pragma once

#include <cstdint>
#include <vector>

#include "mkdata/DdsFile.h"

namespace nsMkdata {

// Coverage 0..1 of pixel (x, y) (its centre at x + 0.5, y + 0.5).
float RoundedRect(int x, int y, float left, float top, float right, float bottom, float radius);
float Disc(int x, int y, float cx, float cy, float r);
float Ring(int x, int y, float cx, float cy, float inner, float outer);
// A segment from (x0, y0) to (x1, y1) of the given width, with round ends.
float Segment(int x, int y, float x0, float y0, float x1, float y1, float width);
// The distance from the pixel's centre to the nearest of the segments of a
// closed or open polyline (for outlines drawn at any width).
float PolylineDistance(int x, int y, const std::vector<float>& xy, bool closed);

// `top` laid over `under` at coverage a (0..1), alpha combined.
stRGBA Over(stRGBA under, stRGBA top, float a);
stRGBA Mix(stRGBA a, stRGBA b, float t);
// A colour made lighter (amount > 0) or darker (amount < 0), alpha kept.
stRGBA Shade(stRGBA c, float amount);

// A panel over a w x h picture: the fill inside a rim of `rim` pixels in a
// darker shade; clear outside the rounded corners when the picture has
// alpha (else the rim's shade).
stRGBA PanelPixel(int x, int y, int w, int h, stRGBA fill, bool alpha, float radius, float rim);

}  // namespace nsMkdata
