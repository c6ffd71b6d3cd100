// The fuzz targets' seeds, replayed through the targets' own entries.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "XclTableExercise.h"
#include "XclbExercise.h"
#include "support/TestSupport.h"

namespace {
namespace fs = boost::filesystem;

std::vector<fs::path> Seeds(const char* corpus) {
    std::vector<fs::path> out;
    // The order of the files is unspecified, so no check may depend on it. A missing folder
    // throws, which fails the test instead of passing it with no seeds.
    for (const fs::directory_entry& e : fs::directory_iterator(nsTest::SourceDir() + "/tests/fuzz/corpus/" + corpus))
        out.push_back(e.path());
    return out;
}

TEST(XclbSeeds, ReplayTheFuzzCorpus) {
    nsTest::clTempDir dir;
    int accepted = 0, refused = 0;
    for (const fs::path& p : Seeds("Xclb")) {
        const std::string bytes = nsTest::ReadFile(p.string());
        const int code =
            nsTestXcl::ExerciseXclb(dir.path(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const std::string name = p.filename().string();
        // rfind with position 0 tests for a prefix. Only seeds with these two prefixes must be
        // accepted; the others may go either way and are just counted.
        if (name.rfind("golden", 0) == 0 || name.rfind("effect", 0) == 0) {
            EXPECT_EQ(code, 0) << name;
        }
        (code == 0 ? accepted : refused) += 1;
    }
    // The two minimums catch a reader that accepts or refuses everything, and a corpus that has
    // shrunk.
    EXPECT_GE(accepted, 12);
    EXPECT_GE(refused, 10);
}

TEST(XclTableSeeds, ReplayTheFuzzCorpus) {
    testing::internal::CaptureStderr();  // the damaged tables' lines
    int seeds = 0;
    for (const fs::path& p : Seeds("XclTable")) {
        const std::string bytes = nsTest::ReadFile(p.string());
        const uint32_t rows = nsTestXcl::ExerciseTables(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (p.filename() == "lines_300") {
            // 300 lines end at 256 rows, the limit of the table.
            EXPECT_EQ(rows, 8u + 256u);
        }
        if (p.filename() == "chicago") {
            EXPECT_EQ(rows, 8u + 9u);
        }
        ++seeds;
    }
    // Ends the capture begun above; the text is dropped, as only the row counts matter.
    testing::internal::GetCapturedStderr();
    EXPECT_GE(seeds, 5);
}

}  // namespace
