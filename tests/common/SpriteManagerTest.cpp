/*
 * Checks how sprite entries turn their fields into corners and texture coordinates, and how the
 * manager collects, orders and blends them. An entry is computed by applyUser(), called directly
 * or by way of entry(), and the manager stores a copy, so later changes to the caller's object
 * leave stored entries alone. Collecting runs from begin() to end(), and end() sorts what was
 * gathered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/SpriteEntry.h"
#include "common/SpriteManager.h"
#include "common/SpriteMatrixEntry.h"
#include "common/SpriteRectIndexEntry.h"
#include "common/SpriteTestSupport.h"

namespace {

using SpriteManagerTest = nsTest::clSpriteTest;

// Picture 64 is 64 x 64 without alpha, 44 a 1024 x 1024 font page with alpha.
void ExpectCorners(const float (&c)[4][3], const float (&want)[4][2]) {
    // Corners run from top left clockwise for an unrotated quad. Only x and y are compared, with a
    // tolerance because a float quarter turn is not exact.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i][0], want[i][0], 1e-3) << "corner " << i;
        EXPECT_NEAR(c[i][1], want[i][1], 1e-3) << "corner " << i;
    }
}

TEST_F(SpriteManagerTest, EntriesComputeTheirCorners) {
    clSpriteEntry e(64);
    // Centring puts the quad at 100 ± 32 across and 50 ± 16 down.
    e.setCenter(nsSprite::CENTER_MC);
    e.scale[1] = 0.5f;  // a 64 x 32 quad
    e.setPosition(100, 50, 3);
    e.applyUser();
    ExpectCorners(e.corner, {{68, 34}, {132, 34}, {132, 66}, {68, 66}});
    EXPECT_EQ(e.corner[2][2], 3.0f);

    e.setCenter(nsSprite::CENTER_BR);
    // Undoes the 0.5 height scale from above. With the bottom-right corner as pivot, the top-left
    // one starts at (-64, -64) and turns to (64, -64), which gives (164, -14).
    e.setScale(1, 1);
    e.setRotate(static_cast<float>(M_PI / 2));  // clockwise on the y-down screen
    e.applyUser();
    ExpectCorners(e.corner, {{164, -14}, {164, 50}, {100, 50}, {100, -14}});

    clSpriteMatrixEntry m(64);
    // The last two values are the translation: x becomes 2 * 64 + 10 = 138 at the right edge, y
    // becomes 64 + 20 = 84 at the bottom.
    const float mat[6] = {2, 0, 0, 1, 10, 20};
    std::copy(mat, mat + 6, m.matrix);
    m.depth = 4;
    m.applyUser();
    ExpectCorners(m.corner, {{10, 20}, {138, 20}, {138, 84}, {10, 84}});
    EXPECT_EQ(m.corner[0][2], 4.0f);

    clSpriteMatrixEntryUV u(64);
    // The centre is a fraction of the narrowed width: 64 * 0.5 = 32, shifted left by 16.
    u.rectScale[0] = 0.5f;
    u.center[0] = 0.5f;
    u.applyUser();
    ExpectCorners(u.corner, {{-16, 0}, {16, 0}, {16, 64}, {-16, 64}});

    // A font page cell: 20 x 20 cells, 51 per row.
    clSpriteRectIndexEntry r(45, 51, 51, 20, 20);
    EXPECT_FLOAT_EQ(r.cellUv[0], 20.0f / 1024);
    r.setIndex(53);  // row 1, column 2
    EXPECT_FLOAT_EQ(r.uv[0][0], 2 * 20.0f / 1024);
    EXPECT_FLOAT_EQ(r.uv[2][1], 2 * 20.0f / 1024);
    // Valid indices end at 51 * 51 - 1 = 2600, so this is the first one past the grid.
    r.setIndex(51 * 51);  // outside the grid: unchanged
    EXPECT_FLOAT_EQ(r.uv[0][0], 2 * 20.0f / 1024);
}

TEST_F(SpriteManagerTest, AppliedEntriesAreNotRecomputed) {
    clSpriteManager m(4);
    clSpriteEntry e(64);
    m.begin();
    m.entry(e);
    e.corner[0][0] = 999;  // edited directly, user fields unchanged
    m.entry(e);
    // Changing a user field makes the next entry() compute the corners again, which replaces the
    // 999.
    e.setPosition(1, 0);
    m.entry(e);
    m.end();
    EXPECT_EQ(m.getDrawEntry(0)->corner[0][0], 0.0f);
    EXPECT_EQ(m.getDrawEntry(1)->corner[0][0], 999.0f);
    EXPECT_EQ(m.getDrawEntry(2)->corner[0][0], 1.0f);
}

TEST_F(SpriteManagerTest, PoolLimitsAndCollectingRules) {
    clSpriteManager m(32);
    clSpriteEntry e(64);
    EXPECT_FALSE(m.entry(e));  // not collecting
    EXPECT_TRUE(m.begin());
    EXPECT_FALSE(m.begin());
    // Sorting is refused while collecting is still open.
    EXPECT_FALSE(m.sort());
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(m.entry(e));
    EXPECT_FALSE(m.entry(e));
    // entryAfter() draws on the same pool of 32, so it fails as well.
    EXPECT_FALSE(m.entryAfter(e));
    EXPECT_TRUE(m.end());
    EXPECT_FALSE(m.end());
    EXPECT_EQ(m.getDrawCount(), 32);
    m.begin();
    EXPECT_EQ(m.getDrawCount(), 0);
    EXPECT_TRUE(m.entry(e));

    // Ids outside the table register nothing.
    for (int bad : {0, -1, 2341}) {
        // The manager is collecting and has room here, so the id alone causes the refusal.
        clSpriteEntry b(bad);
        EXPECT_FALSE(m.entry(b)) << bad;
        EXPECT_FALSE(m.entryAfter(b)) << bad;
    }
    clSpriteManager none(0);
    none.begin();
    EXPECT_FALSE(none.entry(e));
}

TEST_F(SpriteManagerTest, SortIsStableByDepthAndEntryAfterGoesFirst) {
    clSpriteManager m(16);
    const struct {
        int image;
        float depth;
    } in[] = {{2, 1}, {3, 5}, {4, 1}, {5, 5}, {6, 0}, {7, 1}};
    m.begin();
    for (const auto& s : in) {
        clSpriteEntry e(s.image);
        e.depth = s.depth;
        m.entry(e);
    }
    m.end();
    // Larger depths come first, and equal ones keep their order of entry: 3 and 5 at depth 5, then
    // 2, 4 and 7 at depth 1, then 6.
    const int order[] = {3, 5, 2, 4, 7, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.getDrawEntry(i)->image, order[i]) << i;

    clSpriteEntry late(8);
    // A depth of -10 would sort last, so index 0 shows that depth is ignored here.
    late.depth = -10;
    EXPECT_TRUE(m.entryAfter(late));  // after end: first, unsorted
    EXPECT_FALSE(m.end());
    EXPECT_EQ(m.getDrawEntry(0)->image, 8);

    // Equal depths under the stereoscopic sort: larger own depth first.
    clSpriteManager s(4);
    // Must be set before end(), which does the sorting.
    s.sortStereo = true;
    s.begin();
    for (float sd : {0.1f, 0.3f, 0.2f}) {
        clSpriteEntry e(9);
        e.stereoDepth = sd;
        s.entry(e);
    }
    s.end();
    EXPECT_EQ(s.getDrawEntry(0)->stereoDepth, 0.3f);
    EXPECT_EQ(s.getDrawEntry(2)->stereoDepth, 0.1f);
}

TEST_F(SpriteManagerTest, BlendModesResolveWithTheNegateMode) {
    // Mode -1 picks by picture: 2 without alpha, 0 with it. Negate then adds 4, so 2 becomes 6 and
    // an explicit 1 becomes 5.
    const struct {
        int image;
        int mode;
        bool negate;
        int resolved;
    } cases[] = {
        {64, -1, false, 2}, {44, -1, false, 0}, {44, 1, false, 1}, {64, 3, false, 3},
        {64, -1, true, 6},  {44, -1, true, 4},  {44, 0, true, 4},  {44, 1, true, 5},
    };
    for (const auto& c : cases) {
        clSpriteManager m(1);
        // The flag is static and shared by all managers, so the old value is kept and put back
        // after each case.
        const bool old = clSpriteManager::setNegate(c.negate);
        clSpriteEntry e(c.image);
        e.blendMode = static_cast<nsSprite::emBlendMode>(c.mode);
        m.begin();
        m.entry(e);
        // Read before end(), since entry() already stores the resolved mode.
        EXPECT_EQ(m.getDrawEntry(0)->blendMode, c.resolved) << c.image << " " << c.mode << " " << c.negate;
        clSpriteManager::setNegate(old);
    }
    // The returned previous value confirms that the loop left negate off.
    EXPECT_FALSE(clSpriteManager::setNegate(false));
}

}  // namespace
