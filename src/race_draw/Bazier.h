// clBazier<N>: a Bezier curve through control points of N floats each, used
// to bend a tail-light trail into a smooth streak.
#pragma once

#include <vector>

#include "common/Matrix.h"

// The binomial factors are kept in coefficients and recomputed when the point count changes, so
// GetPoint only has to form the powers of t and 1 - t.
template <int N>
class clBazier {
public:
    clBazier() : capacity(1), count(1), points(1, 0.0f), coefficients(1, 0.0f) {}

    // A capacity below the current point count is ignored, so points in use are never cut off.
    void SetCapacity(int c) {
        if (count > c) return;
        capacity = c;
        points.resize(static_cast<size_t>(N * c), 0.0f);
        coefficients.resize(static_cast<size_t>(N * capacity), 0.0f);
        Coefficients();
    }
    // Call this before SetControlPoints, which copies as many points as count says. Storage grows
    // when needed but never shrinks here.
    void SetPointCount(int m) {
        if (m == count || m < 1) return;
        count = m;
        if (m > capacity) {
            capacity = m;
            points.resize(static_cast<size_t>(N * m), 0.0f);
            coefficients.resize(static_cast<size_t>(N * m), 0.0f);
        }
        Coefficients();
    }
    // p must hold N * count floats: three floats for each of four points means 12 are read.
    void SetControlPoints(const float* p) {
        for (int i = 0; i < N * count; ++i) points[static_cast<size_t>(i)] = p[i];
    }
    // 0 <= t < 1; t = 0 is control point 0.
    void GetPoint(float t, float* out) const {
        if (t == 0.0f) {
            for (int c = 0; c < N; ++c) out[c] = points[static_cast<size_t>(c)];
            return;
        }
        for (int c = 0; c < N; ++c) out[c] = 0.0f;
        for (int i = 0; i < count; ++i) {
            // The weight is coefficient * t^i * (1 - t)^(count - 1 - i). With four points, t = 0.5
            // and i = 1, that is 3 * 0.5 * 0.25 = 0.375.
            double p = 1.0;
            for (int k = 0; k < i; ++k) p *= t;
            double q = 1.0;
            for (int k = 0; k < count - 1 - i; ++k) q *= 1.0 - static_cast<double>(t);
            const float w = static_cast<float>(static_cast<double>(coefficients[static_cast<size_t>(i)]) * p * q);
            for (int c = 0; c < N; ++c) out[c] += w * points[static_cast<size_t>(N * i + c)];
        }
    }

    int capacity;
    int count;
    std::vector<float> points;
    std::vector<float> coefficients;

private:
    // Computes n! / ((n - i)! * i!); four points give n = 3 and the factors 1, 3, 3, 1.
    void Coefficients() {
        const int n = count - 1;
        for (int i = 0; i < count && static_cast<size_t>(i) < coefficients.size(); ++i)
            coefficients[static_cast<size_t>(i)] =
                static_cast<float>(GetFactorial(n)) /
                (static_cast<float>(GetFactorial(n - i)) * static_cast<float>(GetFactorial(i)));
    }
};
