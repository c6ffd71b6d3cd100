/*
 * Sets the first draw base to values inside and outside the table and checks which value is kept.
 */
#include <gtest/gtest.h>

#include "seq/TestCarDisp.h"

TEST(TestCarDispTest, FirstDrawBaseKeepsOnlyTableSlots) {
    struct {
        // The order matters: 1024 and -1 leave the 1023 set before them, and -5 leaves the 0.
        int value, kept;
    } cases[] = {{5, 5}, {1023, 1023}, {1024, 1023}, {-1, 1023}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        clTestCarDisp::SetFirstDrawBase(c.value);
        EXPECT_EQ(clTestCarDisp::GetFirstDrawBase(), c.kept) << c.value;
    }
}
