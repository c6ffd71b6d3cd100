/*
 * Drives the program as a loop over result codes: a sub-flow from the SubFlows table returns a
 * number, and that number picks what the next pass runs. The test mode is entered through
 * preTestMode and left through postTestMode, and a boot must follow it before credits are taken
 * again. The helpers keep no state of their own but read and write shared singletons, which most
 * of them first check for null. Operator settings go from the test-mode store to the input, link
 * and sound code, at start-up and again after the test mode.
 */
#include "seq/SeqFlowMain.h"

#include <GL/gl.h>

#include <cstdint>

#include "audio/SNDApi.h"
#include "common/Config.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/SeqCache.h"
#include "common/SpriteAnime.h"
#include "debug/DevEntry.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/Preload.h"
#include "game/ghost/GhostId.h"
#include "graphics/RenderState.h"
#include "network/Net.h"
#include "race_draw/CarResourceManager.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SeqFlowShared.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/Coin.h"
#include "system/DrawError.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"
#include "system/ProgramEntry.h"
#include "system/Kickback.h"
#include "system/LampPack.h"
#include "system/MenuInput.h"
#include "system/SystemR5.h"
#include "testmode/TestMode.h"

namespace {

// Of the codes a sub-flow may return, 1 ends the main loop, 5 runs the test mode and 25 runs
// testModeWait first, whose own result then takes the place of the 25.
constexpr int SEQ_QUIT = 1;
constexpr int SEQ_TEST_MODE = 5;
constexpr int SEQ_TEST_MODE_WAIT = 25;
constexpr float kSpriteBgStereoVisualZ = 1.32f;
// Calibration slots of the store as I/F INITIALIZE writes them (2 and 3 are
// carried unused).
enum {
    CAL_HANDLE_CENTER = 0,
    CAL_ACCEL_CENTER = 1,
    CAL_KICKBACK_CENTER = 4,
    CAL_HANDLE_LEFT = 5,
    CAL_HANDLE_RIGHT = 6,
    CAL_ACCEL_MAX = 7,
    CAL_LEFT_PEDAL = 8
};

int FrameRate() {
    const clConfig* cfg = clConfig::getInstance();
    return cfg ? cfg->FRAME_RATE : 60;
}

void SetFrameRate() {
    if (clAppSystem* sys = clAppSystem::getInstance()) sys->setFrameRate(FrameRate());
}

// Both ends of the range are valid, so a stored 0 stays 0 and is not taken for unset; -1 or 16
// gives the fallback.
int VolumeOr(int level, int fallback) { return level >= 0 && level <= 15 ? level : fallback; }

void WaitOffPower() {
    if (!clSystemR5::sm_jamma_flag) return;
    if (clKickback* kb = clKickback::getInstance()) kb->waitOffPower();
}

// Makes two loads: the attract entries under key 0 are started first, then the menu entries under
// keys 1 and 2. The second loadWait stands between the two startLoad calls, so the menus do not
// compete with the attract files.
void PreloadAttractAndMenus() {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    nsSeqCache::EntrySeqAttruntCache(0);
    if (cache) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::SPLIT_256K);
    }
    nsSeqCache::EntrySeqCarSelectCache(1);
    nsSeqCache::EntrySeqPinInputCache(2);
    if (cache) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::SPLIT_256K);
    }
}

// After every credit: the attract screens, then the menus of the next play,
// read again; not while the test mode is next.
void ReenterCreditCaches(int code) {
    // SeqFlowMain calls this after each flows.app() with the code it returned. The load started
    // for the attract entries is stopped and waited for before the one that includes the menus is
    // started. With code 5 the entries are still made, but neither startLoad runs.
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    nsSeqCache::EntrySeqAttruntCache(0);
    if (cache) {
        cache->stop();
        cache->loadWait(-1);
        if (code != SEQ_TEST_MODE) cache->startLoad(clFileCacheManager::SPLIT_256K);
    }
    nsSeqCache::EntrySeqAttruntCache(0);
    nsSeqCache::EntrySeqCarSelectCache(1);
    nsSeqCache::EntrySeqPinInputCache(2);
    if (cache) {
        cache->stop();
        cache->loadWait(-1);
        if (code != SEQ_TEST_MODE) cache->startLoad(clFileCacheManager::SPLIT_256K);
    }
}

// Keeps preTestMode and postTestMode paired whatever the test mode returns; its code is handed on
// only after the undo, so the caller may act on it at once.
int RunTestMode() {
    preTestMode();
    const int code = nsSeqFlow::SubFlows().testMode();
    postTestMode();
    if (clDrawError* de = clDrawError::getInstance()) de->m_disp = false;
    return code;
}

}  // namespace

void FreeFileCacheKey(int key) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!cache) return;
    // Cancelling comes first so that no waiting load of this key is left when its converted data,
    // and then the key itself, are released.
    cache->cancelWait(key);
    cache->freeConvert(255, key);
    cache->freeKey(key);
}

void ReloadFPSSetting() { SetFrameRate(); }

// Does nothing without a store. The calibration values are kept as floats, and the casts cut them
// towards zero: 511.9 becomes 511.
void setTestModeSetting() {
    const clTestMode* store = clTestMode::getInstance();
    if (!store) return;
    const float* cal = store->m_calibration;
    clInputDevice::setJammaHandleLeftMax(static_cast<long>(cal[CAL_HANDLE_LEFT]));
    clInputDevice::setJammaHandleRightMax(static_cast<long>(cal[CAL_HANDLE_RIGHT]));
    clInputDevice::setJammaHandleCenter(static_cast<long>(cal[CAL_HANDLE_CENTER]));
    clInputDevice::setJammaAccelMax(static_cast<long>(cal[CAL_ACCEL_MAX]));
    clInputDevice::setJammaAccelCenter(static_cast<long>(cal[CAL_ACCEL_CENTER]));
    clInputDeviceJamma::m_left_pedal_std = static_cast<long>(cal[CAL_LEFT_PEDAL]);
    // The step through int64_t keeps a negative value defined: -1.0 becomes -1 and then wraps to
    // 65535, while a direct cast from a negative float to unsigned short would be undefined.
    clKickback::setDefaultCenter(static_cast<unsigned short>(static_cast<int64_t>(cal[CAL_KICKBACK_CENTER])));

    if (clNet* net = clNet::getInstance()) {
        // The store counts cabinets from 1 and the link from 0, so a stored 1 is passed on as 0.
        net->setPcbId(store->m_pcbId - 1);
        net->setTotalMachine(store->m_totalMachine);
        net->setGroup(store->m_netGroup);
        net->setInterfaceAddress();
    }

    nsAudio::SNDSetBgmVolume(VolumeOr(store->m_volume[clTestMode::VOLUME_BGM], 10));
    nsAudio::SNDSetSeVolume(VolumeOr(store->m_volume[clTestMode::VOLUME_SE], 9));
    nsAudio::SNDSetEngineVolume(VolumeOr(store->m_volume[clTestMode::VOLUME_ENGINE], 10));
}

void netConnectSetting() {
    // This half clears the application's record of past link trouble; the peak count and its
    // per-cabinet marks are cleared together so that they keep agreeing.
    if (clApplication* app = clApplication::getInstance()) {
        app->m_link_trouble = false;
        app->m_link_lost = false;
        app->m_link_first_lost = false;
        app->m_link_force_error = false;
        app->m_link_ended = false;
        app->m_battle_entrants = 0;
        app->m_link_peak = 0;
        for (bool& counted : app->m_link_in_peak) counted = false;
        app->m_link_count = 0;
    }
    if (clGame* game = clGame::getInstance()) {
        // The requested and the current mode are set to the same value, so no mode change is left
        // pending.
        game->m_requestedMode = 1;
        game->m_mode = static_cast<enGameMode>(1);
    }
    if (clNet* net = clNet::getInstance()) net->setConnectError(false);
}

// Touches only the link object; the application's link watch is left to netConnectSetting, and
// preTestMode calls both. SeqFlowMain also calls it after each boot, so credits start from cleared
// flags.
void NetInit() {
    clNet* net = clNet::getInstance();
    if (!net) return;
    net->setSingle(true);
    net->setBattleEntry(false);
    net->setBattlePcbBit(0);
    net->setBattlePcbBitOld(0);
    net->setNextExtract(0);
    net->setPlay(false);
    net->setJoinAttractSync(false);
    net->setJoinAttractLoadSync(false);
    net->setJoinAttractStart(false);
    net->setJoinAttractEnd(false);
    net->setJoinAttractLiveCamera(false);
    net->setJoinAttractTitle(false);
    net->setJoinAttractDreloLogo(false);
}

// The order counts here: the coin figures are taken before the counter is cleared, and the game is
// cleared before the player's entry is filled in again and copied to the link.
void preTestMode() {
    clLampPack::OffAllLamp();
    clTestMode* store = clTestMode::getInstance();
    clCoin* coin = clCoin::getInstance();
    if (coin) {
        // Both counts must be read before coin->clear() below. A negative result is stored as 0,
        // and postTestMode sets both entry fields back to 0.
        const int service = coin->getServiceOnly(0);
        const int credits = coin->setTestMode(true, 0, true);
        if (store) {
            store->m_entryServiceCredits = service < 0 ? 0 : service;
            store->m_entryCredits = credits < 0 ? 0 : credits;
        }
        coin->clear();
        coin->setcheckCoinFlag(false);
    }
    if (store) {
        store->SaveCoin();
        // SeqFlowMain tests this flag after a boot when it decides whether to preload the attract
        // and menu files.
        store->m_powerOn = 0;
        store->LoadParamBK1();
        store->LoadParamBKAll(0, 10, "testmode/bookkeeping2.bin", store->m_bookKeeping2, 2);
        store->LoadParamBK3();
        store->LoadParamBKAll(0, 12, "testmode/bookkeeping4.bin", store->m_bookKeeping4, 4);
        store->LoadParamBKAll(0, 8, "testmode/bookkeeping5.bin", store->m_bookKeeping5, 5);
        store->LoadParamBKAll(0, 28, "testmode/bookkeeping6.bin", store->m_bookKeeping6, 6);
        store->LoadParamBKAll(0, 16, "testmode/bookkeeping7.bin", store->m_bookKeeping7, 7);
        store->LoadCoin();
        store->m_leaveTestMode = 0;
        store->m_switchTestRequest = 0;
    }
    nsAudio::SNDStreamStop();
    WaitOffPower();

    clApplication* app = clApplication::getInstance();
    if (app) app->m_test_mode = true;
    clGame* game = clGame::getInstance();
    if (game) game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(1));
    NetInit();
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->clearPixcamAll();
    clNet* net = clNet::getInstance();
    // The game's scene and the link's join state get the same number, so both sides describe the
    // same situation.
    if (game) game->m_scene = static_cast<enGameScene>(31);
    if (net) net->setJoinState(31);

    if (game) {
        // With a null pin code and a dummy ghost the entry no longer carries the last player's
        // identity. The values are then read back from the entry and sent to the link, which keeps
        // the two equal.
        stGamePlayer* own = &game->m_player[nsSeqFlow::OwnEntry()];
        clGame::SetStGamePlayerPinCode(own, nullptr);
        clGame::SetDummyGhostId(own, clGhostId(clGhostId::DMY, 0));
        if (net) {
            // Holds exactly the 12 values of the entry, narrowed one by one from int8_t, with no
            // terminating zero.
            char pin[12];
            const int8_t* digits = clGame::GetStGamePlayerPinCode(own);
            for (int i = 0; i < 12; ++i) pin[i] = static_cast<char>(digits[i]);
            net->setJoinPinCode(pin);
            net->setDummyGhostId(nsSeqFlow::NetGhostId(clGame::GetDummyGhostId(own)));
        }
    }

    netConnectSetting();
    if (app) {
        app->m_attract_state = 0;
        app->m_coin_inserted = false;
    }
    nsSeqFlow::SetAttractTestModeEntry();
    if (game) game->m_gameOverPending = false;
    if (store) store->SaveClockDifference();
    if (game) {
        // Stays set for the whole test mode; postTestMode clears it.
        game->m_mergeIdleScreen = true;
        for (bool& m : game->m_battleMember) m = false;
    }

    if (clDrawError* de = clDrawError::getInstance()) de->m_disp = false;
    clMenuObjectManager::SetDrawFlag(false);
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) {
        monitor->SetUseSetting(false);
        monitor->SetDrawSideParallaxLine(false);
    }
}

// More than a mirror of preTestMode: it also stops the camera and applies the stored settings, so
// that what the operator changed takes effect before the next boot.
void postTestMode() {
    if (clCameraDeviceManager* camera = clCameraDeviceManager::getInstance()) camera->Stop();
    if (clApplication* app = clApplication::getInstance()) app->m_test_mode = false;
    clTestMode* store = clTestMode::getInstance();
    if (store) store->m_switchTestRequest = 0;
    clCoin* coin = clCoin::getInstance();
    if (coin) {
        coin->setTestMode(false, 0, true);
        coin->clear();
        coin->setServiceOnly(0, 0);
    }
    // Has to run after the test mode has finished with the store, since it copies calibration,
    // link identity and volumes out of it.
    setTestModeSetting();
    clNet* net = clNet::getInstance();
    if (net) net->setTestModeFlag(false);
    if (store) {
        store->m_bookKeepingNextPage = 0;
        store->m_entryCredits = 0;
        store->m_entryServiceCredits = 0;
    }
    if (clGame* game = clGame::getInstance()) game->m_mergeIdleScreen = false;
    if (net) {
        net->setBattle(false);
        net->setBattleEntry(false);
    }
    if (store) {
        store->m_bookKeepingLeave = 0;
        store->m_mainMenuCursor = 0;
    }
    if (coin) coin->setClearCoinFlag(false);
    clMenuObjectManager::SetDrawFlag(true);
    if (store) store->m_usedCredits = 0;
}

void SetupFixedFog() {
    clDrawManager* dm = clDrawManager::getInstance();
    if (!dm) return;
    const clConfig* cfg = clConfig::getInstance();
    // Fixed fog is switched off only by a configuration that asks for map shaders; with no
    // configuration at all it is on.
    dm->fixedFog = !(cfg && cfg->USE_MAP_SHADER);
    // GL state only where there is a context to take it.
    if (!dm->fixedFog || !clRenderState::getInstance()) return;
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, dm->fogStart);
    glFogf(GL_FOG_END, dm->fogEnd);
    // The half setting scales the three colour parts and not the distances: a red of 0.8 is handed
    // to GL as 0.4.
    const float k = dm->fogHalfColor ? 0.5f : 1.0f;
    const float colour[4] = {dm->fogColor[0] * k, dm->fogColor[1] * k, dm->fogColor[2] * k, 0.0f};
    glFogfv(GL_FOG_COLOR, colour);
    // Mode, range and colour are set even when fog is off, so a later glEnable(GL_FOG) finds them
    // in place.
    if (dm->fog)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}

// A typical run: the clock check gives 0, boot gives 0, credits repeat while app() gives 0, then
// app() gives 5. The next pass runs the test mode and clears `booted`, so unless the test mode
// asks to quit, a later pass boots again before the next credit.
int SeqFlowMain() {
    clApplication* app = clApplication::getInstance();
    // An existing application object is taken over, not just borrowed: the delete at the end
    // destroys it whoever made it.
    if (!app) app = new clApplication;
    clMenuInput::create();
    nsSeqFlow::InstallAttractHooks(true);

    SetupFixedFog();
    if (clTestMode* store = clTestMode::getInstance()) {
        store->m_powerOnMark = app->GetDate();
        store->m_powerTimeMark = app->GetDate();
    }
    if (clGame* game = clGame::getInstance()) {
        game->SetAttractSound(0);
        for (int i = 0; i < 4; ++i) game->SetRaceSound(i, 0);
    }
    nsSeqFlow::SubFlows().wakeup();
    SetFrameRate();
    app->SetUseSyncSystems(true);
    clSpriteAnime::setDefaultStereoVisualZ(kSpriteBgStereoVisualZ);
    app->m_test_mode = false;
    setTestModeSetting();

    nsSeqFlow::stSubFlows& flows = nsSeqFlow::SubFlows();
    // The developer option runs its screen in place of the boot and the main
    // loop, then tears down as after the quit key.
    const nsProgramEntry::stOptions& options = nsProgramEntry::ActiveOptions();
    // Presetting the quit code skips both the clock check and the loop, so after nsDevEntry::Run
    // control falls straight through to the tear-down.
    int code = options.dev ? SEQ_QUIT : flows.clockCheck();
    if (options.dev) nsDevEntry::Run(options.devName);
    // True only once a boot has returned 0 or 2; while it is false a pass boots instead of
    // starting a credit.
    bool booted = false;
    if (code != SEQ_QUIT) {
        for (;;) {
            WaitOffPower();
            clMenuObjectManager::SetDrawFlag(false);
            if (code == SEQ_TEST_MODE_WAIT) {
                clCoin* coin = clCoin::getInstance();
                // The coin counter is in test mode only during the wait. The code that comes back
                // is used in this same pass: 5 goes on to the test mode, and other values lead to
                // a boot or a credit depending on `booted`.
                if (coin) coin->setTestMode(true, 0, true);
                code = flows.testModeWait();
                if (coin) {
                    coin->setTestMode(false, 0, true);
                    coin->setClearCoinFlag(false);
                }
            }
            bool credit = false;
            if (code == SEQ_TEST_MODE) {
                code = RunTestMode();
                booted = false;
            } else if (!booted) {
                // Error checks are off during the boot, and the pending error is dropped
                // afterwards, so a fault noted while starting up does not surface in the first
                // credit.
                app->m_no_error_check = true;
                if (clNet* net = clNet::getInstance()) {
                    net->setJoinAttractSync(false);
                    net->setJoinAttractLoadSync(false);
                }
                if (clGame* game = clGame::getInstance()) game->m_mergeIdleScreen = true;
                code = flows.boot();
                NetInit();
                const clTestMode* store = clTestMode::getInstance();
                if (store && store->m_powerOn && flows.isFinishBootRun()) PreloadAttractAndMenus();
                if (clCoin* coin = clCoin::getInstance()) coin->setBootMode(false);
                app->m_no_error_check = false;
                app->m_error_pending = false;
                if (code == SEQ_TEST_MODE) {
                    // `booted` is still false here, so after this test mode the boot is run again
                    // unless the code is 1.
                    code = RunTestMode();
                } else if (code == 0 || code == 2) {
                    booted = true;
                    credit = true;
                } else {
                    // Every code other than 0, 2 and 5 ends the program here, 25 included.
                    break;
                }
            } else {
                credit = true;
            }
            if (credit) {
                // Credits follow one another here without going back to the top of the outer loop,
                // so WaitOffPower is not repeated between them. A code that is not 0, 1, 5 or 25
                // leads through the next pass to another credit.
                do {
                    code = flows.app();
                    ReenterCreditCaches(code);
                } while (code == 0);
                // Key 6 holds the game-over files that the race flow entered; it is kept across
                // credits and released only when the credit loop is left.
                FreeFileCacheKey(6);
            }
            if (code == SEQ_QUIT) break;
        }
    }

    // The LAN threads must have ended and the hooks must be out before the application object is
    // deleted, because either could still reach it.
    nsSeqFlow::StopNet();
    nsSeqFlow::InstallAttractHooks(false);
    delete clMenuInput::getInstance();
    delete app;
    return 0;
}
