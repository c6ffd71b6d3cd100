/*
 * Checks how the game side is wired into the system side through function pointers and singletons.
 * One test wraps the create and destroy hooks and records the order in which clApplication runs
 * them. Others read and write a clGame through clApplicationPeers and count PIN plays through
 * clTestMode. The last drives the map runner from a fake joypad, by way of the input hub and
 * clGameInput. Hooks and singletons are process-wide, so each test depends on the game object
 * going out of scope and taking its hooks with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/Config.h"
#include "engine/ekCMapRunner.h"
#include "engine/ekSeq.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/GameObjectHooks.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostHooks.h"
#include "support/TestSupport.h"
#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/DebugJoyStick.h"
#include "system/GameHooks.h"
#include "system/InputDevice.h"
#include "system/InputTestSupport.h"
#include "system/KXJVDeviceLogger.h"
#include "testmode/TestMode.h"

namespace {

// A function-local static, so the captureless lambdas below can reach the log without capturing
// anything. It outlives a test, which is why the test clears it before building the application.
std::vector<std::string>& Steps() {
    static std::vector<std::string> s;
    return s;
}
// The hooks as Install left them, kept so the recording wrappers can call through to them. The
// member order has to match the brace list that fills g_hooks: game create and destroy, then ghost
// create and destroy.
struct stInstalled {
    void (*createGame)();
    void (*destroyGame)();
    void (*createGhost)();
    void (*destroyGhost)();
};
stInstalled g_hooks;

// The suffix makes the logger's lifetime part of each recorded step. The expected strings carry no
// suffix, so a logger that existed at any of the four steps would fail the comparison.
const char* Logger() { return clKXJVDeviceLogger::getInstance() ? " (logger alive)" : ""; }

}  // namespace

// The application object creates the game object and then the ghost chooser
// (the chooser sees the game), and after the device logger deletes them in
// reverse.
TEST(GameWiring, ApplicationCreatesGameThenChooserAndDeletesThemInReverse) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clConfig config;
    config.USE_KXJV_DEVICE_LOG = true;
    nsGameObjectHooks::Install();
    nsGhostHooks::Install();
    // Must be saved after both Install calls and before the pointers are replaced; saved later,
    // the wrappers would call themselves without end.
    g_hooks = {nsGameHooks::pCreateGame, nsGameHooks::pDestroyGame, nsGameHooks::pCreateGhost,
               nsGameHooks::pDestroyGhost};
    // Each wrapper runs the real hook first and records afterwards, so the text shows the state
    // the hook left behind.
    nsGameHooks::pCreateGame = [] {
        g_hooks.createGame();
        Steps().push_back(std::string(clGame::getInstance() ? "game created" : "no game") + Logger());
    };
    nsGameHooks::pCreateGhost = [] {
        g_hooks.createGhost();
        Steps().push_back(std::string(clGhost::getInstance() && clGame::getInstance()
                                          ? "ghost created after game"
                                          : "ghost without game") +
                          Logger());
    };
    nsGameHooks::pDestroyGhost = [] {
        g_hooks.destroyGhost();
        Steps().push_back(std::string(clGhost::getInstance() ? "ghost kept" : "ghost deleted") + Logger());
    };
    nsGameHooks::pDestroyGame = [] {
        g_hooks.destroyGame();
        Steps().push_back(std::string(clGame::getInstance() ? "game kept" : "game deleted") + Logger());
    };
    Steps().clear();
    {
        // The inner scope ends the application before the log is compared, so both destroy steps
        // are in it. By this line the two create steps have run, and the logger, absent during
        // them, exists.
        clApplication app;
        ASSERT_NE(clGame::getInstance(), nullptr);
        EXPECT_NE(clKXJVDeviceLogger::getInstance(), nullptr);
        // The frame loop reaches the game's steps through the hooks it installed.
        EXPECT_NE(nsGameHooks::pGameUpdate, nullptr);
        EXPECT_NE(nsGameHooks::pGameUpdateNewPinCode, nullptr);
    }
    EXPECT_EQ(clGame::getInstance(), nullptr);
    // The game's own hooks must go with the game, or the frame loop would call into a deleted
    // object.
    EXPECT_EQ(nsGameHooks::pGameUpdate, nullptr);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"game created", "ghost created after game", "ghost deleted",
                                                 "game deleted"}));
    // The wrappers are taken out again, so an application built by a later test does not write to
    // this log or depend on g_hooks.
    nsGameHooks::pCreateGame = nsGameHooks::pDestroyGame = nullptr;
    nsGameHooks::pCreateGhost = nsGameHooks::pDestroyGhost = nullptr;
}

TEST(GameWiring, PeersAnswerFromTheGameObjectWhileItExists) {
    clApplicationPeers& peers = clApplicationPeers::get();
    // Without a game: a cabinet without one.
    EXPECT_FALSE(peers.hasGame());
    EXPECT_EQ(peers.getScene(), 0);
    EXPECT_EQ(peers.getLinkIndex(), 0);
    // Without a game the peers keep the clear mode and the member flags themselves, so what is set
    // here must read back.
    peers.clearAll(2, 1);
    EXPECT_EQ(peers.getClearMode(), 2);
    peers.setMember(1, true);
    EXPECT_TRUE(peers.getMember(1));
    peers.setMember(1, false);
    peers.gameUpdate();  // no hook: nothing happens
    peers.updateNewPinCode();

    {
        clGame game;
        EXPECT_TRUE(peers.hasGame());
        // Written straight into the object and read back through the peers, which shows that the
        // answers come from the live game and not from the values stored earlier.
        game.m_scene = enGameScene(18);
        game.m_mode = GAME_MODE_BATTLE;
        game.m_pcbId = 3;
        EXPECT_EQ(peers.getScene(), 18);
        EXPECT_EQ(peers.getMode(), 2);
        EXPECT_EQ(peers.getLinkIndex(), 3);
        EXPECT_EQ(peers.getClearMode(), 1);  // the construction's ClearAll(1, 1)
        peers.setMember(2, true);
        EXPECT_TRUE(game.m_battleMember[2]);
        EXPECT_TRUE(peers.getMember(2));
        EXPECT_FALSE(peers.getMember(4));
        game.m_battlePcbBitsOld = 0x5;
        peers.clearBattleFlag();
        EXPECT_EQ(game.m_battlePcbBitsOld, 0);

        // The arguments select more than the clear mode: with (2, 3) the game is expected in
        // battle mode on San Francisco at scene 33, and the peers then report 2.
        peers.clearAll(2, 3);
        EXPECT_EQ(game.m_mode, GAME_MODE_BATTLE);
        EXPECT_EQ(game.m_course, GAME_COURSE_SAN_FRANCISCO);
        EXPECT_EQ(game.m_scene, 33);
        EXPECT_EQ(peers.getClearMode(), 2);
        peers.clearAll(0, 0);
        EXPECT_EQ(peers.getClearMode(), 0);

        // Update runs through the hook and refreshes its counts; without a link
        // number it does nothing.
        game.m_mergeSlotsBusy = 5;
        game.m_pcbId = -1;
        peers.gameUpdate();
        EXPECT_EQ(game.m_mergeSlotsBusy, 5);
        game.m_pcbId = 0;
        peers.gameUpdate();
        EXPECT_EQ(game.m_mergeSlotsBusy, 0);
        peers.gameDraw();
        peers.updateNewPinCode();
    }
    EXPECT_FALSE(peers.hasGame());
    // Member 2 was set on the game object only, so once that is gone the flag must not show
    // through the peers' own storage.
    EXPECT_FALSE(peers.getMember(2));
    EXPECT_EQ(nsGameHooks::pGameClearAll, nullptr);
}

// The store counts a PIN play from the game object's flag through its default seam.
TEST(GameWiring, TestModeCountsPinPlaysFromTheGameObject) {
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clTestMode store;
    clGame game;
    // Compared relative to the starting count, so the test does not depend on what the store
    // begins with. The first call must leave the count alone because the flag is not yet set.
    const int before = store.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT];
    store.CarIdAndPinJude();
    EXPECT_EQ(store.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT], before);
    game.m_pinPlayer = true;
    store.CarIdAndPinJude();
    EXPECT_EQ(store.m_bookKeeping4[clTestMode::BK4_PIN_PLAY_COUNT], before + 1);
}

namespace {

// The input hub over a fake joypad, in a scratch directory.
class GameMapRunnerTest : public ::testing::Test {
protected:
    // The working directory is changed before anything else is built. The joystick and the hub are
    // singletons with no owner in the fixture; TearDown deletes them through getInstance. The
    // joystick exists before the hub is asked to add the joypad.
    void SetUp() override {
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        m_config = std::make_unique<clConfig>();
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&m_joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
    }
    // Ends a race the test left open, then deletes the hub before the joystick, the reverse of
    // SetUp. Both go before m_joy, whose address the fake port holds.
    void TearDown() override {
        ek::CSeq::End();
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
    }
    static ek::SConfigPlay DebugRace() {
        ek::SConfigPlay c;
        c.SetDefault();
        c.RaceField.eCourse = GAME_COURSE_LONDON;
        c.eGameMode = GAME_MODE_DEBUG;
        c.MyCar.eAtMt = 1;
        c.Friend.bPcbAry[0] = 1;
        return c;
    }
    // How far the runner's display moves over `frames` race frames. The display
    // cycles through the four lane markers, so compare frames four apart.
    static float Moved(int frames) {
        ek::SInfoCarDisp d{};
        EXPECT_TRUE(ek::CSeq::GetInfoMyCarDisp(&d, nullptr));
        // Elements 12 and 14 of the body matrix are taken as the ground position; height is left
        // out of the distance.
        const float x0 = d.mBody.m[12], z0 = d.mBody.m[14];
        clGameInput in;
        for (int i = 0; i < frames; ++i) {
            // The order carries one stick reading through in a single frame: the hub polls,
            // clGameInput takes it over, and the race step uses it. Swapped, the race would run on
            // the previous frame's input.
            clInputDevice::getInstance()->update();
            in.update();
            ek::CSeq::Exec(in);
        }
        EXPECT_TRUE(ek::CSeq::GetInfoMyCarDisp(&d, nullptr));
        return std::hypot(d.mBody.m[12] - x0, d.mBody.m[14] - z0);
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    nsTest::stFakeJoyState m_joy;
};

}  // namespace

TEST_F(GameMapRunnerTest, RunnerMovesWithTheHubsStickThroughTheInstalledHook) {
    {
        clGame game;
        EXPECT_NE(ek::CMapRunner::pReadInput, nullptr);
        ASSERT_EQ(ek::CSeq::Init(DebugRace()).bError, 0);
        Moved(4);                              // the lane markers are placed by the first steps
        EXPECT_LT(Moved(32), 1e-3f);           // stick at rest
        m_joy.Push(JS_EVENT_AXIS, 1, -32767);  // stick forward
        EXPECT_GT(Moved(32), 10.0f);
        ek::CSeq::End();
    }
    // Without the game object nothing reads the hub: the runner stands.
    EXPECT_EQ(ek::CMapRunner::pReadInput, nullptr);
    // The stick is still pushed forward from the first half, so standing still here shows that the
    // hook is gone and not that the input is at rest.
    ASSERT_EQ(ek::CSeq::Init(DebugRace()).bError, 0);
    Moved(4);
    EXPECT_LT(Moved(32), 1e-3f);
}
