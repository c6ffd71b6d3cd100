#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "common/FileSizeManager.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"

namespace {

namespace fs = boost::filesystem;

void Put(const std::string& path, std::size_t size) {
    fs::create_directories(fs::path(path).parent_path());
    nsTest::WriteFile(path, std::string(size, 'x'));
}

TEST(FileSizeManagerTest, AnswersScannedFilesFromTheTableAndOthersFromTheDisk) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    Put("data/model/car/c01/body.bin", 1234);
    Put("data/model/stage/chicago/road.dds", 777);
    Put("data/anime/jp/resource/title.anm", 55);
    Put("data/model/car/empty.bin", 0);
    // Same bucket as "data/model/car/x" (the extra characters sum to 512).
    Put("data/model/car/x7b.bin", 99);
    Put("data/other/readme.bin", 10);
    Put("data/model/car/notes.txt", 12);
    // A path too long for the table's field.
    std::string longPath = "data/model/car/";
    while (longPath.size() < 280) longPath += "deep_directory_name/";
    longPath += "long.bin";
    Put(longPath, 300);

    clFileSizeManager table;
    EXPECT_EQ(clFileSizeManager::getInstance(), &table);

    EXPECT_EQ(table.getSize("data/model/car/c01/body.bin"), 1234);
    EXPECT_EQ(table.getSize("data/model/stage/chicago/road.dds"), 777);
    EXPECT_EQ(table.getSize("data/anime/jp/resource/title.anm"), 55);
    // Not scanned: asked of the file system.
    EXPECT_EQ(table.getSize("data/other/readme.bin"), 10);
    EXPECT_EQ(table.getSize("data/model/car/notes.txt"), 12);
    EXPECT_EQ(table.getSize(longPath.c_str()), 300);
    EXPECT_EQ(table.getSize("data/missing.bin"), 0);
    EXPECT_EQ(table.getSize(nullptr), 0);

    // Scanned sizes are those at start, without asking the disk again; paths
    // outside the table follow the disk.
    Put("data/model/car/c01/body.bin", 1);
    ::unlink("data/model/stage/chicago/road.dds");
    Put("data/other/readme.bin", 20);
    Put(longPath, 301);
    Put("data/model/car/empty.bin", 5);
    EXPECT_EQ(table.getSize("data/model/car/c01/body.bin"), 1234);
    EXPECT_EQ(table.getSize("data/model/stage/chicago/road.dds"), 777);
    EXPECT_EQ(table.getSize("data/other/readme.bin"), 20);
    EXPECT_EQ(table.getSize(longPath.c_str()), 301);
    EXPECT_EQ(table.getSize("data/model/car/empty.bin"), 5);  // empty at start: the disk answers

    // Only the exact path: a prefix of a stored path is not that file.
    EXPECT_EQ(table.getSize("data/model/car/x"), 0);
    EXPECT_EQ(table.getSize("data/model/car/c01/body"), 0);
    EXPECT_EQ(table.getSize("./data/model/car/c01/body.bin"), 1);  // another text: the disk
}

TEST(FileSizeManagerTest, NoDataTreeGivesAnEmptyTable) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    testing::internal::CaptureStderr();
    clFileSizeManager table;
    testing::internal::GetCapturedStderr();
    nsTest::WriteFile("loose.bin", "abc");
    EXPECT_EQ(table.getSize("loose.bin"), 3);
    EXPECT_EQ(table.getSize("data/model/car/none.bin"), 0);
}

// A new user's first start: every folder the table scans is in the sample
// tree, so the scan reports nothing.
TEST(FileSizeManagerTest, TheSampleTreeScansWithoutAnErrorLine) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(".", error, {nsMkdata::kDefaultTrailWriter})) << error;
    testing::internal::CaptureStderr();
    clFileSizeManager table;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
