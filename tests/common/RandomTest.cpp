/*
 * Checks clMTRandom against known Mersenne Twister draws, and the shared Rand functions by
 * sampling. Seeded generators must repeat exact values, while clock-seeded and shared ones can
 * only be held to their ranges. The two differ at the top: clMTRandom includes its upper bound,
 * Rand::Get leaves it out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "common/Random.h"

namespace {

// Taken by reference so that the caller's generator advances.
std::vector<int> Draws(clMTRandom& r, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(r());
    return v;
}

}  // namespace

TEST(RandomTest, SeededGeneratorsFollowTheSmallIntegerRule) {
    // Raw engine outputs for seed 5489: 3499211612, 581869302, 3890346734.
    const struct {
        int lo, hi;
        std::vector<int> want;
    } cases[] = {
        {1, 6, {1, 1, 4}},
        {0, 2147483647, {1351727964, 581869302, 1742863086}},
        {0, 1, {1, 0, 1}},
        {-10, 10, {7, 7, -3}},
        // Whole 32-bit range: the raw draw shifted by lo.
        {INT_MIN, INT_MAX, {1351727964, -1565614346, 1742863086}},
    };
    for (const auto& c : cases) {
        // For 0 to 2147483647 the result is the low 31 bits of the raw draw: 3499211612 -
        // 2147483648 = 1351727964.
        clMTRandom r(c.lo, c.hi, 5489);
        EXPECT_EQ(Draws(r, 3), c.want) << c.lo << ".." << c.hi;
    }
}

TEST(RandomTest, EqualSeedsGiveEqualSequencesPastAStateRefill) {
    clMTRandom a(0, 2147483647, 5489), b(0, 2147483647, 5489), c(0, 2147483647, 5490);
    int last = 0;
    bool differs = false;
    // MT19937 keeps 624 state words, so 10000 draws run through the state about 16 times.
    for (int i = 0; i < 10000; ++i) {
        last = a();
        EXPECT_EQ(b(), last);
        differs |= (c() != last);
    }
    EXPECT_EQ(last, int(4123659995u & 0x7FFFFFFFu));  // 10000th output of MT19937 for seed 5489
    EXPECT_TRUE(differs);
}

TEST(RandomTest, DegenerateRangesReturnTheirLowerEnd) {
    // Reversed bounds count as degenerate too: 7 to 3 gives 7.
    clMTRandom five(5, 5), seven(7, 3, 1234);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five(), 5);
        EXPECT_EQ(seven(), 7);
    }
}

TEST(RandomTest, ClockSeededGeneratorStaysInItsRange) {
    clMTRandom r(-3, 3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r();
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    // All of -3 to 3 must turn up; missing one in 2000 draws is practically impossible.
    EXPECT_EQ(seen.size(), 7u);
}

TEST(RandomTest, SharedGeneratorExcludesTheUpperEnd) {
    EXPECT_EQ(Rand::Get(3, 3), 3);
    EXPECT_EQ(Rand::GetFloat(2.0f, 2.0f), 2.0f);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = Rand::Get(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        const float f = Rand::GetFloat(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);                          // float rounding reaches hi for the top few draws
        const float g = Rand::GetFloat(5.0f, 2.0f);  // reversed bounds run downwards
        ASSERT_LE(g, 5.0f);
        ASSERT_GE(g, 2.0f);
    }
    // 0 to 9 are ten values, so 10 itself never came.
    EXPECT_EQ(seen.size(), 10u);
    const int wide = Rand::Get(INT_MIN, INT_MAX);  // span beyond int: no overflow
    (void)wide;
}
