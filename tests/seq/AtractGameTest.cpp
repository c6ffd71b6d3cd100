// The attract state: its construction from the product table and the range
// checks of the ids a linked cabinet announces.
#include <gtest/gtest.h>

#include <filesystem>

#include "seq/AtractGame.h"
#include "support/TestSupport.h"

namespace {

// In the full table, the first four values come from the second line, at zero-based columns 4, 11,
// 6 and 10; the other five are the first five cells of the fourth line.
TEST(AtractGame, ProductTableOverwritesOnlyTheCellsItHas) {
    struct stCase {
        const char* what;
        const char* text;  // nullptr: no file
        float expect[9];
    } cases[] = {
        {"no file", nullptr, {0, 0, 0, 1, 1, 1, 1, 0, 0}},
        {"full table",
         "a,b,c,d,e,f,g,h,i,j,k,l\n"
         "0,1,2,3,4.5,5,6.25,7,8,9,10.5,11.75\n"
         "x\n"
         "0.1,0.2,0.3,0.4,0.5\n",
         {4.5f, 11.75f, 6.25f, 10.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
        // Short lines and a missing third line: the cells that are not there keep their defaults.
        {"cut table", "a\n0,1,2,3,4.5\n", {4.5f, 0, 0, 1, 1, 1, 1, 0, 0}},
    };
    for (const stCase& c : cases) {
        // Declared before the cwd guard, so at the end of each pass the guard is destroyed first.
        nsTest::clTempDir dir;
        nsTest::clScopedCwd cwd(dir.path());
        if (c.text) {
            std::filesystem::create_directories(dir.path() + "/data/atract");
            nsTest::WriteFile(dir.path() + "/" + clAtractGame::kProductParamPath, c.text);
        }
        // The table must be on disk and the working directory set by now, since nothing after
        // construction loads it.
        clAtractGame a;
        EXPECT_EQ(clAtractGame::getInstance(), &a) << c.what;
        EXPECT_EQ(a.m_bgId, 1) << c.what;
        // Either choice passes, so the test does not depend on which one was picked.
        EXPECT_TRUE(a.m_musicChoice == 0 || a.m_musicChoice == 1) << c.what;
        EXPECT_EQ(a.m_imageId, 273) << c.what;
        for (int i = 0; i < 9; ++i)
            EXPECT_FLOAT_EQ(a.m_productBg[i], c.expect[i]) << c.what << " value " << i;
    }
    EXPECT_EQ(clAtractGame::getInstance(), nullptr);
}

// The rows probe both ends: background 0 to 1, car and camera 0 to 7, loop count 0 to 3. A value
// past the end becomes 0 and is not clamped, so car 8 gives 0, not 7.
TEST(AtractGame, LinkIdsOutsideTheirRangesStoreZero) {
    struct stCase {
        int bg, car, camera, loop;
        int wantBg, wantCar, wantCamera, wantLoop;
    } cases[] = {
        {1, 7, 7, 3, 1, 7, 7, 3},     {0, 0, 0, 0, 0, 0, 0, 0},         {2, 8, 8, 4, 0, 0, 0, 0},
        {-1, -1, -1, -1, 0, 0, 0, 0}, {-128, 127, 300, 99, 0, 0, 0, 0},
    };
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clAtractGame a;
    for (const stCase& c : cases) {
        // Non-zero seeds on every pass, so an expected zero must have been stored and cannot be
        // left over.
        a.m_bgId = 1, a.m_carId = 5, a.m_cameraId = 5, a.m_loopCount = 2;
        a.StoreLinkIds(c.bg, c.car, c.camera);
        a.StoreLoopCount(c.loop);
        EXPECT_EQ(a.m_bgId, c.wantBg) << c.bg;
        EXPECT_EQ(a.m_carId, c.wantCar) << c.car;
        EXPECT_EQ(a.m_cameraId, c.wantCamera) << c.camera;
        EXPECT_EQ(a.m_loopCount, c.wantLoop) << c.loop;
    }
}

TEST(AtractGame, BackgroundClampAndTitleFlip) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clAtractGame a;
    // Flipping is not clamping then inverting: -5 clamps to 0 and also flips to 0, while 7 gives 1
    // both ways.
    const int cases[][3] = {{0, 0, 1}, {1, 1, 0}, {-5, 0, 0}, {7, 1, 1}};  // value, clamped, flipped
    for (const auto& c : cases) {
        a.m_bgId = c[0];
        a.FlipBg();
        EXPECT_EQ(a.m_bgId, c[2]) << c[0];
        // The flip overwrote the field, so the input is set again.
        a.m_bgId = c[0];
        EXPECT_EQ(a.ClampBg(), c[1]) << c[0];
        EXPECT_EQ(a.m_bgId, c[1]) << c[0];
    }
}

}  // namespace
