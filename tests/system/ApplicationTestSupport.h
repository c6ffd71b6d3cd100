// A frame-loop harness: scripted neighbours (game, coins, link, store), a
// fake cabinet and joypad behind the real input hub, the error panels, and an
// application object whose root commands are recorded.
#pragma once

#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/Config.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/CoinErrorProc.h"
#include "system/DebugJoyStick.h"
#include "system/DrawError.h"
#include "system/Fiber.h"
#include "system/InputDevice.h"
#include "system/InputTestSupport.h"
#include "system/MenuInput.h"
#include "system/PerformanceMonitor.h"

namespace nsTest {

// Answers for one linked cabinet, read by index through the link queries of clScriptPeers. The
// defaults describe a cabinet that is found, playing and entered in battle, so a test sets just
// the field it is about.
struct stCabinetLink {
    bool found = true, play = true, single = false, battle = true, entry = true, connectError = false;
    bool stalled = false;  // a battle entry that never reaches the rules
    int joinState = 16;
};

// The scripted neighbours: queries return the public fields, and most commands bump a counter that
// a test reads afterwards. An object is installed for exactly its own lifetime, so it has to
// outlive the application that asks it.
class clScriptPeers : public clApplicationPeers {
public:
    clScriptPeers() { set(this); }
    ~clScriptPeers() override { set(nullptr); }

    bool hasGame() const override { return true; }
    int getScene() const override { return scene; }
    int getMode() const override { return mode; }
    int getLinkIndex() const override { return linkIndex; }
    bool isBattleEntryPermit() const override { return permit; }
    bool isAttractFlag() const override { return attractFlag; }
    void clearTitleCredit() override { ++titleCreditClears; }
    // Forwards to the base before counting, so the base's own work still happens.
    void clearAll(int m, int course) override {
        clApplicationPeers::clearAll(m, course);
        ++clearAlls;
    }

    bool hasCoin() const override { return true; }
    int getCoin() const override { return credit; }
    int getCost() const override { return cost; }
    bool isFreePlay() const override { return freePlay; }
    // Grants the coin whatever credit and cost say, and takes nothing off credit; only the number
    // of calls is kept.
    bool enoughCoin() override {
        ++enoughCoins;
        return true;
    }
    void setcheckCoinFlag(bool on) override { checkCoin = on; }
    int getCoinError() const override { return coinError; }
    bool getServiceError() const override { return serviceError; }
    void addCoin(int n) override { credit += n; }
    void addService(int n) override { service += n; }
    bool isCoinTestOrBootMode() const override { return coinTestMode; }
    void saveCoin() override { ++saveCoins; }
    void oneshotStop(int) override { ++oneshotStops; }
    void streamStop() override { ++streamStops; }
    // Packs volume and flag into one number: attract volume 5 is stored as 5, non-attract 5 as -6.
    // Non-attract 0 becomes -1, so it stays distinct from attract 0.
    void setAttractVolume(int v, bool attract) override { volumes.push_back(attract ? v : -1 - v); }

    bool isIOBoardError() const override { return ioError; }
    bool hasKickback() const override { return kickback; }
    std::string getKickbackError() const override { return driveError; }
    bool isSteeringPower() const override { return steeringPower; }

    void coinUpdate() override {
        ++coinUpdates;
        clApplicationPeers::coinUpdate();
    }
    void audioUpdate() override {
        ++audioUpdates;
        clApplicationPeers::audioUpdate();
    }

    bool hasNet() const override { return true; }
    // The count goes up before the throw, so an update that fails with a link error is counted
    // too.
    void netUpdate() override {
        ++netUpdates;
        if (netThrows) throw std::runtime_error("link down");
    }
    // The link queries index the array without a range check, so j must lie in 0 to 3.
    bool CheckFound(int j) const override { return link[j].found; }
    bool isFound(int j) const override { return link[j].found; }
    bool isPlay(int j) const override { return link[j].play; }
    bool isSingle(int j) const override { return link[j].single; }
    bool isBattle(int j) const override { return link[j].battle; }
    bool isBattleEntry(int j) const override { return link[j].entry; }
    int getJoinState(int j) const override { return link[j].joinState; }
    bool isBattleEntryStalled(int j) const override { return link[j].stalled; }
    bool isJoinState(int j, int s) const override { return link[j].joinState == s; }
    bool getConnectError(int j) const override { return link[j].connectError; }
    void setConnectError(bool on) override { ownConnectError = on; }
    // Only clearing the entry is counted; setting it leaves no trace.
    void setBattleEntry(bool on) override {
        if (!on) ++battleEntryClears;
    }
    void clearLinkPlay(bool) override { ++linkClears; }
    void resetPowerOnStamps() override { ++powerOnResets; }
    // Always reports success with a fixed presence and status; only the state is scripted. All
    // three pointers are written, so none may be null.
    bool readSteeringState(int* presence, int* status, int* state) const override {
        *presence = 1;
        *status = 2;
        *state = steeringState;
        return true;
    }

    int scene = 0, mode = 0, linkIndex = 0, steeringState = 0;
    bool permit = true, attractFlag = false;
    int credit = 0, cost = 1, service = 0, coinError = 0;
    bool freePlay = false, serviceError = false, coinTestMode = false, checkCoin = false;
    bool ioError = false, kickback = false, steeringPower = true;
    std::string driveError;
    bool netThrows = false, ownConnectError = false;
    stCabinetLink link[4];
    int titleCreditClears = 0, clearAlls = 0, enoughCoins = 0, saveCoins = 0, oneshotStops = 0,
        streamStops = 0;
    int netUpdates = 0, battleEntryClears = 0, linkClears = 0, powerOnResets = 0;
    int coinUpdates = 0, audioUpdates = 0;
    std::vector<int> volumes;
};

// A sequence that counts its steps (sm_frames over all of them) and, when
// asked, ends in a given step with a next sequence of its own.
class clSeqCountThread : public clFiber {
public:
    // A negative endAfter runs until the fiber is killed. Both 0 and 1 end it in the first step,
    // because the step is counted before it is compared.
    explicit clSeqCountThread(int endAfter = -1, int next = 0) : m_end_after(endAfter), m_next(next) {}
    void Run(void*) {
        for (;;) {
            ++sm_frames;
            if (sm_sleep_us) usleep(sm_sleep_us);
            // With endAfter 5 and next 7, the fifth step makes m_steps 5, stores 7 as the next
            // sequence and returns without yielding. That last step is already in sm_frames, which
            // therefore reads 5 for this fiber.
            if (m_end_after >= 0 && ++m_steps >= m_end_after) {
                clApplication::getInstance()->m_next_seq = m_next;
                return;
            }
            Yield();
        }
    }
    void Draw() override { ++sm_draws; }
    // Shared by every fiber of this class, so a test with two live fibers sees the sum of both.
    static inline int sm_frames = 0;
    static inline int sm_draws = 0;
    static inline unsigned sm_sleep_us = 0;  // a frame's work

private:
    int m_end_after, m_next;
    int m_steps = 0;
};

// Builds the singletons around a fresh application for each test and takes them down again. The
// application comes last and goes first, so the objects it works with exist for its whole life.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_cwd = std::make_unique<clScopedCwd>(m_dir.path());
        clCommandRunner::getInstance().setRecord(true);
        // Throws away commands recorded earlier, so a test finds only those of its own run.
        clCommandRunner::getInstance().takeRecords();
        clAppSystem::create();
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_KXJV_DEVICE_LOG = false;
        // No pointer is kept here: TearDown fetches the object through getInstance() and deletes
        // it. Its port points at m_joy, a fixture member that is still alive at that time.
        new clDebugJoyStick(std::make_unique<clFakeJoyStickPort>(&m_joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JAMMA | clInputDevice::DEVICE_JOYPAD);
        clMenuInput::create();
        clDrawError::create();
        clCoinErrorProc::create();
        // Statics survive from one test to the next, so they are cleared before any fiber runs.
        clSeqCountThread::sm_frames = 0;
        clSeqCountThread::sm_draws = 0;
        clSeqCountThread::sm_sleep_us = 0;
        clApplication::sm_battle_entry_count = 0;
        app = new clApplication;
        app->m_no_error_check = false;
    }
    void TearDown() override {
        // A test may delete the application itself if it then sets app to null, which makes this
        // delete do nothing.
        delete app;
        delete clCoinErrorProc::getInstance();
        delete clDrawError::getInstance();
        delete clMenuInput::getInstance();
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
        m_config.reset();
        clAppSystem::destroy();
        clCommandRunner::getInstance().setRecord(false);
    }

    // One frame of input: the cabinet's test switch and the joypad's held buttons.
    void Input(bool cabinetTest, std::initializer_list<int> pad = {}) {
        m_cabinet.raw.system = cabinetTest ? 0x80 : 0;
        // Releases all twelve buttons before pressing the held ones, so a button held in the last
        // call and absent from pad comes up. For pad {3} the press of 3 follows its own release.
        for (int b = 0; b < 12; ++b) m_joy.Push(JS_EVENT_BUTTON, b, 0);
        for (int b : pad) m_joy.Push(JS_EVENT_BUTTON, b, 1);
        clInputDevice::getInstance()->update();
    }

    // A started fiber stepped once, so that kills reach it.
    clSeqCountThread* RunningFiber() {
        // Created with the default endAfter, so it never ends by itself. The single pass leaves
        // sm_frames at 1 if no other fiber is live, the base from which tests count.
        clSeqCountThread* f = app->CreateFiber<clSeqCountThread>();
        app->Run();
        return f;
    }

    // Declared before m_cwd, and so destroyed after it: the directory outlives the object built on
    // its path.
    clTempDir m_dir;
    std::unique_ptr<clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    clFakeCabinet m_cabinet;
    stFakeJoyState m_joy;
    // A member, so it is installed before SetUp creates the application and removed only after
    // TearDown has deleted it.
    clScriptPeers peers;
    clApplication* app = nullptr;
};

}  // namespace nsTest
