// The screen targets' pixels per layout unit. Every size and viewport the
// program states (the 2D layout, the 3D render size, each view) is in layout
// units; the screen-sized targets and their viewports hold a 1/divisor of
// them each way. The cabinet renders at 1; runs that check the flow of
// screens, not their pixels, take a larger divisor to spare a software driver.
#pragma once

namespace nsPixelScale {
constexpr int MAX_DIVISOR = 8;
// Out of 1..MAX_DIVISOR: 1.
void SetDivisor(int divisor);
int Divisor();
// A length in layout units in pixels (a positive length keeps at least one).
int ToPixels(int layout);
}  // namespace nsPixelScale

// glViewport of a rectangle given in layout units.
void LayoutViewport(int x, int y, int w, int h);
