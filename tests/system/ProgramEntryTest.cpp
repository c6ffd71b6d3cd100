#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <sstream>

#include "support/TestSupport.h"
#include "system/ProgramEntry.h"

using nsProgramEntry::ParseOptions;

TEST(ProgramEntryTest, OptionsFirstMatchingTestWins) {
    struct Case {
        std::vector<const char*> args;
        bool full, vsync, usage;
    } cases[] = {
        {{}, false, true, false},
        {{"-full"}, true, true, false},
        {{"-fullscreen"}, true, true, false},
        {{"-nosync"}, false, false, false},
        {{"-nosync-full"}, true, true, false},  // "-full" is tested first
        {{"-net"}, false, true, false},
        {{"-help"}, false, true, true},
        {{"help", "full", "nosync"}, false, true, false},  // no leading '-': ignored
        {{"-full", "-h", "-nosync"}, true, true, true},    // stops at the usage switch
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"racegame"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto o = ParseOptions(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(o.fullScreen, c.full);
        EXPECT_EQ(o.vsync, c.vsync);
        EXPECT_EQ(o.usage, c.usage);
    }
}

TEST(ProgramEntryTest, UsageExitsBeforeCreatingAnything) {
    nsTest::clTempDir dir;
    const auto r = nsTest::Run({nsTest::BinDir() + "/src/system/racegame", "-h"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "main\n"
              "./racegame.elf [OPTIONS]\n"
              "  -full : Full Screen Mode\n"
              "  -net  : Use Network\n"
              "  -nosync  : no sync v blank\n");
    EXPECT_FALSE(boost::filesystem::exists(dir.file("save0")));
}

TEST(ProgramEntryTest, SaveDirectoriesAreCreatedInListOrder) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    std::ostringstream log;
    nsProgramEntry::CreateSaveDirectories(log);
    EXPECT_EQ(log.str(), "");
    for (const char* d : nsProgramEntry::DIRECTORY_LIST) EXPECT_TRUE(boost::filesystem::is_directory(d)) << d;

    // Present directories are left alone; a missing save0 comes back with its children.
    boost::filesystem::remove_all("save0");
    nsProgramEntry::CreateSaveDirectories(log);
    EXPECT_EQ(log.str(), "");
    EXPECT_TRUE(boost::filesystem::is_directory("save0/ghost/player/pinplayer"));
}

TEST(ProgramEntryTest, DirectoryErrorIsPrintedAndTheLoopGoesOn) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    nsTest::WriteFile("save0", "not a directory");
    std::ostringstream log;
    nsProgramEntry::CreateSaveDirectories(log);
    EXPECT_NE(log.str(), "");
    EXPECT_TRUE(boost::filesystem::is_directory("save1/tmp/kxjv"));
}
