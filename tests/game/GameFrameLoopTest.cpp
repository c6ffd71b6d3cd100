/*
 * Runs a three-step fiber under the application's frame loop and checks the order of the work
 * within a frame. The fiber and two wrapped game hooks append to one shared log, and each wrapper
 * still calls the hook it replaced. After the comparison the saved hooks are put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "system/ApplicationTestSupport.h"
#include "system/GameHooks.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> s;
    return s;
}
// Globals, because a lambda stored in a plain function pointer can't capture the saved hook.
void (*g_update)() = nullptr;
void (*g_pin)() = nullptr;

// Three steps, each logged, then the sequence ends.
class clLoggedSeq : public clFiber {
public:
    void Run(void*) {
        for (int i = 0; i < 3; ++i) {
            Log().push_back("fiber");
            Yield();
        }
        clApplication::getInstance()->m_next_seq = 1;
    }
};

class GameFrameLoopTest : public nsTest::ApplicationFixture {};

}  // namespace

// Each frame steps the fibers, then the game object; the system tick after it
// answers the link's new-PIN announcements.
TEST_F(GameFrameLoopTest, GameStepsRunAfterTheFibersAndInTheTick) {
    clGame game;
    g_update = nsGameHooks::pGameUpdate;
    g_pin = nsGameHooks::pGameUpdateNewPinCode;
    ASSERT_NE(g_update, nullptr);
    ASSERT_NE(g_pin, nullptr);
    nsGameHooks::pGameUpdate = [] {
        Log().push_back("update");
        g_update();
    };
    nsGameHooks::pGameUpdateNewPinCode = [] {
        Log().push_back("pin");
        g_pin();
    };
    Log().clear();
    app->Exec(app->CreateFiber<clLoggedSeq>());
    ASSERT_GE(Log().size(), 6u);
    // Two whole frames are compared; the frame in which the sequence ends is left out.
    EXPECT_EQ(std::vector<std::string>(Log().begin(), Log().begin() + 6),
              (std::vector<std::string>{"fiber", "update", "pin", "fiber", "update", "pin"}));
    nsGameHooks::pGameUpdate = g_update;
    nsGameHooks::pGameUpdateNewPinCode = g_pin;
}
