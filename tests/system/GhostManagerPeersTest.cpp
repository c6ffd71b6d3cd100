// The export key's questions answered by the player database through the
// game hooks the program installs.
#include <gtest/gtest.h>

#include <sstream>

#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostManagerHooks.h"
#include "support/TestSupport.h"
#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/GameHooks.h"
#include "system/ProgramEntry.h"

TEST(GhostManagerPeersTest, DefaultAnswersAreTheStores) {
    nsTest::clTempDir dir;
    // The export path is relative, so the working directory has to change before the save
    // directories are created and the dump is written.
    nsTest::clScopedCwd cwd(dir.path());
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    nsGhostManagerHooks::Install();
    clApplicationPeers& peers = clApplicationPeers::get();
    const std::string path = nsApplication::GhostExportPath(false, "T");
    // With no manager created yet, the dump reports failure through its return value.
    EXPECT_FALSE(peers.hasGhostManager());
    EXPECT_FALSE(peers.dumpGhostManager(path.c_str()));

    nsGameHooks::pCreateGhostManager();
    ASSERT_NE(clGhostManager::getInstance(), nullptr);
    nsGameHooks::pBootLoadGhostManager();
    EXPECT_TRUE(peers.hasGhostManager());
    EXPECT_TRUE(peers.dumpGhostManager(path.c_str()));
    // Finding the closing tag as well as a sheet name shows the workbook was written through to
    // its end.
    const std::string text = nsTest::ReadFile(dir.file("save0/tmp/ghost_T.xml"));
    EXPECT_NE(text.find("<Worksheet ss:Name=\"Output Status\">"), std::string::npos);
    EXPECT_NE(text.find("</Workbook>"), std::string::npos);
    nsGameHooks::pDestroyGhostManager();
    EXPECT_EQ(clGhostManager::getInstance(), nullptr);
    // The answer follows the manager's lifetime: it turned true after creation and is false again
    // here.
    EXPECT_FALSE(peers.hasGhostManager());
}
