#include "common/FastMath.h"

float fast_sin_table[65536];
int fast_sqrt_table[65536];

namespace {

float floatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int mantissaOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return static_cast<int>(bits & 0x7FFFFFu);
}

}  // namespace

void fastmath_init() {
    // A hair above 2pi / 65536; the table's entries depend on this exact step.
    const double step = 0x1.921fb6546df32p-14;
    for (int i = 0; i < 65536; ++i) fast_sin_table[i] = static_cast<float>(std::sin(i * step));
    for (uint32_t j = 0; j < 32768; ++j) {
        fast_sqrt_table[j] = mantissaOf(std::sqrt(floatFromBits((j << 8) | 0x40000000u)));          // 2..4
        fast_sqrt_table[j + 32768] = mantissaOf(std::sqrt(floatFromBits((j << 8) | 0x3F800000u)));  // 1..2
    }
}

float fsin_reduced(float x) {
    // Bring the angle into half a turn either side of 0 first. NaN and the
    // infinities come out as NaN, which reads a valid entry.
    const double turn = 2.0 * M_PI;
    const double xd = x;
    const double k = std::floor(xd * (1.0 / turn) + 0.5);
    const float r = static_cast<float>(xd - k * turn);
    const float t = r * 10430.378f + 12582912.0f;
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    return fast_sin_table[bits & 0xFFFF];
}
