#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/FastMath.h"

namespace {

class FastMathTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fastmath_init(); }
};

uint32_t BitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

TEST_F(FastMathTest, SineReadsTheTableAtTheRoundedQuarterTurns) {
    EXPECT_EQ(fsin(0.0f), 0.0f);
    EXPECT_EQ(fsin(float(M_PI / 2)), fast_sin_table[16384]);
    EXPECT_NEAR(fast_sin_table[16384], 1.0f, 1e-7f);
    EXPECT_EQ(fsin(float(-M_PI / 2)), fast_sin_table[49152]);
    EXPECT_NEAR(fast_sin_table[49152], -1.0f, 1e-7f);
    EXPECT_EQ(fast_sin_table[1], float(std::sin(9.587380311059933e-05)));

    // A second fill gives the same tables.
    std::vector<float> sinCopy(fast_sin_table, fast_sin_table + 65536);
    std::vector<int> sqrtCopy(fast_sqrt_table, fast_sqrt_table + 65536);
    fastmath_init();
    EXPECT_EQ(std::memcmp(sinCopy.data(), fast_sin_table, sizeof fast_sin_table), 0);
    EXPECT_EQ(std::memcmp(sqrtCopy.data(), fast_sqrt_table, sizeof fast_sqrt_table), 0);
}

TEST_F(FastMathTest, SineStaysWithinTheTableStepAtAnyAngle) {
    // Half a table step in angle plus the rounding of the index product.
    const double bound = 1e-4;
    double worst = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        const float x = i * 0.002013f;  // about -402.6 .. 402.6, across the switch to reduction
        worst = std::max(worst, std::fabs(double(fsin(x)) - std::sin(double(x))));
    }
    EXPECT_LT(worst, bound);
    for (float x : {402.0f, -402.0f, 500.0f, -777.7f, 4096.5f, 1e5f, -123456.75f, 1e6f}) {
        EXPECT_NEAR(fsin(x), std::sin(double(x)), bound) << x;
    }
    // Not an angle: no crash, a table value.
    EXPECT_EQ(fsin(NAN), fast_sin_table[0]);
    EXPECT_EQ(fsin(INFINITY), fast_sin_table[0]);
}

TEST_F(FastMathTest, SineBelowTheLimitIsTheDirectTableRead) {
    // Up to the limit the result must stay bit for bit what the direct formula gives.
    for (float x : {0.1f, -1.0f, 3.14159f, 100.25f, -250.5f, 401.99f, -401.99f}) {
        const float t = x * 10430.378f + 12582912.0f;
        EXPECT_EQ(BitsOf(fsin(x)), BitsOf(fast_sin_table[BitsOf(t) & 0xFFFF])) << x;
    }
}

TEST_F(FastMathTest, SquareRoot) {
    EXPECT_EQ(fsqrt(0.0f), 0.0f);
    EXPECT_EQ(fsqrt(4.0f), 2.0f);
    EXPECT_EQ(fsqrt(1.0f), 1.0f);
    EXPECT_EQ(fsqrt(16.0f), 4.0f);
    EXPECT_NEAR(fsqrt(2.0f), std::sqrt(2.0f), std::sqrt(2.0f) * 0x1p-15f);
    // Only the top 15 mantissa bits of the argument count: relative error below 2^-16.
    double worst = 0.0;
    for (float x = 1e-30f; x < 1e30f; x *= 1.0137f) {
        const double want = std::sqrt(double(x));
        worst = std::max(worst, std::fabs(fsqrt(x) - want) / want);
    }
    EXPECT_LT(worst, 0x1p-16);
}
