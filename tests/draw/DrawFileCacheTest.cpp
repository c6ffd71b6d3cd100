// The file cache turns its loaded models, motions and textures into pooled
// resources once the pools and the texture table exist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "common/FileCacheManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "graphics/GLTestContext.h"
#include "mkdata/DdsFile.h"
#include "mkdata/ModelContainer.h"
#include "support/TestSupport.h"

namespace {
using namespace nsMkdata;

class DrawFileCacheTest : public ::testing::Test {
protected:
    DrawFileCacheTest() : cwd(dir.path()) {}
    void SetUp() override {
        clModel::initPool(256);
        clMotion::initPool(128);
        nsTest::WriteFile(dir.file("car.bin"), WriteModelContainer(SampleCar()));
        nsTest::WriteFile(dir.file("arm_m.bin"), WriteMotionContainer(SampleArmMotion()));
    }
    // Enters the files under key 3 and waits until the loader has read them.
    void preload(std::initializer_list<const char*> paths) {
        // The files are entered by relative path, so they resolve against the temporary directory
        // that cwd switches to.
        for (const char* p : paths) ASSERT_EQ(cache.entry(p, 3), 0) << p;
        cache.loadWait(3);
        cache.startLoad(clFileCacheManager::SPLIT_128K);
        // Polls about once a millisecond for at most 20000 rounds, so a stuck loader fails the
        // check below instead of hanging the run.
        for (int i = 0; i < 20000 && cache.getLoadWaitCount() > 0; ++i) usleep(1000);
        ASSERT_EQ(cache.getLoadWaitCount(), 0);
    }
    // The order of these members matters: cwd is built from dir, and destruction runs backwards,
    // so the cache goes first and the directory last.
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd;
    clFileCacheManager cache;
};

TEST_F(DrawFileCacheTest, ModelsAndMotionsMoveIntoTheirPools) {
    // Entered as "./car.bin" but looked up as "car.bin" below: the leading "./" is not part of the
    // pool's name.
    preload({"./car.bin", "arm_m.bin"});
    cache.convert(clFileCacheManager::TYPE_MODEL | clFileCacheManager::TYPE_MOTION, 3);
    EXPECT_EQ(clModel::getRefCount("car.bin"), 1);
    EXPECT_EQ(clMotion::getRefCount("arm_m.bin"), 1);
    {
        // The inner scope ends this handle before the pool counts are checked. It shares the
        // converted model, raising the count from 1 to 2, and freeConvert then drops only the
        // cache's own reference.
        clModel car("car.bin");
        ASSERT_NE(car.getRoot(), nullptr);
        EXPECT_EQ(car.getRoot()->rootNode(0).childCount(), 4);
        EXPECT_EQ(clModel::getRefCount("car.bin"), 2);
        cache.freeConvert(255, 3);
        EXPECT_EQ(clModel::getRefCount("car.bin"), 1);  // the handle keeps it
        EXPECT_FALSE(cache.isEntry("car.bin"));
    }
    EXPECT_EQ(clModel::getPoolCount(), 0);
    EXPECT_EQ(clMotion::getPoolCount(), 0);
}

TEST_F(DrawFileCacheTest, ConversionWaitsForThePoolsAndLocks) {
    preload({"car.bin", "arm_m.bin"});
    ASSERT_TRUE(cache.lock("car.bin"));
    cache.convert(255, 3);
    EXPECT_EQ(clModel::getRefCount("car.bin"), 0);  // locked: read in place instead
    EXPECT_EQ(clMotion::getRefCount("arm_m.bin"), 1);
    ASSERT_TRUE(cache.unlock("car.bin"));
    // The files were entered under key 3, and -1 reaches them too. The motion was converted
    // already, and one freeConvert below still brings it to 0, so a repeated convert leaves no
    // extra reference.
    cache.convert(255, -1);
    EXPECT_EQ(clModel::getRefCount("car.bin"), 1);
    cache.freeConvert(clFileCacheManager::TYPE_MOTION, -1);
    EXPECT_EQ(clMotion::getRefCount("arm_m.bin"), 0);
    EXPECT_EQ(clModel::getRefCount("car.bin"), 1);  // not in the kinds asked for
    cache.freeConvert(255, -1);
    EXPECT_EQ(clModel::getPoolCount(), 0);
}

TEST_F(DrawFileCacheTest, TexturesShareTheirSlotByName) {
    nsTest::clGLTestContext gl;
    RG_REQUIRE_GL(gl);
    ASSERT_EQ(qvCreateTextureControler(), 1);
    nsTest::WriteFile(dir.file("body.dds"), WriteDds(DDS_DXT1, 16, 16, 1, false, [](int l, int f, int, int) {
                          return PaletteColor(l, f);
                      }));
    preload({"body.dds"});
    // With the file gone from disk, the texture can only come from the bytes the cache has loaded.
    ASSERT_EQ(unlink(dir.file("body.dds").c_str()), 0);
    const int held = clQVTEXCTRL::acquireTexture("./body.dds", GL_REPEAT);  // from the cache's bytes
    ASSERT_GE(held, 0);
    EXPECT_GT(clQVTEXCTRL::getTexture(held), 0);
    EXPECT_EQ(qv_control_texture[held].width, 16);
    // Convert finds the slot already in use under the same name and adds a reference, giving 2.
    // Each owner then gives back its own, and the slot empties only after the second release.
    cache.convert(255, 3);
    EXPECT_EQ(qv_control_texture[held].refCount, 2);
    cache.freeConvert(255, 3);
    EXPECT_EQ(qv_control_texture[held].refCount, 1);
    clQVTEXCTRL::releaseTexture(held);
    EXPECT_EQ(clQVTEXCTRL::getTexture(held), -1);
    EXPECT_EQ(qvDestoryTextureControler(), 1);
}

}  // namespace
