/*
 * Checks the file helpers against real files in a temporary directory, comparing each returned
 * value with what is then on disk. Failures come back as false or an empty list, and Find and
 * Remove are also expected to write to stderr, which the tests capture. The copy test is one long
 * sequence: later steps rely on files that earlier ones made, renamed or removed, so its order
 * matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <set>

#include "common/FileSystem.h"
#include "common/support/SaveFault.h"
#include "support/TestSupport.h"

namespace {

// A set makes the comparison independent of listing order, but it would also hide a path that was
// listed twice.
std::set<std::string> Names(const std::vector<boost::filesystem::path>& paths) {
    std::set<std::string> s;
    for (const auto& p : paths) s.insert(p.string());
    return s;
}

TEST(FileSystemTest, FindMatchesPathTextAndRecurses) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    for (const char* f : {"data/model/car/a.bin", "data/model/car/sub/b.bin", "data/model/car/binder.txt",
                          "data/model/car/bin.dir/c.txt", "data/model/car/x.dds"}) {
        boost::filesystem::create_directories(boost::filesystem::path(f).parent_path());
        nsTest::WriteFile(f, "x");
    }
    ::mkdir("data/model/car/empty.bin", 0777);  // a directory is never listed

    EXPECT_EQ(Names(FileSystem::Find("data/model/car/", "bin$", true)),
              (std::set<std::string>{"data/model/car/a.bin", "data/model/car/sub/b.bin"}));
    // Without recursion sub/b.bin drops out, although its path fits the pattern.
    EXPECT_EQ(Names(FileSystem::Find("data/model/car/", "bin$", false)),
              (std::set<std::string>{"data/model/car/a.bin"}));
    // An unanchored pattern matches anywhere in the path text, directories included.
    EXPECT_EQ(Names(FileSystem::Find("data/model/car/", "bin", true)),
              (std::set<std::string>{"data/model/car/a.bin", "data/model/car/sub/b.bin",
                                     "data/model/car/binder.txt", "data/model/car/bin.dir/c.txt"}));
}

TEST(FileSystemTest, FindOnAMissingDirectoryReportsOneLine) {
    nsTest::clTempDir dir;
    testing::internal::CaptureStderr();
    const auto found = FileSystem::Find(dir.file("nope"), "bin$", true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(found.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("error what ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);

    testing::internal::CaptureStderr();
    // The directory exists this time; the unclosed group is a malformed pattern, which must end in
    // the same kind of report and not in an exception.
    EXPECT_TRUE(FileSystem::Find(dir.path(), "(", true).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("error what ", 0), 0u);
}

TEST(FileSystemTest, SplitPath) {
    // A bare name has an empty directory part, the root keeps its slash, and a trailing slash
    // gives "." as the name.
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"a/b/c.txt", {"a/b", "c.txt"}},
        {"c.txt", {"", "c.txt"}},
        {"/c.txt", {"/", "c.txt"}},
        {"a/b/", {"a/b", "."}},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSystem::SplitPath(c.first), c.second) << c.first;
}

TEST(FileSystemTest, CopyRenameRemoveMkdir) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    std::string payload(100000, '\0');
    // As 7 is odd, the bytes run through all 256 values before repeating, zeros and line ends
    // included, so a copy that treats the data as text would show.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    nsTest::WriteFile("src", payload);
    nsTest::WriteFile("dst", "old");

    // The last argument allows overwriting; without it an existing target makes the copy fail and
    // keeps its content.
    EXPECT_FALSE(FileSystem::Copy("src", "dst", false));
    EXPECT_EQ(nsTest::ReadFile("dst"), "old");
    EXPECT_TRUE(FileSystem::Copy("src", "dst", true));
    EXPECT_EQ(nsTest::ReadFile("dst"), payload);
    EXPECT_TRUE(FileSystem::Copy("src", "new", false));
    EXPECT_EQ(nsTest::ReadFile("new"), payload);

    // No source: false, nothing created, an existing target untouched.
    EXPECT_FALSE(FileSystem::Copy("missing", "made", true));
    struct stat st;
    EXPECT_NE(::stat("made", &st), 0);
    EXPECT_FALSE(FileSystem::Copy("missing", "dst", true));
    EXPECT_EQ(nsTest::ReadFile("dst"), payload);
    // A source that opens but cannot be read (a directory) leaves the target too.
    ::mkdir("adir", 0777);
    EXPECT_FALSE(FileSystem::Copy("adir", "dst", true));
    EXPECT_EQ(nsTest::ReadFile("dst"), payload);
    EXPECT_FALSE(FileSystem::Copy("src", "no/such/dir", true));
    // A full disk, or a medium that silently drops bytes, is a failed copy.
    EXPECT_FALSE(FileSystem::Copy("src", "/dev/full", true));
    nsSaveFault::Arm(-1, nsSaveFault::ACTION_LIE);
    const bool lied = FileSystem::Copy("src", "lied", true);
    // The fault is switched off before the result is checked, so it cannot disturb later file
    // work; hence the separate variable.
    nsSaveFault::Disarm();
    EXPECT_FALSE(lied);

    EXPECT_TRUE(FileSystem::Rename("new", "renamed"));
    EXPECT_EQ(nsTest::ReadFile("renamed"), payload);
    // The first rename moved "new" away, so this source no longer exists.
    EXPECT_FALSE(FileSystem::Rename("new", "again"));
    EXPECT_TRUE(FileSystem::Rename("src", "renamed"));  // replaces the target

    EXPECT_TRUE(FileSystem::Remove("renamed"));
    EXPECT_NE(::stat("renamed", &st), 0);
    EXPECT_TRUE(FileSystem::Remove("renamed"));  // nothing there is fine
    // An empty directory is removed just like a file.
    EXPECT_TRUE(FileSystem::Remove("adir"));
    ::mkdir("full", 0777);
    nsTest::WriteFile("full/f", "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FileSystem::Remove("full"));  // not empty: it stays, and says so
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(::stat("full/f", &st), 0);

    EXPECT_TRUE(FileSystem::Mkdir("d"));
    EXPECT_TRUE(FileSystem::Mkdir("d"));
    // True means only that the name is taken: dst is a regular file, so callers cannot conclude
    // that a directory is there.
    EXPECT_TRUE(FileSystem::Mkdir("dst"));  // something exists there
    // Only one level is made; the parent x does not exist and is not created.
    EXPECT_FALSE(FileSystem::Mkdir("x/y"));
    EXPECT_EQ(::stat("d", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
