/*
 * Shaping curves for the engine: limiters, eased ramps, pulses, waves, a noise table and a lookup
 * table reader. Most ramps first map x to a 0..1 position with Norm and then bend it. Watch the
 * argument order, which differs between functions: many take the end before the start. Apart from
 * the noise table, built once on first use, nothing here keeps state.
 */
#include "engine/ekFunx.h"

#include <cmath>

#include "engine/geo/geoMath.h"

namespace ek {
namespace {

constexpr float kPi = geo::CAngle::PIF;

// Takes end before start, and the two must differ because their distance is the divisor. An end
// below the start is allowed and reverses the ramp.
float Norm(float x, float end, float start) { return (x - start) / (end - start); }
float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

}  // namespace

float AngSin(float rad) { return geo::CAngle::FromRad(rad).Sin(); }
float AngCos(float rad) { return geo::CAngle::FromRad(rad).Cos(); }

// Follows x up to the knee k, then bends along a parabola that flattens out at 1 when x is 2 - k.
// With k = 0.5, x = 1 gives 1 - 0.25 / 2 = 0.875. A k of 1 is a hard limit, as the middle branch
// and its division are then never reached.
float LimiterSmoothReguler(float x, float k) {
    if (x < k) return x;
    if (x < 2 - k) {
        float d = 2 - x - k;
        return 1 - d * d / (4 - 4 * k);
    }
    return 1;
}

float LimiterSmooth(float x, float k, float limit) {
    return limit * LimiterSmoothReguler(x / limit, k / limit);
}

// Parabola up to p, then a straight line of the same slope, so there is no kink. With p halfway
// both pieces give 1/3 at the join.
float SoleSmooth(float x, float p, float end, float start) {
    float t = Clamp01(Norm(x, end, start));
    float c = Norm(p, end, start);
    if (t < c) return t * t / (c * (2 - c));
    return (2 * t - c) / (2 - c);
}

// The mirrored case: straight up to p, then a parabola that levels out at the end. With p halfway
// both pieces meet at 2/3.
float SoleSmoothSym(float x, float p, float end, float start) {
    float t = Clamp01(Norm(x, end, start));
    float c = Norm(p, end, start);
    if (t < c) return 2 * t / (c + 1);
    return 1 - (1 - t) * (1 - t) / (1 - c * c);
}

// Eases in up to p, runs straight to q and eases out, so p must not lie beyond q, and q must stay
// short of the end or the last division is by 0. The factor h scales the total to 1: with p and q
// at 0.25 and 0.75, h is 2/3 and the midpoint gives 0.5.
float Smooth(float x, float p, float q, float end, float start) {
    float t = Clamp01(Norm(x, end, start));
    float c = Norm(p, end, start);
    float d = Norm(q, end, start);
    float h = 1 / (1 - c + d);
    if (t < c) return t * t * h / c;
    if (t < d) return (2 * t - c) * h;
    return 1 - (1 - t) * (1 - t) * h / (1 - d);
}

float Parabolic(float x, float end, float start) {
    float t = Norm(x, end, start);
    if (t < 0) return 0;
    if (t <= 1) return t * t;
    // Continues along the tangent at 1, so the slope stays 2 and t = 1.5 gives 2.
    return 2 * t - 1;
}

float ParabolicCut(float x, float end, float start) {
    float t = Norm(x, end, start);
    if (t < 0) return 0;
    if (t > 1) return 1;
    return t * t;
}

float Quadlic(float x, float k, float end, float start) {
    float t = Norm(x, end, start);
    if (t < 0) return 0;
    if (t <= 1) return k * t + (1 - k) * t * t;
    return k * t + (1 - k) * (2 * t - 1);
}

float QuadlicCut(float x, float k, float end, float start) {
    float t = Norm(x, end, start);
    if (t > 1) return 1;
    return Quadlic(x, k, end, start);
}

float Sqrtlike(float x, float k) {
    if (x < 0) x = 0;
    return k * x + (1 - k) * sqrtf(x);
}

float AreaSin(float x, float end, float start) {
    float t = Norm(x, end, start);
    if (t < 0) return 0;
    if (t > 1) return 1;
    return AngSin(kPi * t / 2);
}

float AreaCos(float x, float end, float start) {
    float t = Norm(x, end, start);
    if (t < 0) return 0;
    if (t > 1) return 1;
    return (1 - AngCos(kPi * t)) / 2;
}

float AreaRevSin(float x, float end, float start) {
    float t = Norm(x, end, start);
    if (t < 0) return 1;
    if (t > 1) return 0;
    return AngSin(kPi * (1 - t) / 2);
}

float Wedge(float x, float end, float start) { return Clamp01(Norm(x, end, start)); }

// Maps x0..x1 onto y0..y1 and clamps to the y range, so falling ramps work too: (0.175, 0.15, 0.2,
// 1, 0) gives 0.5. x0 and x1 must differ.
float UnivWedge(float x, float x0, float x1, float y0, float y1) {
    float y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    float lo = y0 < y1 ? y0 : y1, hi = y0 < y1 ? y1 : y0;
    return y < lo ? lo : (y > hi ? hi : y);
}

float ImpulseLike(float x, float a, float b, float c, float d) {
    if (x < b) return AngSin(kPi * Clamp01((x - a) / (b - a)) / 2);
    // Between b and c the quotient is above 1 and gets clamped, which holds the value at 1 until
    // the fall starts at c.
    return (1 - AngCos(kPi * Clamp01((d - x) / (d - c)))) / 2;
}

float AreaTri(float x, float end, float start) {
    return (1 - AngCos(2 * kPi * Clamp01(Norm(x, end, start)))) / 2;
}

float AreaHalfTri(float x, float end, float start) { return AngSin(kPi * Clamp01(Norm(x, end, start))); }

// Corners come latest first, a > b > c > d, the reverse of Trapezoid. Swapping the order makes the
// early tests return 0 or 1 in the wrong places.
float AreaSplitTri(float x, float a, float b, float c, float d) {
    if (x < d) return 0;
    if (x < c) return (1 - AngCos(kPi * Clamp01((x - d) / (c - d)))) / 2;
    if (x < b) return 1;
    if (x < a) return 1 - (1 - AngCos(kPi * Clamp01((x - b) / (a - b)))) / 2;
    return 0;
}

float AreaSplitHalfTri(float x, float a, float b, float c, float d) {
    if (x < d) return 0;
    if (x < c) return AngSin(kPi * Clamp01((x - d) / (c - d)) / 2);
    if (x < b) return 1;
    if (x < a) return AngSin(kPi * Clamp01((a - x) / (a - b)) / 2);
    return 0;
}

float Trapezoid(float x, float a, float b, float c, float d) {
    if (x < a) return 0;
    if (x < b) return Clamp01((x - a) / (b - a));
    if (x < c) return 1;
    if (x < d) return 1 - Clamp01((x - c) / (d - c));
    return 0;
}

float SqrtSin(float x) {
    float s = AngSin(2 * kPi * x);
    // The root is taken of the magnitude and the sign put back, as sqrtf of a negative value is
    // NaN.
    float r = sqrtf(fabsf(s));
    return s < 0 ? -r : r;
}

float SawWave(float x) {
    float f = x - truncf(x);
    // truncf rounds towards zero, so f is negative for negative x and needs its own branch: 0.75
    // and -0.25 both give 0.25.
    return x >= 0 ? 1 - f : -f;
}

float RevSawWave(float x) {
    float f = x - truncf(x);
    return x >= 0 ? f : f + 1;
}

namespace {

// Harmonics 1..100 with amplitude 1/k and fixed phases of our own; the
// extremes are measured so that the normalisation follows this very table.
struct stInvFreq {
    float tbl[1025];
    float offset, factor;
    stInvFreq() {
        for (int i = 0; i < 1024; ++i) {
            double sum = 0;
            for (int k = 1; k <= 100; ++k) {
                double phase = std::fmod(k * 0.6180339887498949 * k, 1.0) * 2.0 * M_PI;
                sum += std::sin(2.0 * M_PI * k * i / 1024.0 + phase) / k;
            }
            tbl[i] = static_cast<float>(sum);
        }
        // The extra entry repeats the first, so a reader that interpolates can use i + 1 without
        // wrapping.
        tbl[1024] = tbl[0];
        float lo = tbl[0], hi = tbl[0];
        for (int i = 1; i < 1024; ++i) {
            lo = tbl[i] < lo ? tbl[i] : lo;
            hi = tbl[i] > hi ? tbl[i] : hi;
        }
        offset = (lo + hi) * 0.5f;
        // With the offset removed, this scales the table's extremes to -1 and 1.
        factor = 2.0f / (hi - lo);
    }
};

const stInvFreq& InvFreq() {
    // Built in the first call, which pays for 102400 sine terms; later calls return the same
    // object.
    static const stInvFreq s;
    return s;
}

}  // namespace

const float* InvFreqTbl() { return InvFreq().tbl; }

float GetInvFreq(float x) {
    // The mask wraps x with a period of 1, for negative values as well: -0.25 gives -256, which
    // becomes 768.
    int i = static_cast<int>(x * 1024) & 1023;
    return InvFreq().tbl[i];
}

float GetInvFreqNormal(float x) {
    const stInvFreq& s = InvFreq();
    return (s.tbl[static_cast<int>(x * 1024) & 1023] - s.offset) * s.factor;
}

// The data must hold nNum + 1 points, evenly spaced over x from 0 to 1, with nNum at least 1. With
// nNum = 4, x = 0.3 falls in segment 1 at u = 0.2. Outside 0..1 the first or last segment is
// extended in a line.
float CTable::Get(const STableData& t, float x) {
    int n = t.nNum;
    const float* p = t.pData;
    int c = static_cast<int>(x * n);
    if (c < 1) return p[0] + (p[1] - p[0]) * n * x;
    if (c < n) {
        float u = (x - static_cast<float>(c) / n) * n;
        return p[c] + (p[c + 1] - p[c]) * u;
    }
    return p[n] + (p[n] - p[n - 1]) * n * (x - 1);
}

// Holds the end points where Get would extrapolate.
float CTable::GetCut(const STableData& t, float x) {
    if (x <= 0) return t.pData[0];
    if (x >= 1) return t.pData[t.nNum];
    return Get(t, x);
}

}  // namespace ek
