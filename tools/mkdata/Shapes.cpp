/*
 * Works out how much of a pixel a shape covers from the signed distance between the pixel's centre
 * and the outline, then blends 8-bit colours by that coverage. The shape functions end in
 * FromDistance, except PolylineDistance, which hands back the bare distance so that the caller
 * picks the width. PanelPixel joins both halves: two RoundedRect coverages drive Mix, Shade and
 * Over. Nothing is kept between calls, so pixels can be computed in any order.
 */
#include "mkdata/Shapes.h"

#include <algorithm>
#include <cmath>

namespace nsMkdata {

namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Coverage from a signed distance (negative inside), one pixel of blur.
float FromDistance(float d) { return std::min(1.0f, std::max(0.0f, 0.5f - d)); }

// Projects the point onto the segment's line and clamps t to 0..1, so a point past an end measures
// to that end; this gives Segment its round ends. A segment of no length takes t = 0 and acts as a
// dot instead of dividing by zero.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    return Length(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Clamping comes before the half is added, so the largest value is 255.5, which truncates to 255
// and cannot wrap.
uint8_t Clamp8(float v) { return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, v)) + 0.5f); }

}  // namespace

float RoundedRect(int x, int y, float left, float top, float right, float bottom, float radius) {
    const float px = x + 0.5f, py = y + 0.5f;
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Half extents of the box left after taking the radius off each side. For a 0..10 square of
    // radius 2, pixel (0, 0) has qx = qy = 4.5 - 3 = 1.5, so its distance is 2.12 - 2 = 0.12 and
    // its coverage 0.38.
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return FromDistance(outside + inside - radius);
}

float Disc(int x, int y, float cx, float cy, float r) {
    return FromDistance(Length(x + 0.5f - cx, y + 0.5f - cy) - r);
}

float Ring(int x, int y, float cx, float cy, float inner, float outer) {
    const float d = Length(x + 0.5f - cx, y + 0.5f - cy);
    return std::min(FromDistance(d - outer), FromDistance(inner - d));
}

float Segment(int x, int y, float x0, float y0, float x1, float y1, float width) {
    return FromDistance(SegmentDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1) - width / 2);
}

float PolylineDistance(int x, int y, const std::vector<float>& xy, bool closed) {
    const size_t n = xy.size() / 2;
    float best = 1e9f;
    // A closed outline takes one more step, which the modulo wraps to the first point: three
    // points give 0-1, 1-2, 2-0. With no segment to measure, the result stays at 1e9.
    for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        const size_t j = (i + 1) % n;
        best = std::min(best, SegmentDistance(x + 0.5f, y + 0.5f, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]));
    }
    return best;
}

stRGBA Over(stRGBA under, stRGBA top, float a) {
    // Colours are not premultiplied, hence the division by outA below. Opaque white at a = 0.5
    // over a clear pixel stays 255 in colour and gets alpha 128.
    a = std::min(1.0f, std::max(0.0f, a)) * top.a / 255.0f;
    const float ua = under.a / 255.0f;
    const float outA = a + ua * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    const auto ch = [&](uint8_t u, uint8_t t) { return Clamp8((t * a + u * ua * (1 - a)) / outA); };
    return {ch(under.r, top.r), ch(under.g, top.g), ch(under.b, top.b), Clamp8(outA * 255.0f)};
}

stRGBA Mix(stRGBA a, stRGBA b, float t) {
    const auto ch = [t](uint8_t x, uint8_t y) { return Clamp8(x + (y - x) * t); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

stRGBA Shade(stRGBA c, float amount) {
    const stRGBA to = amount > 0 ? stRGBA{255, 255, 255, c.a} : stRGBA{0, 0, 0, c.a};
    return Mix(c, to, std::fabs(amount));
}

stRGBA PanelPixel(int x, int y, int w, int h, stRGBA fill, bool alpha, float radius, float rim) {
    // Most pixels lie clear of the rim and the corners: the fill itself.
    const float edge = rim + 1.0f;
    // The shortcut must hold only where both coverages below are 1, or a seam would show between
    // the two paths.
    const bool coreX = x >= edge && x + 1 <= w - edge, coreY = y >= edge && y + 1 <= h - edge;
    const bool middleX = x >= radius + rim && x + 1 <= w - radius - rim;
    const bool middleY = y >= radius + rim && y + 1 <= h - radius - rim;
    if (coreX && coreY && (middleX || middleY)) return fill;
    const float body = RoundedRect(x, y, 0, 0, static_cast<float>(w), static_cast<float>(h), radius);
    // The inner radius shrinks by the rim so that both corner curves share a centre; a rim wider
    // than the radius gives square inner corners.
    const float inner = RoundedRect(x, y, rim, rim, w - rim, h - rim, std::max(0.0f, radius - rim));
    stRGBA c = Mix(Shade(fill, -0.45f), fill, inner);
    if (!alpha) return Over(Shade(fill, -0.45f), c, body);
    c.a = Clamp8(fill.a * body);
    return c;
}

}  // namespace nsMkdata
