// Table-driven sine and square root in single precision for code that calls
// them many times a frame (effects, scenery, the race console).
// fastmath_init() fills the tables once at start-up, before any user.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

extern float fast_sin_table[65536];  // one full turn
extern int fast_sqrt_table[65536];   // mantissa bits of the root, by exponent parity and top 15 bits

void fastmath_init();

// Beyond this the float sum in fsin runs out of integer bits.
constexpr float FSIN_DIRECT_LIMIT = 402.0f;

float fsin_reduced(float x);

// Any angle in radians; wraps every turn.
inline float fsin(float x) {
    if (!(std::fabs(x) < FSIN_DIRECT_LIMIT)) return fsin_reduced(x);
    // 1.5 * 2^23 leaves x * 65536 / 2pi, rounded, in the low mantissa bits.
    const float t = x * 10430.378f + 12582912.0f;
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    return fast_sin_table[bits & 0xFFFF];
}

// x must be +0 or positive: the sign bit is not handled.
inline float fsqrt(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    if (b == 0) return 0.0f;
    const uint32_t bits = ((((b - 0x3F800000u) >> 1) + 0x3F800000u) & 0x7F800000u) |
                          static_cast<uint32_t>(fast_sqrt_table[(b >> 8) & 0xFFFF]);
    float r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}
