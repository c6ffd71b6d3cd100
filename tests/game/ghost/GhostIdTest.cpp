/*
 * Checks that clGhostId pulls an out-of-range number or m_pcbid, negatives included, to the
 * field's upper limit, and that ids order strictly.
 */
#include <gtest/gtest.h>

#include "game/ghost/GhostId.h"

TEST(GhostId, BoundsClampAndTheTableOrder) {
    clGhostId empty;
    EXPECT_TRUE(empty == clGhostId());
    EXPECT_TRUE(empty != clGhostId(clGhostId::TYPE_NONE, 1, 0));
    EXPECT_EQ(clGhostId(clGhostId::PPL, 1234567, 5).m_number, 999999u);
    EXPECT_EQ(clGhostId(clGhostId::PPL, -1, 5).m_number, 999999u);
    EXPECT_EQ(clGhostId(clGhostId::PPL, 7, -1).m_pcbid, 2147483647u);
    // Type weighs first, then m_pcbid, then the number: number 999999 under m_pcbid 0 precedes
    // number 0 under 1.
    EXPECT_TRUE(clGhostId(clGhostId::PPL, 999999, 0) < clGhostId(clGhostId::PPL, 0, 1));
    EXPECT_TRUE(clGhostId(clGhostId::PPL, 999999, 9) < clGhostId(clGhostId::NPL, 0, 0));
    EXPECT_FALSE(clGhostId(clGhostId::NPL, 3, 3) < clGhostId(clGhostId::NPL, 3, 3));
    clGhostId a(clGhostId::DMY, 4, 2);
    EXPECT_TRUE(a == &a);
}
