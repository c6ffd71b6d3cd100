// The IS14 transform: the modulated lapped transform over 640-sample frames
// (sine window of 1280 samples, 50 % overlap) computed through an orthonormal
// 640-point DCT-IV, itself a 320-point complex FFT (64 x 5) between pre- and
// post-twiddles. Analysis and synthesis invert each other; a coefficient is
// an eighth of the orthonormal one in 16-bit sample units.
#pragma once

#include <cstdint>

namespace nsIs14 {

constexpr int kFrameSamples = 640;
constexpr int kHalfFrame = 320;

// Orthonormal DCT-IV of 640 values (its own inverse); in and out may not alias.
void DctIv(const float* in, float* out);
// The direct O(N^2) sum, kept as the reference of the fast form.
void DctIvDirect(const double* in, double* out);

float Window(int n);  // n = 0..1279

// Synthesis of one frame: the coefficients' transform, windowed and added to
// the previous frame's half (history, 320 values, updated); 640 samples out,
// rounded to nearest and saturated.
void InverseMlt(const float* coefs, float* history, int16_t* out);
// Analysis of the 1280 samples prev (640) followed by cur (640).
void ForwardMlt(const float* prev, const float* cur, float* coefs);

}  // namespace nsIs14
