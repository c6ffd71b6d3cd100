#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameObjectHooks.h"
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
void (*g_createGame)() = nullptr;
void (*g_destroyGame)() = nullptr;
void (*g_createGhost)() = nullptr;
void (*g_destroyGhost)() = nullptr;

// What exists after each step of the application object.
std::string State(const char* step) {
    return std::string(step) + (clGame::getInstance() ? " game" : "") +
           (clGhost::getInstance() ? " ghost" : "");
}

TEST(GhostHooksTest, ApplicationCreatesGameThenChooserAndDeletesThemInReverse) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    nsGameObjectHooks::Install();
    nsGhostHooks::Install();
    g_createGame = nsGameHooks::pCreateGame;
    g_destroyGame = nsGameHooks::pDestroyGame;
    g_createGhost = nsGameHooks::pCreateGhost;
    g_destroyGhost = nsGameHooks::pDestroyGhost;
    nsGameHooks::pCreateGame = [] {
        g_createGame();
        Steps().push_back(State("create game:"));
    };
    nsGameHooks::pDestroyGame = [] {
        g_destroyGame();
        Steps().push_back(State("delete game:"));
    };
    nsGameHooks::pCreateGhost = [] {
        g_createGhost();
        Steps().push_back(State("create ghost:"));
    };
    nsGameHooks::pDestroyGhost = [] {
        g_destroyGhost();
        Steps().push_back(State("delete ghost:"));
    };
    {
        clApplication app;
        // Objects that exist already are kept.
        clGhost* first = clGhost::getInstance();
        nsGameHooks::pCreateGhost();
        EXPECT_EQ(clGhost::getInstance(), first);
    }
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"create game: game", "create ghost: game ghost",
                                        "create ghost: game ghost", "delete ghost: game", "delete game:"}));
    nsGameHooks::pCreateGame = nsGameHooks::pDestroyGame = nullptr;
    nsGameHooks::pCreateGhost = nsGameHooks::pDestroyGhost = nullptr;
}

}  // namespace
