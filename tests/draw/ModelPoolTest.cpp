/*
 * Exercises the shared pools behind clModel and clMotion handles: how entries are shared, counted,
 * refused and dropped. A fixture gives each test a temporary directory as working directory, and
 * put() writes a container there and returns its relative name, which doubles as the pool key.
 * References come from two sources, a successful load() and each live handle, and an entry leaves
 * the pool when both are gone. The pools outlive a single test, so tests that load by name free
 * those names again before they end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/FileCacheManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "support/TestSupport.h"

namespace {
using namespace nsMkdata;

class ModelPoolTest : public ::testing::Test {
protected:
    ModelPoolTest() : cwd(dir.path()) {}
    std::string put(const std::string& name, const std::string& bytes) {
        nsTest::WriteFile(dir.file(name), bytes);
        return name;
    }
    // Must stay declared before cwd: members are built in declaration order and destroyed in
    // reverse, so the directory exists when cwd takes its path and is still there when cwd goes.
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd;
};

TEST_F(ModelPoolTest, SampleDataTreeOpens) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/sample", dir.path(), error)) << error;
    for (const char* path : {"data/model/stage/sample/road.bin",
                             "data/model/sample/arm.bin", "data/model/sample/skin_strip.bin"}) {
        clModel m(path);
        ASSERT_NE(m.getRoot(), nullptr) << path;
        EXPECT_GT(m.getRoot()->rootNode(0).meshCount(), 0) << path;
    }
    clMotion motion("data/model/sample/arm_m.bin");
    ASSERT_NE(motion.getRoot(), nullptr);
    EXPECT_EQ(motion.getRoot()->nodeCount(), 2);
}

TEST_F(ModelPoolTest, HandlesOfOnePathShareOneEntry) {
    const std::string car = put("car.bin", WriteModelContainer(SampleCar()));
    {
        clModel a(car.c_str());
        clModel b(car.c_str());
        ASSERT_NE(a.getRoot(), nullptr);
        EXPECT_EQ(a.getData(), b.getData());
        EXPECT_EQ(a.getRoot(), b.getRoot());
        EXPECT_EQ(clModel::getRefCount(car.c_str()), 2);
        EXPECT_EQ(a.getRoot()->rootNode(0).childCount(), 4);
        // An entry a handle opened is not added again and keeps its count.
        EXPECT_EQ(clModel::load(car.c_str()), 0);
        EXPECT_EQ(clModel::getRefCount(car.c_str()), 2);
    }
    // Nothing was loaded by name here, so the two handles held the only references and the entry
    // went with them.
    EXPECT_EQ(clModel::getRefCount(car.c_str()), 0);
    EXPECT_EQ(clModel::getPoolCount(), 0);
}

TEST_F(ModelPoolTest, LoadedBufferIsSharedUntilFreeAndLastHandle) {
    const std::string bytes = WriteModelContainer(SampleArm());
    // Allocated with new[] and never deleted here: a load() that returns 1 hands the buffer to the
    // pool.
    char* buffer = new char[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    ASSERT_EQ(clModel::load("arm.bin", buffer, static_cast<unsigned>(bytes.size())), 1);
    {
        clModel h("arm.bin");  // not on disk: the pooled buffer serves it
        EXPECT_EQ(h.getData(), buffer);
        EXPECT_EQ(clModel::getRefCount("arm.bin"), 2);
        // Drops the reference load() took, 2 to 1. The handle's own reference keeps the buffer and
        // its root usable until the scope ends.
        clModel::free("arm.bin");
        EXPECT_EQ(clModel::getRefCount("arm.bin"), 1);
        EXPECT_NE(h.getRoot(), nullptr);
    }
    EXPECT_EQ(clModel::getPoolCount(), 0);
    // A name already pooled refuses the buffer; the caller keeps it.
    ASSERT_EQ(clModel::load(put("x.bin", bytes).c_str()), 1);
    // A stack array works as the refused buffer because ownership stays with the caller when
    // load() returns 0.
    char keep[16] = {};
    EXPECT_EQ(clModel::load("x.bin", keep, sizeof keep), 0);
    EXPECT_EQ(clModel::load(nullptr, keep, sizeof keep), 0);
    clModel::free("x.bin");
    clModel::free("x.bin");  // not pooled any more: ignored
    EXPECT_EQ(clModel::getPoolCount(), 0);
}

TEST_F(ModelPoolTest, BadOrMissingFiles) {
    std::string bad = WriteModelContainer(SampleArm());
    // Spoils the first byte of the container, so the file can be read but yields no root.
    bad[0] = 'X';
    put("bad.bin", bad);
    {
        clModel a("bad.bin");
        clModel b("bad.bin");
        EXPECT_EQ(a.getRoot(), nullptr);
        ASSERT_NE(a.getData(), nullptr);  // pooled with no root, and shared
        EXPECT_EQ(a.getData(), b.getData());
        clModel missing("missing.bin");
        EXPECT_EQ(missing.getData(), nullptr);
        EXPECT_EQ(missing.getRoot(), nullptr);
        clModel none(nullptr);
        EXPECT_EQ(none.getRoot(), nullptr);
        EXPECT_EQ(clModel::load("missing.bin"), 0);
        // Just bad.bin counts: the missing file and the null path leave no entry behind.
        EXPECT_EQ(clModel::getPoolCount(), 1);
    }
    EXPECT_EQ(clModel::getPoolCount(), 0);
}

TEST_F(ModelPoolTest, LongPathIsReadThroughItsFirst255Characters) {
    const std::string dirName(200, 'd');
    ASSERT_EQ(nsTest::Run({"/bin/mkdir", "-p", dir.file(dirName)}).status, 0);
    // 200 + 1 + 54 = 255 characters, with the directory and file names each short enough for the
    // file system.
    const std::string shortPath = dirName + "/" + std::string(254 - dirName.size(), 'f');
    ASSERT_EQ(shortPath.size(), 255u);
    put(shortPath, WriteModelContainer(SampleArm()));
    const std::string longPath = shortPath + "_beyond.bin";
    clModel h(longPath.c_str());
    EXPECT_NE(h.getRoot(), nullptr);
    // The entry is keyed by the full path although the file was read through the cut one, so the
    // short path finds no entry.
    EXPECT_EQ(clModel::getRefCount(longPath.c_str()), 1);
    EXPECT_EQ(clModel::getRefCount(shortPath.c_str()), 0);
}

TEST_F(ModelPoolTest, RemovalKeepsOrderAndDumpNumbersFromZero) {
    const std::string bytes = WriteModelContainer(SampleArm());
    for (const char* n : {"a.bin", "b.bin", "c.bin"}) ASSERT_EQ(clModel::load(put(n, bytes).c_str()), 1);
    clModel::free("b.bin");
    clModel::dumpFile("pool.txt");
    // c.bin was loaded third but prints as 1: the number is the position after b.bin went, not a
    // stored index.
    EXPECT_EQ(nsTest::ReadFile(dir.file("pool.txt")), "count 0 : a.bin\ncount 1 : c.bin\n");
    clModel::free("a.bin");
    clModel::free("c.bin");
}

TEST_F(ModelPoolTest, FileCacheBytesAreCopiedNotChanged) {
    const std::string bytes = WriteModelContainer(SampleCar());
    put("cached.bin", bytes);
    clFileCacheManager cache;
    ASSERT_EQ(cache.entry("./cached.bin", 1), 0);
    cache.loadWait(1);
    cache.startLoad(clFileCacheManager::SPLIT_NONE);
    // Loading finishes in the background, so poll in 1 ms sleeps, up to 20000 of them, rather than
    // wait without end.
    for (int i = 0; i < 20000 && cache.getLoadWaitCount() > 0; ++i) usleep(1000);
    ASSERT_TRUE(cache.isLoad("cached.bin"));
    // The disk file changes: the handle must take the cache's bytes.
    nsTest::WriteFile(dir.file("cached.bin"), "garbage");
    clModel h("cached.bin");
    ASSERT_NE(h.getRoot(), nullptr);
    char* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(cache.getData("cached.bin", &data, &size));
    // Different pointers show that the handle works on its own copy; the next line shows that
    // opening the model left the cache's bytes as they were.
    EXPECT_NE(h.getData(), data);
    EXPECT_EQ(std::string(data, size), bytes);
}

TEST_F(ModelPoolTest, MotionPoolSharesAndRefusesModels) {
    const std::string motion = put("arm_m.bin", WriteMotionContainer(SampleArmMotion()));
    const std::string model = put("arm.bin", WriteModelContainer(SampleArm()));
    clMotion a(motion.c_str()), b(motion.c_str());
    EXPECT_EQ(a.getRoot(), b.getRoot());
    ASSERT_NE(a.getRoot(), nullptr);
    EXPECT_EQ(clMotion::getRefCount(motion.c_str()), 2);
    // A model container opened as a motion gives a null root instead of a misread one.
    clMotion wrongKind(model.c_str());
    EXPECT_EQ(wrongKind.getRoot(), nullptr);
    EXPECT_EQ(clModel::getPoolCount(), 0);  // the pools are separate
}

}  // namespace
