/*
 * Checks how the program starts and ends: parsing its options, making its save folders and turning
 * the game flow's outcome into an exit status. Parsing, folder creation and the flow wrapper are
 * called directly with a stream to catch their messages, while the usage text and the unknown
 * developer name are checked by running the real program in an empty folder. There, a missing
 * save0 shows that it stopped before making any folders.
 */
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <new>
#include <sstream>
#include <stdexcept>

#include "support/TestSupport.h"
#include "system/ProgramEntry.h"

using nsProgramEntry::ParseOptions;

TEST(ProgramEntryTest, OptionsFirstMatchingTestWins) {
    // A switch need not match exactly: "-fullscreen" counts as full screen and "-help" as usage.
    // "-net" is accepted but changes none of the three fields checked.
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
        // The first entry stands for the program name, which the parser must not take as an
        // option.
        std::vector<const char*> argv{"racegame"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto o = ParseOptions(static_cast<int>(argv.size()), argv.data());
        // An empty list has no first element to name, hence the "(none)".
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(o.fullScreen, c.full);
        EXPECT_EQ(o.vsync, c.vsync);
        EXPECT_EQ(o.usage, c.usage);
    }
}

// "-dev" takes the next argument as its name; without one it is a usage error.
TEST(ProgramEntryTest, DeveloperOptionTakesTheNextArgument) {
    // A following argument that is empty or starts with '-' is not taken as a name. In "-dev
    // -full" it is not acted on as an option either, so full screen stays off.
    struct Case {
        std::vector<const char*> args;
        bool dev, error, full;
        const char* name;
    } cases[] = {
        {{"-dev", "merow"}, true, false, false, "merow"},
        {{"-dev", "merow", "-full"}, true, false, true, "merow"},
        {{"-full", "-dev", "vmj"}, true, false, true, "vmj"},
        {{"-dev"}, true, true, false, ""},
        {{"-dev", "-full"}, true, true, false, ""},
        {{"-dev", ""}, true, true, false, ""},
        {{"-full"}, false, false, true, ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"racegame"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto o = ParseOptions(static_cast<int>(argv.size()), argv.data());
        // Prints the whole list, since several cases begin with the same "-dev".
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(o.dev, c.dev);
        EXPECT_EQ(o.usageError, c.error);
        EXPECT_EQ(o.fullScreen, c.full);
        EXPECT_EQ(o.devName, c.name);
    }
}

// An unknown developer name lists the names and ends as a usage error, before
// any window or save folder is made.
TEST(ProgramEntryTest, UnknownDeveloperNameListsTheNames) {
    nsTest::clTempDir dir;
    for (const char* name : {"nosuchname", ""}) {
        std::vector<std::string> cmd{nsTest::BinDir() + "/src/system/racegame", "-dev"};
        // The empty string stands for a missing name: the argument is left out and "-dev" comes
        // last.
        if (*name) cmd.push_back(name);
        const auto r = nsTest::Run(cmd, dir.path());
        // A usage error ends with 2, while asking for the usage with "-h" ends with 0.
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.out.find("merow-select"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("keyboard"), std::string::npos) << r.out;
        EXPECT_FALSE(boost::filesystem::exists(dir.file("save0")));
    }
}

TEST(ProgramEntryTest, UsageExitsBeforeCreatingAnything) {
    nsTest::clTempDir dir;
    const auto r = nsTest::Run({nsTest::BinDir() + "/src/system/racegame", "-h"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "./racegame.elf [OPTIONS]\n"
              "  -full : Full Screen Mode\n"
              "  -net  : Use Network\n"
              "  -nosync  : no sync v blank\n"
              "  -dev NAME : run a developer screen\n");
    EXPECT_FALSE(boost::filesystem::exists(dir.file("save0")));
}

TEST(ProgramEntryTest, SaveDirectoriesAreCreatedInListOrder) {
    nsTest::clTempDir dir;
    // The listed folders are relative paths, so the test works inside its own folder. Declared
    // after dir, this object is destroyed first.
    nsTest::clScopedCwd cwd(dir.path());
    std::ostringstream log;
    nsProgramEntry::CreateSaveDirectories(log);
    // The log receives errors only, so a clean run leaves it empty.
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
    // A plain file holding the name save0 makes that folder and its children impossible to create.
    nsTest::WriteFile("save0", "not a directory");
    std::ostringstream log;
    nsProgramEntry::CreateSaveDirectories(log);
    EXPECT_NE(log.str(), "");
    // A folder under save1 exists, so the failure under save0 did not end the loop.
    EXPECT_TRUE(boost::filesystem::is_directory("save1/tmp/kxjv"));
}

// A game flow that ends by an exception is a failed run: status 1 and one
// line on the error stream naming the exception.
TEST(ProgramEntryTest, AnExceptionOutOfTheGameFlowIsAFailure) {
    // The flow's own return value is not the exit status: the first case returns 1 and still ends
    // with 0. The line gives the exception's type and then its what() text, which for
    // std::bad_alloc are the same words, so they appear twice.
    struct {
        int (*flow)();
        int status;
        const char* line;
    } cases[] = {
        {[] { return 1; }, 0, ""},
        {[]() -> int { throw std::bad_alloc(); }, 1,
         "racegame: the game flow ended by an exception: std::bad_alloc: std::bad_alloc\n"},
        {[]() -> int { throw std::out_of_range("no render-target manager"); }, 1,
         "racegame: the game flow ended by an exception: std::out_of_range: no render-target manager\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(nsProgramEntry::RunGameFlow(c.flow, err), c.status);
        EXPECT_EQ(err.str(), c.line);
    }
}
