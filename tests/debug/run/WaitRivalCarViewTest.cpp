// The rival-car view's car placement: M = T x B x R x S by value.
#include <gtest/gtest.h>

#include <cmath>

#include "debug/run/WaitRivalCarView.h"

namespace {

TEST(WaitRivalCarView, TheWorldMatrixScalesTurnsAndMoves) {
    nsSeqWaitRival::clCarMenu menu;
    menu.scale = 2.0f;
    menu.angle = 90.0f;
    menu.offset[0] = 1.0f;
    menu.offset[1] = 2.0f;
    menu.offset[2] = 3.0f;
    const clMatrix44f m = menu.WorldMatrix();
    // Column-major: m0 = s cos a, m2 = s sin a, m8 = -s sin a, m10 = s cos a.
    const float want[16] = {0, 0, 2, 0, 0, 2, 0, 0, -2, 0, 0, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], 1e-5f) << i;

    // The base sits between the turn and the move.
    menu.angle = 0.0f;
    menu.scale = 1.0f;
    menu.base[12] = 10.0f;
    const clMatrix44f b = menu.WorldMatrix();
    EXPECT_NEAR(b[12], 11.0f, 1e-5f);
    EXPECT_NEAR(b[0], 1.0f, 1e-5f);
}

}  // namespace
