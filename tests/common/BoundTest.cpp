#include <gtest/gtest.h>

#include "common/Bound.h"

TEST(BoundTest, StartsAtTheDefaultAndClampsWhatIsStored) {
    teBound<int, 0, 9999, 2011> year;
    EXPECT_EQ(int(year), 2011);
    const struct { int in, want; } cases[] = {{-5, 0}, {0, 0}, {500, 500}, {9999, 9999}, {10000, 9999}};
    for (const auto& c : cases) {
        year = c.in;
        EXPECT_EQ(int(year), c.want) << c.in;
    }
    teBound<char, -1, 9, -1> digit;
    EXPECT_EQ(digit, -1);
    digit = 12;
    EXPECT_EQ(digit, 9);
    static_assert(sizeof(digit) == 1, "a bounded field keeps its type's width");
}

TEST(BoundTest, UnsignedTakesANegativeInputAsLarge) {
    teBound<unsigned, 0, 999999, 0> n;
    n = static_cast<unsigned>(-1);
    EXPECT_EQ(unsigned(n), 999999u);
    n = 42u;
    EXPECT_EQ(unsigned(n), 42u);
}
