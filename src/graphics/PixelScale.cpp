/*
 * Scales layout lengths to pixels by one shared divisor, which LayoutViewport reads at each call;
 * with a divisor of 4, 640 becomes 160 and 3 becomes 1 instead of 0.
 */
#include "graphics/PixelScale.h"

#include "graphics/GL.h"

namespace nsPixelScale {
namespace {
int l_divisor = 1;
}

void SetDivisor(int divisor) { l_divisor = divisor >= 1 && divisor <= MAX_DIVISOR ? divisor : 1; }
int Divisor() { return l_divisor; }

int ToPixels(int layout) {
    if (l_divisor == 1 || layout <= 0) return layout;
    const int px = layout / l_divisor;
    return px > 0 ? px : 1;
}
}  // namespace nsPixelScale

void LayoutViewport(int x, int y, int w, int h) {
    using nsPixelScale::ToPixels;
    glViewport(x / nsPixelScale::Divisor(), y / nsPixelScale::Divisor(), ToPixels(w), ToPixels(h));
}
