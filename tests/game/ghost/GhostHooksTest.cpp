/*
 * Checks that clApplication creates and deletes the clGhost instance through the hooks in
 * nsGameHooks. The installed hooks are saved and wrapped, so each call also logs whether the
 * instance exists afterwards. Installing, wrapping and creating the application must happen in
 * this order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ghost/Ghost.h"
#include "game/ghost/GhostHooks.h"
#include "support/TestSupport.h"
#include "system/Application.h"
#include "system/GameHooks.h"

namespace {

std::vector<std::string>& Steps() {
    static std::vector<std::string> s;
    return s;
}
// Globals, because the wrappers become plain function pointers and so cannot capture anything.
void (*g_create)() = nullptr;
void (*g_destroy)() = nullptr;

TEST(GhostHooksTest, ApplicationCreatesTheChooserOnceAndDeletesIt) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    nsGhostHooks::Install();
    // Record each step around the installed hooks.
    g_create = nsGameHooks::pCreateGhost;
    g_destroy = nsGameHooks::pDestroyGhost;
    nsGameHooks::pCreateGhost = [] {
        g_create();
        Steps().push_back(clGhost::getInstance() ? "ghost created" : "no ghost");
    };
    nsGameHooks::pDestroyGhost = [] {
        g_destroy();
        Steps().push_back(clGhost::getInstance() ? "ghost kept" : "ghost deleted");
    };
    {
        clApplication app;
        ASSERT_NE(clGhost::getInstance(), nullptr);
        clGhost* first = clGhost::getInstance();
        // A chooser that exists already is kept.
        nsGameHooks::pCreateGhost();
        EXPECT_EQ(clGhost::getInstance(), first);
    }
    EXPECT_EQ(clGhost::getInstance(), nullptr);
    // The second entry comes from the direct call above, the last from the end of the
    // application's scope.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ghost created", "ghost created", "ghost deleted"}));
    // The hooks outlive the test, so they are cleared for whatever runs next in the process.
    nsGameHooks::pCreateGhost = nullptr;
    nsGameHooks::pDestroyGhost = nullptr;
}

}  // namespace
