// The sample tree's stamp: a tree is kept only when the binary that wrote it
// is this one and every file it wrote is still there.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

// Writes only the config table (every other writer skipped) and stamps the tree.
void WriteSmallTree(const std::string& root) {
    std::vector<std::string> skip;
    for (const std::string& w : nsMkdata::WriterNames())
        if (w != "csv/config") skip.push_back(w);
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteAll(root, error, skip)) << error;
    ASSERT_TRUE(nsMkdata::WriteStamp(root, error)) << error;
}

TEST(MkdataStamp, KeepsOnlyACompleteTreeThisBinaryWrote) {
    nsTest::clTempDir dir;
    EXPECT_FALSE(nsMkdata::TreeIsCurrent(dir.path())) << "no stamp";
    WriteSmallTree(dir.path());
    EXPECT_TRUE(nsMkdata::TreeIsCurrent(dir.path()));

    // A file gone: the tree is incomplete.
    std::remove(dir.file("data/csv/config.csv").c_str());
    EXPECT_FALSE(nsMkdata::TreeIsCurrent(dir.path()));

    // Another binary's stamp (another size and checksum).
    WriteSmallTree(dir.path());
    const std::string stamp = nsTest::ReadFile(dir.file(".mkdata-stamp"));
    const std::string other = "mkdata 1 0000000000000000" + stamp.substr(stamp.find('\n'));
    nsTest::WriteFile(dir.file(".mkdata-stamp"), other);
    EXPECT_FALSE(nsMkdata::TreeIsCurrent(dir.path()));

    // An interrupted write leaves no stamp behind.
    WriteSmallTree(dir.path());
    nsMkdata::RemoveStamp(dir.path());
    EXPECT_FALSE(nsMkdata::TreeIsCurrent(dir.path()));
}

}  // namespace
