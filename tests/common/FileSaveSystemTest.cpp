#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstring>
#include <optional>

#include "common/CSVObject.h"
#include "common/FileSaveSystem.h"
#include "common/FileSystem.h"
#include "common/support/SaveFault.h"
#include "support/TestSupport.h"

namespace {

namespace fs = boost::filesystem;

std::string Framed(const std::string& data) {
    const unsigned short crc =
        clFileSaveSystem::GenerateCheckSum(data.data(), static_cast<unsigned>(data.size()));
    const std::string word{static_cast<char>(crc & 0xff), static_cast<char>(crc >> 8)};
    return word + data + word;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> Load(const std::string& name) {
    clFileSaveSystem f(name, "rb");
    if (!f.isOpen()) return std::nullopt;
    f.seek(0, 2);
    const int size = f.tell();
    f.seek(0, 0);
    std::string data(static_cast<std::size_t>(size), '\0');
    if (size > 0) f.read(&data[0], 1, static_cast<unsigned>(size));
    return data;
}

bool Store(const std::string& name, const std::string& data) {
    clFileSaveSystem f;
    if (!f.open(name, "wb")) return false;
    f.write(data.data(), 1, static_cast<unsigned>(data.size()));
    f.close();
    return !f.isError();
}

std::vector<std::string> TmpFiles() {
    std::vector<std::string> found;
    for (const char* dir : {"save0", "save1"}) {
        for (fs::recursive_directory_iterator it(dir), end; it != end; ++it) {
            if (it->path().extension() == ".tmp") found.push_back(it->path().string());
        }
    }
    return found;
}

std::string Payload(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed) * 7) & 0xff);
    return s;
}

class FileSaveSystemTest : public testing::Test {
protected:
    FileSaveSystemTest() : m_cwd(m_dir.path()) {
        for (const char* d : {"save0/testmode", "save1/testmode", "save0/ghost/player", "save1/ghost/player"})
            fs::create_directories(d);
    }
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
};

TEST(FileSaveSystemCrcTest, Crc16Arc) {
    EXPECT_EQ(clFileSaveSystem::GenerateCheckSum("123456789", 9), 0xBB3D);
    EXPECT_EQ(clFileSaveSystem::GenerateCheckSum("", 0), 0);
    EXPECT_EQ(clFileSaveSystem::GenerateCheckSum("A", 1), 0x30C0);
    // Every length and alignment against the sum taken bit by bit: the sum
    // runs eight bytes a step with a tail.
    std::string data(70, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 151 + 7);
    for (std::size_t start = 0; start < 8; ++start) {
        for (std::size_t n = 0; start + n <= data.size(); ++n) {
            unsigned crc = 0;
            for (std::size_t i = start; i < start + n; ++i) {
                crc ^= static_cast<unsigned char>(data[i]);
                for (int b = 0; b < 8; ++b) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
            }
            ASSERT_EQ(clFileSaveSystem::GenerateCheckSum(data.data() + start, static_cast<unsigned>(n)), crc)
                << "from " << start << ", " << n << " bytes";
        }
    }
}

TEST_F(FileSaveSystemTest, WriteStoresTwoIdenticalFramedCopies) {
    const std::string data = Payload(1000, 1);
    ASSERT_TRUE(Store("testmode/coin.bin", data));
    EXPECT_EQ(nsTest::ReadFile("save0/testmode/coin.bin"), Framed(data));
    EXPECT_EQ(nsTest::ReadFile("save1/testmode/coin.bin"), Framed(data));
    EXPECT_TRUE(TmpFiles().empty());

    clFileSaveSystem f("testmode/coin.bin", "rb");
    ASSERT_TRUE(f.isOpen());
    EXPECT_FALSE(f.isError());
    EXPECT_EQ(f.getBackupNo(), 0);
    EXPECT_EQ(Load("testmode/coin.bin"), data);

    // Rewriting replaces both copies.
    ASSERT_TRUE(Store("testmode/coin.bin", "new"));
    EXPECT_EQ(nsTest::ReadFile("save0/testmode/coin.bin"), Framed("new"));
    EXPECT_EQ(nsTest::ReadFile("save1/testmode/coin.bin"), Framed("new"));

    // An empty buffer is four zero bytes and reads back as an empty file.
    ASSERT_TRUE(Store("empty.bin", ""));
    EXPECT_EQ(nsTest::ReadFile("save0/empty.bin"), std::string(4, '\0'));
    EXPECT_EQ(Load("empty.bin"), std::string());
}

TEST_F(FileSaveSystemTest, ReadFallsBackToTheOtherCopy) {
    const std::string data = "payload bytes";
    const std::string good = Framed(data);
    struct stCase {
        const char* what;
        std::string copy0;  // empty: missing
        std::string copy1;
        std::optional<int> expectCopy;
    };
    std::string dataChanged = good;
    dataChanged[5] ^= 1;
    std::string footerBad = good;
    footerBad.back() ^= 1;
    std::string headerBad = good;
    headerBad[0] ^= 1;
    const stCase cases[] = {
        {"both intact", good, good, 0},
        {"copy 1 damaged", good, dataChanged, 0},
        {"copy 0 missing", "", good, 1},
        {"copy 0 data changed", dataChanged, good, 1},
        {"copy 0 footer wrong", footerBad, good, 1},
        {"copy 0 header wrong", headerBad, good, 1},
        {"copy 0 three bytes", good.substr(0, 3), good, 1},
        {"copy 0 truncated", good.substr(0, good.size() - 1), good, 1},
        {"both damaged", dataChanged, footerBad, std::nullopt},
        {"both missing", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        ::unlink("save0/f.bin");
        ::unlink("save1/f.bin");
        if (!c.copy0.empty()) nsTest::WriteFile("save0/f.bin", c.copy0);
        if (!c.copy1.empty()) nsTest::WriteFile("save1/f.bin", c.copy1);
        clFileSaveSystem f("f.bin", "rb");
        EXPECT_EQ(f.isOpen(), c.expectCopy.has_value()) << c.what;
        EXPECT_EQ(f.isError(), !c.expectCopy.has_value()) << c.what;
        if (c.expectCopy) {
            EXPECT_EQ(f.getBackupNo(), *c.expectCopy) << c.what;
            EXPECT_EQ(Load("f.bin"), data) << c.what;
        }
        // Reading never repairs.
        if (!c.copy0.empty()) {
            EXPECT_EQ(nsTest::ReadFile("save0/f.bin"), c.copy0) << c.what;
        }
    }
    // Exactly four bytes of zeros is an intact empty file.
    nsTest::WriteFile("save0/f.bin", std::string(4, '\0'));
    EXPECT_EQ(Load("f.bin"), std::string());
}

// Files framed by hand, byte for byte (CRC-16/ARC, low byte first), must read
// back: a change to the checksum or the byte order of the frame fails here
// even when writer and reader change together.
TEST_F(FileSaveSystemTest, FilesFramedOutsideThisCodeReadBack) {
    struct stCase {
        const char* what;
        std::string stored;
        std::string data;
    };
    const stCase cases[] = {
        {"text",
         std::string("\x22\x96"
                     "CREDIT,3\n"
                     "\x22\x96",
                     13),
         "CREDIT,3\n"},
        {"binary", std::string("\x11\xf1\x00\xff\x10\x80\x7f\x11\xf1", 9),
         std::string("\x00\xff\x10\x80\x7f", 5)},
        {"empty", std::string(4, '\0'), ""},
    };
    for (const auto& c : cases) {
        for (int copy = 0; copy < 2; ++copy) {
            ::unlink("save0/made.bin");
            ::unlink("save1/made.bin");
            nsTest::WriteFile(copy == 0 ? "save0/made.bin" : "save1/made.bin", c.stored);
            clFileSaveSystem f("made.bin", "rb");
            EXPECT_TRUE(f.isOpen()) << c.what << " in copy " << copy;
            EXPECT_EQ(f.getBackupNo(), copy) << c.what;
            EXPECT_EQ(Load("made.bin"), c.data) << c.what << " in copy " << copy;
        }
        // And this code writes the same bytes.
        ASSERT_TRUE(Store("made.bin", c.data));
        EXPECT_EQ(nsTest::ReadFile("save0/made.bin"), c.stored) << c.what;
    }
}

TEST_F(FileSaveSystemTest, OpenModes) {
    ASSERT_TRUE(Store("m.bin", "abc"));
    struct stCase {
        const char* mode;
        bool result;
        bool output;
    };
    const stCase texts[] = {
        {"r", true, false}, {"rb", true, false},  {"rw", true, false}, {"wb", true, true},
        {"w", true, true},  {"ab", false, false}, {"", false, false},  {"ba+", false, false},
    };
    for (const auto& c : texts) {
        clFileSaveSystem f;
        EXPECT_EQ(f.open("m.bin", c.mode), c.result) << c.mode;
        EXPECT_EQ(f.isOpen(), c.result) << c.mode;
        EXPECT_FALSE(f.isError()) << c.mode;
        if (c.result) {
            EXPECT_EQ(f.getBackupNo(), 0) << c.mode;
        }
        // Writing on an input file does not reach the disk; on output it does.
        if (c.output) f.write("zz", 1, 2);
    }
    EXPECT_EQ(Load("m.bin"), "zz");

    // A refused mode text leaves even a set error flag alone.
    clFileSaveSystem failed("missing.bin", "rb");
    ASSERT_TRUE(failed.isError());
    EXPECT_FALSE(failed.open("m.bin", "ab"));
    EXPECT_TRUE(failed.isError());
    EXPECT_FALSE(failed.open("m.bin", std::ios::binary));
    EXPECT_TRUE(failed.isError());

    // Bits: out wins over in.
    {
        clFileSaveSystem both("m.bin", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(both.isOpen());
        both.write("q", 1, 1);
    }
    EXPECT_EQ(Load("m.bin"), "q");

    // openWriteNoCheck takes output only and probes at close.
    clFileSaveSystem nc;
    EXPECT_FALSE(nc.openWriteNoCheck("m.bin", "rb"));
    EXPECT_FALSE(nc.openWriteNoCheck("m.bin", std::ios::in));
    ASSERT_TRUE(nc.openWriteNoCheck("m.bin", "wb"));
    EXPECT_EQ(nc.getBackupNo(), -1);
    EXPECT_TRUE(TmpFiles().empty());
    nc.write("nc", 1, 2);
    nc.close();
    EXPECT_FALSE(nc.isError());
    EXPECT_EQ(Load("m.bin"), "nc");
    EXPECT_EQ(nsTest::ReadFile("save1/m.bin"), Framed("nc"));
}

TEST_F(FileSaveSystemTest, BufferOperations) {
    clFileSaveSystem closed;
    char buf[16] = "unchanged";
    EXPECT_EQ(closed.write("x", 1, 1), 0u);
    EXPECT_EQ(closed.read(buf, 1, 4), 0u);
    EXPECT_EQ(closed.gets(buf, 16), nullptr);
    EXPECT_EQ(closed.tell(), 0);
    EXPECT_STREQ(buf, "unchanged");

    {
        clFileSaveSystem w("b.txt", "wb");
        EXPECT_EQ(w.write("line one\n", 1, 9), 9u);
        EXPECT_EQ(w.write("ab", 2, 1), 1u);
        w.print("%d-%s\n", 42, "x");
        EXPECT_EQ(w.tell(), 16);
        w.seek(0, 0);
        w.write("L", 1, 1);  // overwrite in place
        w.seek(0, 2);
        w.print("%s", std::string(600, 'p').c_str());
    }
    const std::string expect = "Line one\nab42-x\n" + std::string(511, 'p');
    EXPECT_EQ(Load("b.txt"), expect);

    clFileSaveSystem r("b.txt", "rb");
    ASSERT_TRUE(r.isOpen());
    EXPECT_STREQ(r.gets(buf, sizeof buf), "Line one");
    EXPECT_EQ(r.tell(), 9);
    EXPECT_EQ(r.read(buf, 2, 1), 1u);
    EXPECT_EQ(std::string(buf, 2), "ab");
    EXPECT_STREQ(r.gets(buf, sizeof buf), "42-x");
    r.seek(-3, 2);
    EXPECT_EQ(r.tell(), static_cast<int>(expect.size()) - 3);
    r.seek(1, 1);
    EXPECT_EQ(r.tell(), static_cast<int>(expect.size()) - 2);
    r.seek(0, 7);  // unknown whence: nothing
    EXPECT_EQ(r.tell(), static_cast<int>(expect.size()) - 2);

    // Past the end: the bytes there are copied, the rest left alone, and only
    // whole items count.
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_FALSE(r.isEOF());
    EXPECT_EQ(r.read(out, 4, 2), 0u);
    EXPECT_TRUE(r.isEOF());
    EXPECT_EQ(std::string(out, 8), "pp######");

    r.seek(0, std::ios::beg);
    r.seek(static_cast<long>(expect.size()) - 5, std::ios::beg);
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(r.read(out, 2, 4), 2u);
    EXPECT_EQ(std::string(out, 8), "ppppp###");

    // gets ends the caller's loop at the end of the data.
    clFileSaveSystem lines;
    ASSERT_TRUE(Store("l.txt", "a\n\nlast"));
    ASSERT_TRUE(lines.open("l.txt", "r"));
    std::vector<std::string> got;
    while (const char* l = lines.gets(buf, sizeof buf)) {
        got.push_back(l);
        ASSERT_LT(got.size(), 10u);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a", "", "last"}));
}

TEST_F(FileSaveSystemTest, FailedWritesKeepTheOldCopies) {
    // Neither copy can be opened (the sub-directory is missing from both trees):
    // the probe at open fails.
    clFileSaveSystem f;
    EXPECT_FALSE(f.open("gone/k.bin", "wb"));
    EXPECT_TRUE(f.isError());
    // Without the probe, close fails instead.
    ASSERT_TRUE(f.openWriteNoCheck("gone/k.bin", "wb"));
    f.write("new", 1, 3);
    f.close();
    EXPECT_TRUE(f.isError());
    EXPECT_FALSE(f.isOpen());

    // save0 unusable at open: the probe settles on copy 1, and both copies are
    // still written once save0 can take them.
    fs::create_directories("save1/late");
    ASSERT_TRUE(f.open("late/k.bin", "wb"));
    EXPECT_EQ(f.getBackupNo(), 1);
    fs::create_directories("save0/late");
    f.write("via1", 1, 4);
    f.close();
    EXPECT_FALSE(f.isError());
    EXPECT_EQ(nsTest::ReadFile("save0/late/k.bin"), Framed("via1"));
    EXPECT_EQ(nsTest::ReadFile("save1/late/k.bin"), Framed("via1"));
    EXPECT_TRUE(TmpFiles().empty());

    // A sub-directory missing from save1 only: copy 0 is written, the result
    // is copy 0's.
    fs::create_directories("save0/only0");
    ASSERT_TRUE(Store("only0/x.bin", "zero"));
    EXPECT_EQ(Load("only0/x.bin"), "zero");
    EXPECT_FALSE(Exists("save1/only0"));
    // Now copy 0 is the only intact copy: it is never the one rewritten first,
    // so with copy 1 unwritable the save fails and copy 0 stays as it was.
    EXPECT_FALSE(Store("only0/x.bin", "next"));
    EXPECT_EQ(nsTest::ReadFile("save0/only0/x.bin"), Framed("zero"));
}

TEST_F(FileSaveSystemTest, NamesOutsideTheSaveTreeAreRefused) {
    fs::create_directories("outside");
    nsTest::WriteFile("save0/ok.bin", Framed("ok"));
    const std::string bad[] = {"",      "/etc/passwd", "../outside/x",        "ghost/../../outside/x", "./x",
                               "a/./b", "a/..",        std::string(256, 'n'), "ghost/player/"};
    for (const std::string& name : bad) {
        clFileSaveSystem f;
        EXPECT_FALSE(f.open(name, "wb")) << name;
        EXPECT_TRUE(f.isError()) << name;
        EXPECT_FALSE(f.open(name, "rb")) << name;
        EXPECT_FALSE(f.openWriteNoCheck(name, "wb")) << name;
        EXPECT_TRUE(f.isError()) << name;
        EXPECT_FALSE(clFileSaveSystem::remove(name)) << name;
        EXPECT_FALSE(clFileSaveSystem::remove(name, 0)) << name;
        EXPECT_FALSE(clFileSaveSystem::copy(nullptr, name, "t.bin", true, true, false, true)) << name;
        EXPECT_FALSE(clFileSaveSystem::copy(nullptr, "ok.bin", name, true, true, true, true)) << name;
        EXPECT_FALSE(clFileSaveSystem::copyFromData("save0/ok.bin", name)) << name;
        EXPECT_FALSE(clFileSaveSystem::marge(name)) << name;
        EXPECT_FALSE(clFileSaveSystem::isBreak(name)) << name;
        if (!name.empty()) {
            EXPECT_TRUE(clFileSaveSystem::getFileLists(name, ".").empty()) << name;
        }
    }
    EXPECT_TRUE(fs::is_empty("outside"));
    EXPECT_FALSE(Exists("save0/t.bin"));
    // A name without a file part neither writes into nor removes the directory.
    for (const char* dir : {"save0/ghost/player", "save1/ghost/player"}) {
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        EXPECT_TRUE(fs::is_empty(dir)) << dir;
    }
    // 255 characters and inner dots are fine.
    const std::string longest = "ghost/" + std::string(245, 'n') + ".bin";
    EXPECT_TRUE(clFileSaveSystem::isValidName(longest));
    EXPECT_TRUE(clFileSaveSystem::isValidName("ghost/a..b/.hidden"));
    EXPECT_TRUE(Store(longest, "x"));
}

TEST_F(FileSaveSystemTest, RemoveForms) {
    ASSERT_TRUE(Store("r.bin", "x"));
    clFileSaveSystem closed;
    EXPECT_FALSE(clFileSaveSystem::remove(closed));
    {
        nsTest::WriteFile("save0/r.bin", "broken");
        clFileSaveSystem f("r.bin", "rb");
        ASSERT_EQ(f.getBackupNo(), 1);
        EXPECT_TRUE(clFileSaveSystem::remove(f));  // only the copy it read
    }
    EXPECT_TRUE(Exists("save0/r.bin"));
    EXPECT_FALSE(Exists("save1/r.bin"));
    EXPECT_FALSE(clFileSaveSystem::remove("r.bin", 2));
    EXPECT_TRUE(clFileSaveSystem::remove("r.bin", 0));
    EXPECT_FALSE(Exists("save0/r.bin"));
    ASSERT_TRUE(Store("r.bin", "x"));
    EXPECT_TRUE(clFileSaveSystem::remove("r.bin"));
    EXPECT_FALSE(Exists("save0/r.bin") || Exists("save1/r.bin"));
    EXPECT_TRUE(clFileSaveSystem::remove("r.bin"));  // nothing there
}

TEST_F(FileSaveSystemTest, FileLists) {
    auto list = [] {
        auto l = clFileSaveSystem::getFileLists("ghost/player/", "gst$");
        return l;
    };
    nsTest::WriteFile("save0/ghost/player/a.gst", "");
    nsTest::WriteFile("save1/ghost/player/a.gst", "");
    nsTest::WriteFile("save1/ghost/player/b.gst", "");
    EXPECT_EQ(list(), (std::vector<std::string>{"save0/ghost/player/a.gst", "save1/ghost/player/b.gst"}));

    // The remainder is compared exactly: a file only in save1 is found even
    // when its name occurs inside a save0 path.
    fs::remove("save0/ghost/player/a.gst");
    fs::remove("save1/ghost/player/b.gst");
    nsTest::WriteFile("save0/ghost/player/ba.gst", "");
    EXPECT_EQ(list(), (std::vector<std::string>{"save0/ghost/player/ba.gst", "save1/ghost/player/a.gst"}));

    // Sub-directories are searched in both trees.
    fs::create_directories("save1/ghost/player/sub");
    nsTest::WriteFile("save1/ghost/player/sub/c.gst", "");
    const auto l = list();
    EXPECT_NE(std::find(l.begin(), l.end(), "save1/ghost/player/sub/c.gst"), l.end());
}

TEST_F(FileSaveSystemTest, CopyAndRepair) {
    // A plain file made by the caller stored with checksums as both copies.
    nsTest::WriteFile("save0/tmp_run.bin", "run data");
    std::string result;
    ASSERT_TRUE(clFileSaveSystem::copy(&result, "tmp_run.bin", "ghost/run.bin", true, true, false, true));
    EXPECT_EQ(result, "save0/ghost/run.bin");
    EXPECT_EQ(Load("ghost/run.bin"), "run data");
    EXPECT_EQ(nsTest::ReadFile("save1/ghost/run.bin"), Framed("run data"));
    EXPECT_TRUE(TmpFiles().empty());

    // From a save file, without the temporary route, without checksum.
    ASSERT_TRUE(Store("src.bin", "save data"));
    ASSERT_TRUE(clFileSaveSystem::copy(&result, "src.bin", "raw.bin", false, false, true, false));
    EXPECT_EQ(result, "save0/raw.bin");
    EXPECT_EQ(nsTest::ReadFile("save0/raw.bin"), "save data");
    EXPECT_FALSE(Exists("save1/raw.bin"));
    ASSERT_TRUE(clFileSaveSystem::copy(nullptr, "src.bin", "one.bin", false, true, true, true));
    EXPECT_TRUE(Exists("save0/one.bin"));
    EXPECT_FALSE(Exists("save1/one.bin"));

    // A source that cannot be read leaves the destination as it was.
    nsTest::WriteFile("save0/raw.bin", "keep");
    EXPECT_FALSE(clFileSaveSystem::copy(&result, "missing.bin", "raw.bin", false, false, true, false));
    EXPECT_FALSE(clFileSaveSystem::copy(&result, "missing.bin", "raw.bin", false, false, false, false));
    EXPECT_EQ(nsTest::ReadFile("save0/raw.bin"), "keep");
    EXPECT_TRUE(TmpFiles().empty());

    // An ordinary file stored as a save file.
    nsTest::WriteFile("photo.jpg", "jpeg");
    EXPECT_TRUE(clFileSaveSystem::copyFromData("photo.jpg", "ghost/photo.bin"));
    EXPECT_EQ(nsTest::ReadFile("save1/ghost/photo.bin"), Framed("jpeg"));
    EXPECT_FALSE(clFileSaveSystem::copyFromData("nope.jpg", "ghost/photo2.bin"));
    EXPECT_TRUE(TmpFiles().empty());

    // marge repairs one copy from the other.
    ASSERT_TRUE(Store("m.bin", "intact"));
    nsTest::WriteFile("save1/m.bin", "junk");
    EXPECT_FALSE(clFileSaveSystem::isBreak("m.bin"));
    EXPECT_TRUE(clFileSaveSystem::marge("m.bin"));
    EXPECT_EQ(nsTest::ReadFile("save1/m.bin"), Framed("intact"));
    ::unlink("save0/m.bin");
    EXPECT_TRUE(clFileSaveSystem::marge("m.bin"));
    EXPECT_EQ(nsTest::ReadFile("save0/m.bin"), Framed("intact"));
    nsTest::WriteFile("save0/m.bin", "junk");
    nsTest::WriteFile("save1/m.bin", "junk");
    EXPECT_FALSE(clFileSaveSystem::marge("m.bin"));
    EXPECT_TRUE(clFileSaveSystem::isBreak("m.bin"));
}

TEST_F(FileSaveSystemTest, Tables) {
    clCSVObject t;
    t.loadString("x,y\n\"q\"\"uote\",\"a,b\"\n");
    {
        clFileSaveSystem w("merge_setting.csv", "w");
        ASSERT_TRUE(w.writeCSV(t));
    }
    EXPECT_EQ(Load("merge_setting.csv"), "x, y, \nq\"\"uote, \"a,b\", \n");
    clFileSaveSystem r("merge_setting.csv", "r");
    clCSVObject back;
    ASSERT_TRUE(r.setupCSV(&back));
    EXPECT_EQ(back.getSheet(), (clCSVObject::tdSheet{{"x", " y", " "}, {"q\"uote", " a,b", " "}}));
    EXPECT_FALSE(r.setupCSV(nullptr));
    clFileSaveSystem closed;
    EXPECT_FALSE(closed.setupCSV(&back));
    EXPECT_FALSE(closed.writeCSV(t));
}

// --- power loss, failed calls and a full disk ------------------------------

struct stState {
    std::string copy0, copy1;  // empty: no file
};

stState Snapshot(const std::string& name) {
    stState s;
    if (Exists("save0/" + name)) s.copy0 = nsTest::ReadFile("save0/" + name);
    if (Exists("save1/" + name)) s.copy1 = nsTest::ReadFile("save1/" + name);
    return s;
}

void Restore(const std::string& name, const stState& s) {
    for (const auto& p : TmpFiles()) fs::remove(p);
    ::unlink(("save0/" + name).c_str());
    ::unlink(("save1/" + name).c_str());
    if (!s.copy0.empty()) nsTest::WriteFile("save0/" + name, s.copy0);
    if (!s.copy1.empty()) nsTest::WriteFile("save1/" + name, s.copy1);
}

// Writes the payload in a child that dies at counted call `at`; -1 runs to the
// end. Returns the number of counted calls of a complete close.
int WriteInChild(const std::string& name, const std::string& payload, int at, nsSaveFault::emAction action) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipefd[0]);
        clFileSaveSystem f(name, "wb");
        f.write(payload.data(), 1, static_cast<unsigned>(payload.size()));
        nsSaveFault::Arm(at, action);
        f.close();
        int calls = nsSaveFault::Disarm();
        (void)!::write(pipefd[1], &calls, sizeof calls);
        _exit(f.isError() ? 3 : 0);
    }
    ::close(pipefd[1]);
    int calls = -1;
    if (::read(pipefd[0], &calls, sizeof calls) != sizeof calls) calls = -1;
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return calls;
}

TEST_F(FileSaveSystemTest, KilledAtEveryStepLeavesOldOrNewData) {
    const std::string name = "testmode/coin.bin";
    const std::string oldData = Payload(3000, 1), newData = Payload(5000, 2);
    const int steps = WriteInChild(name, newData, -1, nsSaveFault::ACTION_NONE);
    ASSERT_GT(steps, 5);

    std::string damaged = Framed(oldData);
    damaged[100] ^= 0x55;
    const stState before[] = {
        {"", ""},                            // no file yet
        {Framed(oldData), Framed(oldData)},  // both intact
        {damaged, Framed(oldData)},          // copy 0 already damaged
        {Framed(oldData), damaged},          // copy 1 already damaged
        {"", Framed(oldData)},               // copy 0 lost
    };
    for (const stState& b : before) {
        for (int at = 0; at <= steps; ++at) {
            Restore(name, b);
            WriteInChild(name, newData, at, nsSaveFault::ACTION_KILL);
            const stState after = Snapshot(name);
            // Each copy is what it was or the complete new file, never a mix.
            EXPECT_TRUE(after.copy0 == b.copy0 || after.copy0 == Framed(newData)) << "step " << at;
            EXPECT_TRUE(after.copy1 == b.copy1 || after.copy1 == Framed(newData)) << "step " << at;
            const auto read = Load(name);
            if (b.copy0.empty() && b.copy1.empty()) {
                EXPECT_TRUE(!read || *read == newData) << "step " << at;
            } else {
                ASSERT_TRUE(read.has_value()) << "step " << at;
                EXPECT_TRUE(*read == oldData || *read == newData) << "step " << at;
            }
            // The next write after the crash completes normally.
            ASSERT_TRUE(Store(name, "after")) << "step " << at;
            EXPECT_EQ(nsTest::ReadFile("save0/" + name), nsTest::ReadFile("save1/" + name));
            EXPECT_TRUE(TmpFiles().empty()) << "step " << at;
        }
    }
}

TEST_F(FileSaveSystemTest, FailedOrShortCallsNeverReportSuccessWrongly) {
    const std::string name = "testmode/pon.bin";
    const std::string oldData = Payload(2000, 3), newData = Payload(7000, 4);
    ASSERT_TRUE(Store(name, oldData));
    const stState before = Snapshot(name);
    const int steps = WriteInChild(name, newData, -1, nsSaveFault::ACTION_NONE);
    for (int at = 0; at < steps; ++at) {
        Restore(name, before);
        clFileSaveSystem f(name, "wb");
        f.write(newData.data(), 1, static_cast<unsigned>(newData.size()));
        nsSaveFault::Arm(at, nsSaveFault::ACTION_FAIL);
        f.close();
        nsSaveFault::Disarm();
        const stState after = Snapshot(name);
        EXPECT_TRUE(after.copy0 == before.copy0 || after.copy0 == Framed(newData)) << "call " << at;
        EXPECT_TRUE(after.copy1 == before.copy1 || after.copy1 == Framed(newData)) << "call " << at;
        // Success means copy 0, the copy read first, holds the new record; a
        // failure may leave the new record in the copy written first.
        if (!f.isError()) {
            EXPECT_EQ(after.copy0, Framed(newData)) << "call " << at;
        }
        const auto read = Load(name);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(*read == newData || (f.isError() && *read == oldData)) << "call " << at;
    }

    // Writes that take only part of their bytes are carried on to the end.
    Restore(name, before);
    clFileSaveSystem f(name, "wb");
    f.write(newData.data(), 1, static_cast<unsigned>(newData.size()));
    nsSaveFault::Arm(-1, nsSaveFault::ACTION_SHORT);
    f.close();
    nsSaveFault::Disarm();
    EXPECT_FALSE(f.isError());
    EXPECT_EQ(nsTest::ReadFile("save0/" + name), Framed(newData));
    EXPECT_EQ(nsTest::ReadFile("save1/" + name), Framed(newData));

    // Bytes silently lost on the way: the copy written first (copy 1, as copy
    // 0 is intact) does not read back as written, so the close fails before
    // the other copy is touched.
    Restore(name, before);
    clFileSaveSystem lied(name, "wb");
    lied.write(newData.data(), 1, static_cast<unsigned>(newData.size()));
    nsSaveFault::Arm(-1, nsSaveFault::ACTION_LIE);
    lied.close();
    nsSaveFault::Disarm();
    EXPECT_TRUE(lied.isError());
    EXPECT_EQ(Snapshot(name).copy0, before.copy0);
    EXPECT_EQ(Load(name), oldData);
    EXPECT_TRUE(TmpFiles().empty());
}

TEST_F(FileSaveSystemTest, WriteWithRetry) {
    ASSERT_TRUE(Store("testmode/coin.bin", "old"));
    nsSaveFault::Arm(-1, nsSaveFault::ACTION_NONE);
    EXPECT_TRUE(clFileSaveSystem::writeWithRetry("testmode/coin.bin", "one", 3));
    const int oneAttempt = nsSaveFault::Disarm();
    // The first attempt fails at its first write (calls 0-2 close the probe and
    // the two copies read to choose the order), the second goes through
    // without a word.
    testing::internal::CaptureStderr();
    nsSaveFault::Arm(3, nsSaveFault::ACTION_FAIL);
    EXPECT_TRUE(clFileSaveSystem::writeWithRetry("testmode/coin.bin", "new", 3));
    EXPECT_GT(nsSaveFault::Disarm(), oneAttempt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Load("testmode/coin.bin"), "new");
    EXPECT_TRUE(TmpFiles().empty());

    // Both attempts fail: one line on standard error, and the copies stay.
    struct clFailingWrites : FileSystem::clDiskIO {
        ssize_t pwrite(int, const void*, std::size_t, off_t) override {
            errno = EIO;
            return -1;
        }
    } failing;
    FileSystem::SetDiskIO(&failing);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(clFileSaveSystem::writeWithRetry("testmode/coin.bin", "lost", 4));
    FileSystem::SetDiskIO(nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("testmode/coin.bin"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(Load("testmode/coin.bin"), "new");
    EXPECT_TRUE(Exists("save0/testmode/coin.bin") && Exists("save1/testmode/coin.bin"));
}

// Runs in a child with its own mount namespace: a 64 KiB file system as the
// save tree. Returns a non-zero exit status with a message on failure.
void DiskFullChild(const std::string& dir) {
    auto fail = [](const char* what) {
        fprintf(stderr, "%s\n", what);
        _exit(1);
    };
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
        fprintf(stderr, "no mount namespace\n");
        _exit(77);
    }
    if (::chdir(dir.c_str()) != 0) fail("chdir");
    fs::create_directories("save0/testmode");
    fs::create_directories("save1/testmode");
    const std::string oldData = Payload(12000, 5);
    if (!Store("testmode/book.bin", oldData)) fail("first store");
    const std::string oldFile = nsTest::ReadFile("save0/testmode/book.bin");
    // Too big for what is left (64 KiB are 16 pages, each copy holds 3): the
    // write must fail and change nothing.
    {
        clFileSaveSystem f("testmode/book.bin", "wb");
        const std::string big = Payload(60000, 6);
        f.write(big.data(), 1, static_cast<unsigned>(big.size()));
        f.close();
        if (!f.isError()) fail("full disk reported success");
        if (Load("testmode/book.bin") != oldData) fail("old data lost");
        if (nsTest::ReadFile("save0/testmode/book.bin") != oldFile) fail("copy 0 changed");
        if (nsTest::ReadFile("save1/testmode/book.bin") != oldFile) fail("copy 1 changed");
        if (!TmpFiles().empty()) fail("temporary file left");
    }
    // Room for the new copy 0 (10 pages) but not for copy 1 as well: copy 0 is
    // replaced (the result is copy 0's) and copy 1 keeps the old data.
    {
        const std::string mid = Payload(40000, 7);
        if (!Store("testmode/book.bin", mid)) fail("copy 0 not replaced");
        if (Load("testmode/book.bin") != mid) fail("new data not read");
        if (nsTest::ReadFile("save1/testmode/book.bin") != oldFile) fail("copy 1 damaged");
        if (!TmpFiles().empty()) fail("temporary file left after partial write");
    }
    // Space freed: the next write works.
    if (!Store("testmode/book.bin", "small")) fail("store after freeing space");
    _exit(0);
}

TEST_F(FileSaveSystemTest, FullDiskFailsAndKeepsTheOldData) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount";
    fs::create_directories("small");
    const std::string dir = fs::absolute("small").string();
    const pid_t pid = ::fork();
    if (pid == 0) DiskFullChild(dir);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "mount namespaces unavailable";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
