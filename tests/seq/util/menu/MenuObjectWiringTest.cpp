/*
 * Checks when a real clApplication calls the menu object hooks, and what the manager's static
 * calls do while no manager exists. The first test installs the hooks, keeps them in g_hooks and
 * puts wrappers in their place that append a step to Steps(). One update and one draw of the
 * application then leave a list whose order is the result. The hooks are global, so the test
 * resets them at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Config.h"
#include "seq/util/menu/common/MenuObjectHooks.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "support/TestSupport.h"
#include "system/Application.h"
#include "system/GameHooks.h"
#include "system/KXJVDeviceLogger.h"

namespace {

std::vector<std::string>& Steps() {
    static std::vector<std::string> s;
    return s;
}
// The hooks are plain function pointers, so the lambdas that wrap them cannot capture; the saved
// pointers have to live outside the test body.
struct stInstalled {
    void (*create)(), (*destroy)(), (*update)(), (*draw)(), (*gameUpdate)();
};
stInstalled g_hooks;

std::string Logger() { return clKXJVDeviceLogger::getInstance() ? " (logger alive)" : ""; }

}  // namespace

// The application object creates the manager after the device logger, updates
// it after the game update, draws it after the fibers, and deletes it before
// the logger.
TEST(MenuObjectWiring, ApplicationOwnsUpdatesAndDrawsTheManager) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clConfig config;
    config.USE_KXJV_DEVICE_LOG = true;
    config.USE_SYNC_CONTROL = false;
    nsMenuObjectHooks::Install();
    // Saved after Install and before the wrappers go in: saved any later, a wrapper would call
    // itself without end.
    g_hooks = {nsGameHooks::pCreateMenuObjects, nsGameHooks::pDestroyMenuObjects, nsGameHooks::pMenuObjectsUpdate,
               nsGameHooks::pMenuObjectsDraw, nsGameHooks::pGameUpdate};
    nsGameHooks::pCreateMenuObjects = [] {
        g_hooks.create();
        // Recorded after forwarding, so the entry tells what the real hook left behind and whether
        // the logger existed at that moment.
        Steps().push_back((clMenuObjectManager::getInstance() ? "created" : "none") + Logger());
    };
    nsGameHooks::pDestroyMenuObjects = [] {
        g_hooks.destroy();
        Steps().push_back((clMenuObjectManager::getInstance() ? "kept" : "deleted") + Logger());
    };
    nsGameHooks::pMenuObjectsUpdate = [] {
        g_hooks.update();
        Steps().push_back("update");
    };
    nsGameHooks::pMenuObjectsDraw = [] {
        g_hooks.draw();
        Steps().push_back("draw");
    };
    // Replaced rather than forwarded: it just marks where the game update falls among the steps.
    nsGameHooks::pGameUpdate = [] { Steps().push_back("game update"); };
    Steps().clear();
    {
        // The inner scope destroys the application, so the destroy hook has run before the list is
        // compared.
        clApplication app;
        ASSERT_NE(clMenuObjectManager::getInstance(), nullptr);
        EXPECT_EQ(clMenuObjectManager::GetSwitch3DDispObject()->GetScene(), 0) << "starts showing nothing";
        app.Update();
        app.DrawSequence();
    }
    EXPECT_EQ(clMenuObjectManager::getInstance(), nullptr);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"created (logger alive)", "game update", "update", "draw",
                                                 "deleted (logger alive)"}));
    nsGameHooks::pCreateMenuObjects = nsGameHooks::pDestroyMenuObjects = nullptr;
    nsGameHooks::pMenuObjectsUpdate = nsGameHooks::pMenuObjectsDraw = nullptr;
    nsGameHooks::pGameUpdate = g_hooks.gameUpdate;
}

// Callers that run a sequence without the application still reach an indicator.
TEST(MenuObjectWiring, WithoutTheManagerCallsReachADetachedIndicator) {
    ASSERT_EQ(clMenuObjectManager::getInstance(), nullptr);
    clSwitch3DDispObject* d = clMenuObjectManager::GetSwitch3DDispObject();
    ASSERT_NE(d, nullptr);
    clMenuObjectManager::SetDrawFlag(false);
    EXPECT_FALSE(clMenuObjectManager::GetDrawFlag());
}
