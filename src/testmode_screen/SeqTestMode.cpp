/*
 * Runs the main menu of the test mode and the screens chosen from it. SeqTestMode() alternates
 * between the menu and RunChosen() until one of them gives a result that ends the loop. The menu's
 * constructor restores the cursor and quiets the network before Run() takes over; Run() then moves
 * the cursor until ENTER. The choice travels to RunChosen() in l_seq_id, while the store keeps the
 * cursor for the next menu.
 */
#include "testmode_screen/SeqTestMode.h"

#include <memory>

#include "common/FileCacheManager.h"
#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "common/ScreenSize.h"
#include "common/SpriteAnime.h"
#include "graphics/GL.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/CameraDeviceManager.h"
#include "system/Coin.h"
#include "system/DrawError.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/XSystem.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeBookKeeping.h"
#include "testmode_screen/SeqTestModeIOTest.h"
#include "testmode_screen/SeqTestModeMonitor.h"
#include "testmode_screen/SeqTestModeScreens.h"
#include "testmode_screen/SeqTestOther.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
int l_seq_id = 0;
constexpr int kItems = 8;
constexpr int kAsteriskAnime = 82;  // the looping asterisks of the link wait
}  // namespace

// Run() and selectMain() change this state and Draw() reads only the cursor's effect on it, the
// colours.
struct clSeqTestModeThread::stPimpl {
    int cursor = 0;
    stBlink blink;
    int colour[kItems] = {};
    stRepeat repeat;
    stPowerCount power;
};

clSeqTestModeThread::clSeqTestModeThread() : m_p(new stPimpl), m_state(&clSeqTestModeThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
    if (clCoin* coin = clCoin::getInstance()) {
        coin->setTestMode(true, 0, true);
        coin->clear();
    }
    if (clGraphics* g = clGraphics::getInstance()) {
        g->stoppedBuffer(false);
        g->setViewClear(true);
    }
    if (clApplication* app = clApplication::getInstance()) {
        app->m_error_pending = false;
        app->m_test_mode = true;
    }
    if (clKickback* drive = clKickback::getInstance()) drive->initLamp();
    if (const clTestMode* store = clTestMode::getInstance()) m_p->cursor = store->m_mainMenuCursor;
    // The cursor indexes colour and MainMenu, so a stored value outside 0..7 falls back to the
    // first item.
    if (m_p->cursor < 0 || m_p->cursor >= kItems) m_p->cursor = 0;
    l_seq_id = m_p->cursor;
    m_p->colour[m_p->cursor] = COLOR_RED;
    // Runs inside the constructor: with a net object present, the menu starts only after the link
    // waits below have ended or run out.
    StopNet();
}

clSeqTestModeThread::~clSeqTestModeThread() {
    if (clTestMode* store = clTestMode::getInstance())
        for (uint8_t& lamp : store->m_lampTest) lamp = 0;
    if (clKickback* drive = clKickback::getInstance()) drive->initLamp();
}

// Changes the cursor only; Run() repaints the colours in the same pass. Resetting the blink count
// starts a new phase for the item just reached.
void clSeqTestModeThread::selectMain() {
    stPimpl& p = *m_p;
    const int old = p.cursor;
    if (MoveCursor(&p.cursor, kItems, p.repeat.step(20))) {
        p.colour[old] = COLOR_WHITE;
        p.colour[p.cursor] = COLOR_RED;
        p.blink.count = 0;
    }
}

void clSeqTestModeThread::Run(void*) {
    StartScreenLoad();
    clTestMode* store = clTestMode::getInstance();
    if (clCoin* coin = clCoin::getInstance()) coin->clear();
    if (store) {
        store->SaveCoin();
        store->m_errorOverlay = 1;
    }
    // Integer division makes the first two arguments 0 and 13 / 2 = 6.
    if (clCameraDeviceManager* camera = clCameraDeviceManager::getInstance())
        camera->Start((640 - 640) / 2, (480 - 467) / 2, 640, 467);
    stPimpl& p = *m_p;
    // ENTER is tested before the state method runs, so the cursor cannot move in the pass that
    // ends the loop.
    while (!Pressed(BUTTON_ENTER)) {
        (this->*m_state)();
        p.blink.advance();
        for (int i = 0; i < kItems; ++i) p.colour[i] = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        p.power.tick();
        Yield();
        // A frame loop that ends while the menu runs asks for the test mode again.
        if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 5;
    }
    if (store) store->m_mainMenuCursor = p.cursor;
    l_seq_id = p.cursor;
    EndScreen();
}

void clSeqTestModeThread::Draw() {
    DrawTitle("MENU");
    DrawHelp();
    for (int i = 0; i < kItems; ++i)
        DrawFont(clPoint2f(MainMenu[i].x, MainMenu[i].y), MainMenu[i].text, m_p->colour[i], MainMenu[i].anchor, 5);
}

// Polls done() before each frame and returns the frames waited, which does not tell success from a
// timeout. The limit counts checks: with 3, done() is asked up to three times and two frames run,
// so 2 comes back. second() gets the elapsed whole seconds, at a rate of 60 on frames 60, 120 and
// so on.
int nsTestMode::WaitLink(int limit, int frameRate, const std::function<bool()>& done,
                         const std::function<void(int)>& second, const std::function<void()>& frame) {
    // Guards the modulo and division below against a zero rate.
    if (frameRate <= 0) frameRate = 60;
    int waited = 0;
    for (int counter = limit;;) {
        if (done()) break;
        if (--counter <= 0) break;
        ++waited;
        if (waited % frameRate == 0) second(waited / frameRate);
        frame();
    }
    return waited;
}

// Brings the LAN services up if there is an address, then stops the server and the client's four
// sessions. It draws its own frames meanwhile, since the menu is not running yet. Without a net
// object there is nothing to do.
void clSeqTestModeThread::StopNet() {
    clNet* net = clNet::getInstance();
    if (!net) return;
    clApplication* app = clApplication::getInstance();
    const clAppSystem* sys = clAppSystem::getInstance();
    const int rate = sys ? sys->getFrameRate() : 60;
    // Once set it stays set, so a message shown in the first wait remains through the second.
    bool message = false;
    std::unique_ptr<clSpriteAnime> asterisk;  // made when the message first shows
    auto frame = [&] {
        clGraphics* g = clGraphics::getInstance();
        if (!g) return;
        BeginFrame();
        g->beginSprite();
        glClear(GL_COLOR_BUFFER_BIT);
        if (message) {
            if (!asterisk) {
                asterisk.reset(new clSpriteAnime);
                asterisk->setAnime(kAsteriskAnime, 6, 0, 0, 1);
                asterisk->setLayer(nsSpriteLayer::LAYER_SCREEN);
                asterisk->loadSprite();
            }
            asterisk->update();
            asterisk->draw(false);
            DrawFont(clPoint2f(SCREEN_W / 2.0f - 250, 700), "Recovering network connections", COLOR_WHITE, 3, 6);
        }
        if (clDrawError* de = clDrawError::getInstance()) de->TestModeDrawError();
        g->endSprite();
        g->drawSprite();
        if (app) app->SyncSystems();
        XSystemSwapBuffers();
    };
    // Status 4 is handled as an error: it is cleared, the service started again and the message
    // shown. Without errors the message appears from the second call on, frame 120 at a rate of
    // 60, so a quick link shows none.
    auto second = [&](int n) {
        clLanServer& server = net->getServer();
        clLanClient& client = net->getClient();
        if (server.getStatus() == 4) {
            server.cleanError();
            server.start();
            message = true;
        }
        if (client.getStatus() == 4) {
            client.cleanError();
            client.start();
            message = true;
        }
        if (n >= 2) message = true;
    };
    // Without an interface address the services cannot start: waiting for
    // them would only hold every menu for a minute.
    const bool address = net->isAddressReady();
    if (address) {
        net->start();
        net->setDenyAll();  // start() accepts all; nobody may join during the waits
        WaitLink(
            3600, rate,
            [&] { return net->getServer().isRunningService() && net->getClient().isRunningService(); }, second,
            frame);
    }
    // Also covers the path without an address, which skipped the call above.
    net->setDenyAll();
    if (app) app->SyncSystems();
    net->getServer().stop();
    // The stop is requested either way; only the wait for it depends on the address. At most 1199
    // frames pass here.
    if (address) WaitLink(1200, rate, [&] { return net->getServer().isStop(); }, second, frame);
    for (int i = 0; i < 4; ++i) {
        clLanSession& session = net->getClient()[i];
        session.stop();
        (void)session.isStop();
    }
    if (app) app->SyncSystems();
}

namespace {

// Maps the menu position to its screen. The caller looks only for NO_SLOT in the result.
int RunChosen(int item) {
    clTestMode* store = clTestMode::getInstance();
    switch (item) {
        case 0:
            return SeqTestModeCoinOptionThread();
        case 1:
            return SeqTestModeGameOptions();
        case 3:
            return SeqTestModeMonitorThread();
        case 4:
            return SeqTestModeSoundTest();
        case 5:
            return SeqBookKeepingRun();
        case 6:
            return SeqTestModeDataClear();
        case 2:
            // Set before the screen starts, replacing whatever an earlier visit left in the store.
            if (store) store->m_ioTestCursor = 5;
            return SeqTestModeIOTest();
        case 7:
            if (store) store->m_othersCursor = 7;
            return SeqTestOtherThread();
        default:
            return 0;
    }
}

}  // namespace

int SeqTestMode() {
    // The default depth is shared by all sprites, so it is saved here and put back at the end.
    // Both exits of the loop break instead of returning, to reach that restore.
    const float depth = clSpriteAnime::getDefaultStereoVisualZ();
    clSpriteAnime::setDefaultStereoVisualZ(0.0f);
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) cache->stop();
    int result = 0;
    for (;;) {
        result = RunScreen<clSeqTestModeThread>("clSeqTestModeThread");
        if (result == NO_SLOT) {
            result = 25;  // leave as after the TEST switch: the flow boots
            break;
        }
        // Zero means an item was chosen with ENTER; another result leaves the test mode and goes
        // to the caller unchanged.
        if (result != 0) break;
        // Other results of the chosen screen are dropped, and the loop shows the menu again.
        if (RunChosen(l_seq_id) == NO_SLOT) {
            result = 25;
            break;
        }
    }
    clSpriteAnime::setDefaultStereoVisualZ(depth);
    return result;
}
