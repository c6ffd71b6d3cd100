// Inside one binade (numbers of one sign and exponent, spaced u apart) adding
// a step to a number on that grid rounds the step alone: the result is the
// number plus the step rounded to a whole number of u, the same increment on
// every addition, unless the step lies exactly halfway between two multiples
// of u (then the tie goes to the even result and the increment alternates).
// So each run of additions that stays inside one binade is a straight line
// with exact terms v + j x d, and only the additions that cross into another
// binade, or that tie, are done one by one.
#include "sound/core/KlarCoreRunningSum.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

// Whether step, counted in units of the last place of numbers whose exponent
// field is e, ends in exactly half a unit.
bool HalfUnit(float step, uint32_t e) {
    const uint32_t b = Bits(step);
    uint32_t se = (b >> 23) & 0xFFu;
    uint32_t m = b & 0x7FFFFFu;
    if (se == 0)
        se = 1;  // subnormal: the smallest exponent, no hidden bit
    else
        m |= 0x800000u;
    if (se >= e) return false;  // a whole number of units
    const uint32_t shift = e - se;
    if (shift > 24) return false;  // less than half a unit
    return (m & ((1u << shift) - 1u)) == (1u << (shift - 1u));
}

// out[j - 1] = v + j x d for j = 1, 2, ... up to n, as long as the terms
// stay within [lo, hi] (magnitudes); every term inside is exact, and a term
// whose exact value leaves the range rounds outside it too. Returns the count
// written; up to 3 floats past it may be overwritten.
int Line(float v, float d, float lo, float hi, float* out, int n) {
    const __m128 vv = _mm_set1_ps(v), dv = _mm_set1_ps(d), four = _mm_set1_ps(4.0f);
    const __m128 lov = _mm_set1_ps(lo), hiv = _mm_set1_ps(hi);
    const __m128 sign = _mm_set1_ps(-0.0f);
    __m128 jv = _mm_setr_ps(1.0f, 2.0f, 3.0f, 4.0f);
    int j = 0;
    while (j < n) {
        const __m128 t = _mm_add_ps(vv, _mm_mul_ps(jv, dv));
        const __m128 a = _mm_andnot_ps(sign, t);
        const int inside = _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(a, lov), _mm_cmple_ps(a, hiv)));
        _mm_storeu_ps(out + j, t);
        if (inside != 0xF) {
            // The terms move one way, so the inside ones come first.
            j += __builtin_ctz(~unsigned(inside));
            return j < n ? j : n;
        }
        j += 4;
        jv = _mm_add_ps(jv, four);
    }
    return n;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof(f));
    return f;
}

}  // namespace

void klarCoreRunningSum(float start, float step, float* out, int count) {
    if (count <= 0) return;
    float v = start;
    out[0] = v;
    int k = 1;
    while (k < count) {
        const float r = v + step;
        const uint32_t vb = Bits(v), rb = Bits(r);
        const uint32_t e = (vb >> 23) & 0xFFu;
        // Same sign and exponent, a normal number, no tie: a straight run.
        if (((vb ^ rb) >> 23) == 0 && e != 0 && e != 0xFFu && !HalfUnit(step, e)) {
            // Stay inside the binade; at its lowest number the grid below is
            // finer, so a run toward zero stops one unit above it.
            const float lo = FromBits((e << 23) | 1u), hi = FromBits((e << 23) | 0x7FFFFFu);
            const int m = Line(v, r - v, lo, hi, out + k, count - k);
            if (m >= 1) {
                k += m;
                v = out[k - 1];
                continue;
            }
        }
        out[k++] = r;
        v = r;
    }
}
