/*
 * Compares klarCoreRunningSum, bit for bit, with a plain loop of float additions. FirstDifference
 * runs both on the same start, step and count and returns the index where they part, so -1 is the
 * pass condition. The test feeds it named edge cases first, then 60000 generated pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/core/KlarCoreRunningSum.h"

namespace {

// The chain of additions it stands for.
std::vector<float> Chain(float start, float step, int count) {
    std::vector<float> v(static_cast<size_t>(count));
    float x = start;
    for (int k = 0; k < count; ++k) {
        // The value is stored before the addition, so element 0 is start itself and element k
        // carries k separate roundings, which start + k * step would not.
        v[size_t(k)] = x;
        x += step;
    }
    return v;
}

// Index of the first value that differs in any bit, or -1.
int FirstDifference(float start, float step, int count) {
    std::vector<float> got(size_t(count) + 3, 12345.0f);
    klarCoreRunningSum(start, step, got.data(), count);
    const std::vector<float> want = Chain(start, step, count);
    // Comparing bytes tells 0.0 from -0.0, which == would accept as equal.
    for (int k = 0; k < count; ++k)
        if (std::memcmp(&got[size_t(k)], &want[size_t(k)], sizeof(float)) != 0) return k;
    return -1;
}

// ilogb gives the binade's exponent and a float has 23 fraction bits, so Ulp(1000.0f) is 2^(9 -
// 23) = 2^-14.
float Ulp(float binade) { return std::ldexp(1.0f, std::ilogb(binade) - 23); }

TEST(KlarCoreRunningSum, EqualsTheChainOfAdditionsToTheBit) {
    const struct {
        const char* what;
        float start, step;
        int count;
    } cases[] = {
        {"44.1 kHz at 48 kHz from 0", 0.0f, 0.91875f, 256},
        {"step 4.0 from a remainder", 0.7f, 4.0f, 256},
        {"a step of a few units in the last place", 0.3f, 3.0f * Ulp(0.3f), 256},
        // 1 + 2^-23 is exactly half a unit in [2, 4): the ties go to even.
        {"a step that ties in one binade", 0.0f, 1.0f + Ulp(1.0f), 256},
        {"a step that ties from the first addition", 2.0f, 1.5f * Ulp(2.0f), 256},
        {"a step below half a unit: the sum stands still", 1000.0f, 0.25f * Ulp(1000.0f), 256},
        {"a gain ramp in", 0.0f, 1.0f / 256.0f, 257},
        {"a gain ramp down to 0", 0.8f, -0.8f / 256.0f, 257},
        {"a ramp across 0", -0.3f, 0.6f / 256.0f, 257},
        {"toward 0 onto a binade's lowest number", 1.5f, -0.25f, 12},
        {"subnormal steps", 0.0f, 1e-40f, 257},
        {"a subnormal start", 3e-39f, 1e-41f, 257},
        {"negative, away from 0", -0.01f, -0.37f, 257},
        {"one value", 0.5f, 1.0f, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstDifference(c.start, c.step, c.count), -1) << c.what;

    // Positions and ramps of every kind, from a fixed generator.
    uint32_t x = 12345;
    // The state wraps modulo 2^32; its upper 24 bits fit a float exactly, so a draw is at least 0
    // and below 1.
    auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return float(x >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 60000; ++i) {
        float start = next(), step = 0.0f;
        switch (i % 5) {
            case 0:
                step = 0.01f + 3.99f * next();
                break;  // the resampler's range
            case 1:
                step = std::ldexp(1.0f + next(), -int(next() * 30));
                break;
            case 2: {  // a ramp between two gains, either way
                const float target = 2.0f * next() - 0.5f;
                start = 2.0f * next() - 0.5f;
                // With 257 values, index 256 lands on target but for rounding.
                step = (target - start) * (1.0f / 256.0f);
                break;
            }
            case 3:
                // Between 1 and 2 the nudge of 2^-23 is the step's last bit, so sums in [2, 4) can
                // fall on ties.
                step = float(int(next() * 4096)) / 1024.0f + Ulp(1.0f) * (next() < 0.5f ? 1 : -1);
                break;
            default:
                // Exponents reach down to -139, so some steps are subnormal.
                step = std::ldexp(next(), -int(next() * 140)) * (next() < 0.5f ? 1 : -1);
                break;
        }
        ASSERT_EQ(FirstDifference(start, step, 257), -1) << "start " << start << " step " << step;
    }
}

}  // namespace
