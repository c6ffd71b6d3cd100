// One credit: the attract loop, the plays of the credit and the bookkeeping.
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "common/Config.h"
#include "common/FileCacheManager.h"
#include "common/GroundColl.h"
#include "common/ImageResourceManager.h"
#include "common/SeqCache.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostPlayerData.h"
#include "network/Net.h"
#include "seq/SeqFlowMain.h"
#include "seq/SeqFlowShared.h"
#include "seq/entry/DressupParts.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/CameraDeviceManager.h"
#include "system/Coin.h"
#include "system/Kickback.h"
#include "system/PlatformSetting.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

namespace {

// Falls back to 60 without an app system or a positive rate, so the stall test in BattleEntrants
// gets a usable number.
int FrameRateNow() {
    const clAppSystem* s = clAppSystem::getInstance();
    return s && s->getFrameRate() > 0 ? s->getFrameRate() : 60;
}

// The battle rules screen or the battle flow returns this when the battle is given up. RunPlay
// turns it into code 0 with PLAY_NEXT, so it never leaves SeqFlowApp from there.
constexpr int SEQ_BATTLE_ABANDONED = 26;
constexpr int kDressUpStepEnd = 37;    // the dress-up step runs 1..36
constexpr int kSecondsPerDay = 86400;

// The PIN lookup's output at each play start.
stGhostPinPlayerData l_pinRecord;

void SetScene3D(int scene) {
    if (clSwitch3DDispObject* obj = clMenuObjectManager::GetSwitch3DDispObject()) obj->SetScene(scene);
}

void Fade(float from, float to, bool black) { clApplicationPeers::get().setFade(from, to, 0.0f, black); }

double WallSeconds() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

// Whole seconds since the play start; a clock stepped back adds nothing.
uint64_t PlaySecondsSince(double start) {
    // The fraction is cut off: 89.9 seconds count as 89.
    const double d = WallSeconds() - start;
    return d > 0.0 ? static_cast<uint64_t>(d) : 0;
}

// True only when the kickback object exists as well, so callers use its instance without a null
// test.
bool Jamma() { return clSystemR5::sm_jamma_flag && clKickback::getInstance(); }

// Brings the steering drive's power back after a power error of the I/O board.
void RestoreSteeringPower(bool always) {
    if (!Jamma()) return;
    clKickback* kb = clKickback::getInstance();
    const bool powerError = kb->getPowerError();
    // Read once, because both the board command and the power-on below depend on it. The command
    // goes out under the signal service's lock, with 20 ms before and after it, and the lock is
    // held through both pauses.
    if (powerError) {
        clSignalService* service = clSignalService::getInstance();
        if (service) service->lock();
        usleep(20000);
        r5JvioAckTxVsync();
        r5JvioTxPl(1, 20, 254, 0);
        usleep(20000);
        if (service) service->unlock();
    }
    // With always set, the power is switched on even when no error was reported. SeqFlowApp asks
    // for that once per credit; the start of each play only reacts to an error.
    if (always || powerError) {
        kb->onPower();
        kb->clearPowerError();
    }
}

// SeqFlowAttract lowers only the sync flag itself on its way to a game, so the others may still be
// raised when a play begins.
void ClearAttractLinkFlags(clNet* net) {
    if (!net) return;
    net->setJoinAttractSync(false);
    net->setJoinAttractLoadSync(false);
    net->setJoinAttractStart(false);
    net->setJoinAttractEnd(false);
    net->setJoinAttractLiveCamera(false);
    net->setJoinAttractTitle(false);
    net->setJoinAttractDreloLogo(false);
}

bool FreePlay() {
    const clCoin* coin = clCoin::getInstance();
    return coin && coin->isFreePlay();
}

int Cost(COIN_COST kind) {
    const clCoin* coin = clCoin::getInstance();
    return coin ? coin->getCost(kind) : 0;
}

// Callback for the numbering: a candidate is taken when the ghost manager finds it among its dummy
// ids. Without a manager every candidate counts as free.
bool UsedDummy(const clGhostId& candidate, void*) {
    const clGhostManager* gm = clGhostManager::getInstance();
    clGhostId found;
    return gm && gm->searchByDummyId(candidate, found);
}

// Gives a player without a PIN a ghost id from the stored running number, the cabinet's serial and
// a base. Without a store the numbering starts from 0 and the advanced number is not kept.
void GiveDummyGhostId(clGame* game, clTestMode* store) {
    if (store) store->LoadDummyGhostId();
    const clConfig* cfg = clConfig::getInstance();
    // Each step of the offset moves the base by 10000: the fallback 43 gives 430000.
    const uint32_t base = static_cast<uint32_t>(cfg ? cfg->getGhostDummyIdOffset() : 43) * 10000u;
    const uint32_t cabinet = nsSeqFlow::SerialCabinetNumber(nsPlatformSetting::Get().serial_number);
    uint32_t next = 0;
    const clGhostId id =
        nsSeqFlow::NextDummyGhostId(store ? store->m_dummyGhostId : 0, base, cabinet, &UsedDummy, nullptr, &next);
    clGame::SetDummyGhostId(&game->m_player[nsSeqFlow::OwnEntry()], id);
    if (store) {
        store->m_dummyGhostId = next;
        // Written beside the photo screen's first frames; the next credit's
        // load of the numbering waits for it.
        const nsTestModeFile::clSavesLater later;
        store->SaveDummyGhostId();
    }
}

// Publishes the finished choices to the linked cabinets. It has to run after the select menu and
// after GiveDummyGhostId, since it sends the dummy id too.
void AnnounceChoices(clGame* game, clNet* net) {
    if (!net) return;
    stGamePlayer* own = &game->m_player[nsSeqFlow::OwnEntry()];
    const stCarParts& parts = *clGame::GetStGamePlayerParts(own);
    net->setJoinCarId(clGame::GetStGamePlayerCarId(own));
    net->setJoinBodyColorId(parts.m_bodyColor);
    net->setJoinVinylId(parts.m_vinyl);
    net->setJoinAeroId(parts.m_aero);
    net->setJoinFinId(parts.m_fin);
    net->setJoinWingId(parts.m_wing);
    net->setJoinBonnetId(parts.m_bonnet);
    net->setJoinWheelId(parts.m_wheel);
    // Holds exactly twelve entries with no terminator, so it must not be treated as a C string.
    char pin[12];
    const int8_t* digits = clGame::GetStGamePlayerPinCode(own);
    for (int i = 0; i < 12; ++i) pin[i] = static_cast<char>(digits[i]);
    net->setJoinPinCode(pin);
    net->setJoinStar(game->m_stars);
    net->setDummyGhostId(nsSeqFlow::NetGhostId(clGame::GetDummyGhostId(own)));
    net->setCourse(game->m_course);
}

// Course counters of the bookkeeping, in the store's order: NEW YORK,
// CHICAGO, SAN FRANCISCO, LONDON.
int CourseCounter(int course) {
    // The course ids do not follow the store's order, so each is mapped by hand: course 4 counts
    // in slot 16, course 1 in slot 17. An unknown course gives -1, which makes CountPlay leave the
    // course counter alone.
    switch (course) {
        case 4: return 16;
        case 1: return 17;
        case 3: return 18;
        case 2: return 19;
        default: return -1;
    }
}

// Called once the select menu has ended with code 0, so a play broken off in the menu adds nothing
// to these counters.
void CountPlay(clGame* game, clTestMode* store) {
    if (!store) return;
    stGamePlayer* own = &game->m_player[nsSeqFlow::OwnEntry()];
    const stCarParts& parts = *clGame::GetStGamePlayerParts(own);
    clTestMode::AddCount(store->m_courseSelect);
    const int pos = CourseCounter(game->m_course);
    if (pos >= 0) clTestMode::AddCount(store->m_bookKeeping3[pos]);
    store->SetBookKeeping5SetParam(parts);
    store->SetBookKeeping6Wheel(parts.m_wheel);
    store->SetBookKeeping6Sticker(parts.m_vinyl);
    store->CarIdAndPinJude();
    // Only 1 and 2 have a counter; another value is counted in neither.
    const int t = clGame::GetStGamePlayerTransmission(own);
    if (t == 1) clTestMode::AddCount(store->m_bookKeeping4[clTestMode::BK4_AT]);
    if (t == 2) clTestMode::AddCount(store->m_bookKeeping4[clTestMode::BK4_MT]);
}

// Decides whether the photo step runs. With the camera device off in the configuration, or no
// configuration, the answer is still true and the step is entered. With it on, the operator's
// setting must ask for photos and the camera must exist and report no error.
bool TakePhoto() {
    const clConfig* cfg = clConfig::getInstance();
    if (!cfg || !cfg->USE_CAMERA_DEVICE) return true;
    const clTestMode* store = clTestMode::getInstance();
    const bool wanted = store && (store->m_manualCamera || store->m_cameraMode);
    const clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    return wanted && camera && !camera->IsError();
}

// Cabinets of the previous battle group that are back, and how many there are.
bool NeedContinueWait(const clGame* game, const clNet* net) {
    if (!net) return false;
    // With no partner on the link the mask is 0, so both counts stay 0 and there is no wait.
    const int mask = net->getFoundCount() <= 1 ? 0 : game->m_battlePcbBitsOld;
    int group = 0, back = 0;
    for (int i = 0; i < 4; ++i) {
        if (!net->CheckFound(i) || !net->isFound(i) || !(mask & (1 << i))) continue;
        ++group;
        // A cabinet counts as back when it is this one, has entered the next battle, or has
        // cleared its own old group bits.
        if (i == game->m_pcbId || net->isBattleEntry(i) || net->getBattlePcbBitOld(i) == 0) ++back;
    }
    // Waits only while the group is partly back. With three old members, two back means a wait;
    // all three back, or none, means going straight on.
    return back > 0 && back < group;
}

// Counts the cabinets ready for a battle, this one included if it has entered. Entries that have
// stalled are left out, so a hung partner does not hold up the others. A lone cabinet gives 0, not
// 1.
int BattleEntrants(const clNet* net) {
    if (!net || net->getFoundCount() <= 1) return 0;
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (net->CheckFound(i) && net->isBattleEntry(i) && !net->isBattleEntryStalled(i, FrameRateNow())) ++n;
    return n;
}

// Queues the files needed after the battle rules while that screen is shown. If the screen returns
// a code, RunPlay throws all of it away through DropAllCaches.
void PreloadBattleRules(const clGame* game) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    const stGamePlayer* own = &game->m_player[nsSeqFlow::OwnEntry()];
    const enGameCarId car = clGame::GetStGamePlayerCarId(own);
    // Dress-up files are queued only for a player with a PIN. The list depends on m_carProgress,
    // which RunPlay has already advanced by the time this is called.
    if (game->m_pinPlayer) {
        nsSeqCache::EntrySeqDressup(car, 3);
        std::vector<std::string> files;
        if (GetDressupPreloadFiles(&files, game->m_carProgress) && cache)
            for (const std::string& f : files) cache->entry(f.c_str(), 3);
    }
    nsSeqCache::EntrySeqNitroGet(car, 3);
    nsSeqCache::EntrySeqPixcamYN(3);
    nsSeqCache::EntrySeqEntryList2DCache(8);
    if (cache) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::SPLIT_256K);
    }
}

// Waiting and running loads are ended first; the entries are freed last.
void DropAllCaches() {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (!cache) return;
    cache->cancelWait(-1);
    cache->stop();
    cache->freeConvert(255, -1);
    cache->freeAll();
}

// PLAY_NEXT only says that the play ended without a code. Whether another play follows is decided
// by the loop in SeqFlowApp.
enum emPlayEnd { PLAY_NEXT, PLAY_RETURN };

// Shared by the plays of one credit. The pointers are not owned; app and game are never null here,
// since SeqFlowApp has tested them, while net and store may be.
struct stCredit {
    clApplication* app;
    clGame* game;
    clNet* net;
    clTestMode* store;
    // Lives as long as the credit, because BattleEntryOffer carries its count from one play to the
    // next.
    int miss = 0;
};

// Sets or withdraws this cabinet's battle entry at the start of a play. OFFER_KEEP leaves the
// entry as it is, and without a network the cabinet counts itself as the only one.
void OfferBattleEntry(stCredit& c) {
    const bool lost = c.app->m_link_ended || c.app->m_link_lost;
    const int found = c.net ? c.net->getFoundCount() : 1;
    const nsSeqFlow::emBattleOffer offer = nsSeqFlow::BattleEntryOffer(lost, c.game->m_linkGroupAgree, found, &c.miss);
    if (c.net && offer != nsSeqFlow::OFFER_KEEP) c.net->setBattleEntry(offer == nsSeqFlow::OFFER_ON);
}

// One play; PLAY_RETURN with *code set when the credit ends with a code.
emPlayEnd RunPlay(stCredit& c, int* code) {
    // The steps run in a fixed order: select menu, counters, photo, wait for the old group, battle
    // rules, race, continue screen. A nonzero code from any of them ends the credit at once,
    // except an abandoned battle.
    clApplication* app = c.app;
    clGame* game = c.game;
    clNet* net = c.net;
    clTestMode* store = c.store;
    nsSeqFlow::stSubFlows& flows = nsSeqFlow::SubFlows();
    const int entry = nsSeqFlow::OwnEntry();
    stGamePlayer* own = &game->m_player[entry];
    const bool lost = app->m_link_ended || app->m_link_lost;

    OfferBattleEntry(c);
    if (store) {
        // Written beside the select menu's first frames.
        const nsTestModeFile::clSavesLater later;
        store->SaveClockDifference();
    }
    // Set before any screen can end the play, so the next SeqFlowAttract shows the game over
    // first, whichever way this play ends.
    game->m_gameOverPending = true;
    if (clCoin* coin = clCoin::getInstance()) coin->setcheckCoinFlag(false);

    if (store) {
        const clDateTime now = app->GetDate();
        // The start is kept in several forms: seconds of the day for the play-time counter in
        // EndCredit, and wall seconds for the running total.
        store->m_playStartSeconds = static_cast<float>(now.getTotalSecond());
        store->m_playStartDate = now;
        store->m_playStartTicks = static_cast<int32_t>(clock());
        store->m_playStartWallSeconds = WallSeconds();
    }

    SetScene3D(4);
    // Clamped to 0..10: an id of -1 uses entry 0, an id of 12 uses entry 10.
    const int photoEntry = game->m_pcbId < 0 ? 0 : (game->m_pcbId > 10 ? 10 : game->m_pcbId);
    game->m_photoFlag[photoEntry] = 1;
    game->m_profileCheck = true;
    // Mode 2 is provisional. It falls back to 1 below when no battle comes together.
    game->m_mode = static_cast<enGameMode>(2);
    game->m_battlePcbBits = 0;
    game->ClearEntryCar(false);
    own->m_stars = game->m_stars;
    game->m_playByte[0] = game->m_playByte[1] = 0;
    game->m_logoFlag = false;
    nsSeqFlow::ClearAttractWaitReturn();
    if (net) {
        net->setPlay(true);
        net->setSingle(false);
    }

    if (lost) {
        // The play after a lost link is not charged: the counters and coins
        // go back to what they were at the start of the credit.
        if (net) net->setPlay(false);
        if (store) {
            store->SetMainBookKeeping();
            store->LoadCoin();
        }
        // Without old group bits NeedContinueWait finds nobody to wait for, and the forced link
        // error set below keeps this play out of the battle branch.
        game->m_battlePcbBits = game->m_battlePcbBitsOld = 0;
        if (net) {
            net->setBattlePcbBit(0);
            net->setBattlePcbBitOld(0);
        }
        app->m_link_force_error = true;
    } else if (!game->m_continuePlay && !FreePlay() && store) {
        // A continued play is not charged here: the continue screen's branch has already added
        // COIN_COST_CONTINUE for it.
        store->m_usedCredits += Cost(COIN_COST_GAME);
    }

    if (net) net->setBattlePcbBit(0);
    ClearAttractLinkFlags(net);
    app->m_battle_start_timeout = 0;
    for (bool& m : game->m_battleMember) m = false;
    RestoreSteeringPower(false);

    const clGhostManager* gm = clGhostManager::getInstance();
    const bool known = gm && gm->searchByPin(clGame::GetStGamePlayerPinCode(own), l_pinRecord);
    Fade(1.0f, 0.0f, !(known && game->m_continuePlay));

    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (game->m_continuePlay) FreeFileCacheKey(6);
    if (cache) cache->convert(255, -1);
    nsSeqCache::EntrySeqTips(false, 7);
    nsSeqCache::EntrySeqTips(true, 7);
    if (cache) {
        cache->loadWait(7);
        cache->startLoad(clFileCacheManager::SPLIT_256K);
    }

    *code = flows.selectMenu();
    game->m_mergeIdleScreen = false;
    // Keys 1 and 2 hold the car select and PIN input files that SeqFlowAttract loaded ahead for
    // this menu.
    FreeFileCacheKey(1);
    FreeFileCacheKey(2);
    Fade(1.0f, 1.0f, true);
    if (*code != 0) return PLAY_RETURN;

    // Steps through 1..36 and wraps: 5 becomes 6, 36 becomes 1. A value damaged below zero also
    // restarts at 1.
    if (++game->m_carProgress >= kDressUpStepEnd || game->m_carProgress < 1) game->m_carProgress = 1;
    game->m_playByte[0] = 1;

    // Only the first play of a player without a PIN takes a new id; a continued play keeps the one
    // it has.
    if (!game->m_continuePlay && !game->m_pinPlayer) GiveDummyGhostId(game, store);
    AnnounceChoices(game, net);
    CountPlay(game, store);

    if (TakePhoto()) {
        *code = flows.pixcamShot();
    } else if (!game->m_pinPlayer) {
        game->m_photoFlag[photoEntry] = 1;
    }
    // Raised before the code is looked at, so a photo screen that ends the credit leaves it raised
    // too.
    game->m_mergeIdleScreen = true;
    if (*code != 0) return PLAY_RETURN;

    if (!app->m_link_ended && NeedContinueWait(game, net)) {
        *code = flows.continueWait();
        if (*code != 0) return PLAY_RETURN;
        Fade(1.0f, 1.0f, true);
    }

    // The old group is forgotten only now, because NeedContinueWait has just read it.
    game->m_battlePcbBitsOld = 0;
    if (net) net->setBattlePcbBitOld(0);
    const int entrants = BattleEntrants(net);
    // The entrants are reported only when the link groups agree; otherwise the number shown to the
    // application is 0.
    app->m_battle_entrants = game->m_linkGroupAgree ? entrants : 0;

    bool skipRules = false;
    // A battle needs agreeing link groups, at least two live entrants and no forced link error.
    // Anything else makes this a single play and withdraws the battle entry.
    if (game->m_linkGroupAgree && entrants > 1 && !app->m_link_force_error) {
        PreloadBattleRules(game);
        game->m_scene = static_cast<enGameScene>(15);
        if (net) {
            net->setJoinState(15);
            net->setBattle(true);
        }
        *code = flows.gameRuleBattle();
        FreeFileCacheKey(7);
        nsSeqFlow::FreeImageGroup(19);
        if (*code != 0) {
            DropAllCaches();
            FreeFileCacheKey(7);
            if (*code == SEQ_BATTLE_ABANDONED) {
                *code = 0;
                return PLAY_NEXT;
            }
            return PLAY_RETURN;
        }
        Fade(1.0f, 1.0f, true);
        skipRules = true;
    } else {
        game->m_mode = static_cast<enGameMode>(1);
        if (net) {
            net->setSingle(true);
            net->setBattleEntry(false);
        }
        app->m_battle_entrants = 0;
    }

    // The mode is read afresh instead of reusing the branch above. When it is 1 here after the
    // rules screen was shown, skipRules is true and tells the single flow so.
    if (game->m_mode == 1) {
        if (store) clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_SINGLE]);
        game->m_requestedMode = 1;
        *code = flows.flowSingle(skipRules);
    } else {
        game->m_requestedMode = 2;
        if (net) net->setBattle(true);
        *code = flows.flowBattle();
        if (*code == SEQ_BATTLE_ABANDONED) {
            FreeFileCacheKey(5);
            FreeFileCacheKey(7);
            *code = 0;
            return PLAY_NEXT;
        }
    }

    Fade(1.0f, 1.0f, true);
    if (store && game->m_carLightMode == 1) clTestMode::AddCount(store->m_bookKeeping4[clTestMode::BK4_FPS]);
    if (store && game->m_carLightMode == 2) clTestMode::AddCount(store->m_bookKeeping4[clTestMode::BK4_TPS]);
    if (*code != 0) return PLAY_RETURN;

    if (net) net->setBattle(false);
    netConnectSetting();
    // Without a coin object the option stays false. Otherwise coin errors, service errors, the
    // coins present and the price of a game decide whether a continue is impossible.
    const clCoin* coin = clCoin::getInstance();
    game->m_continueOption = coin && nsSeqFlow::ContinueImpossible(coin->getError(0), r5JvioGetServiceError() != 0,
                                                                    coin->getCoin(0), coin->getCost(COIN_COST_GAME));

    *code = flows.continueScreen();
    // EndCredit counts only the last play, so a continued one has to be counted here. A credit
    // continued twice adds 2 plays here and 1 there.
    if (game->m_continuePlay) {
        if (store) {
            clTestMode::AddCount(store->m_bookKeeping1[clTestMode::BK1_CONTINUE_COUNT]);
            clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT]);
            store->m_playEndDate = app->GetDate();
            store->m_playEndTicks = static_cast<int32_t>(clock());
            // Adds this play's time now, because the next RunPlay overwrites the start time.
            store->m_totalPlaySeconds += PlaySecondsSince(store->m_playStartWallSeconds);
            const nsTestModeFile::clSavesLater later;
            store->SaveClockDifference();
        }
        if (net) {
            net->setPlay(false);
            net->setSingle(true);
            net->setBattleEntry(false);
            net->setNextExtract(0);
        }
        netConnectSetting();
        if (!FreePlay() && store) store->m_usedCredits += Cost(COIN_COST_CONTINUE);
    }
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->clearPixcamAll();
    return *code != 0 ? PLAY_RETURN : PLAY_NEXT;
}

void EndCredit(stCredit& c) {
    clTestMode* store = c.store;
    // The power ramps down beside the game over's first frames.
    if (Jamma()) clKickback::getInstance()->waitOffPowerBeside();
    if (store) {
        // Written beside the game over's frames, in this order.
        const nsTestModeFile::clSavesLater later;
        clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT]);
        // Seconds of the day: a play across midnight adds a day.
        float seconds = static_cast<float>(c.app->GetDate().getTotalSecond()) - store->m_playStartSeconds;
        // A start at 86300 and an end at 50 give -86250, which becomes 150 seconds.
        if (seconds < 0.0f) seconds += kSecondsPerDay;
        // From here on the field holds the length of the play, no longer its start.
        store->m_playStartSeconds = seconds;
        store->m_bookKeeping2[clTestMode::BK2_PLAY_SECONDS] =
            static_cast<int32_t>(static_cast<float>(store->m_bookKeeping2[clTestMode::BK2_PLAY_SECONDS]) + seconds);
        store->m_playEndDate = c.app->GetDate();
        store->m_playEndTicks = static_cast<int32_t>(clock());
        store->m_totalPlaySeconds += PlaySecondsSince(store->m_playStartWallSeconds);

        store->SavePowerTime();
        store->SaveParamBK1();
        store->SaveParamBK2();
        store->SaveParamBK3();
        store->SaveParamBK4();
        store->SaveParamBK5();
        store->SaveParamBK6();
        store->SavePowerTime();
        store->SaveCoin();
        // Cleared only after SaveCoin, so the credits used are still in the store while the coin
        // data is saved.
        store->m_usedCredits = 0;
        store->SaveClockDifference();
    }
    c.app->SetCoinFlag(false);
    if (c.net) {
        c.net->setPlay(false);
        c.net->setSingle(true);
        c.net->setBattleEntry(false);
    }
    c.game->m_battlePcbBitsOld = 0;
    if (c.net) {
        c.net->setBattlePcbBitOld(0);
        c.net->setNextExtract(0);
    }
    SetScene3D(3);
}

}  // namespace

// Runs the attract, then plays until the credit is used up, and returns 0. A nonzero code from the
// attract or a play is passed straight to the caller; a missing application or game gives 1.
int SeqFlowApp() {
    clApplication* app = clApplication::getInstance();
    clGame* game = clGame::getInstance();
    if (!app || !game) return 1;
    clNet* net = clNet::getInstance();
    // These two live for the whole function, so keys 7 and 5 are freed on the early returns as
    // well.
    const clScopedFileCacheFree freeTips(7);
    const clScopedFileCacheFree freeRace(5);

    game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(1));
    if (net) {
        net->setPlay(false);
        net->setSingle(true);
        net->setBattleEntry(false);
        net->setBattlePcbBit(0);
        net->setBattlePcbBitOld(0);
        net->setNextExtract(0);
        net->setBattle(false);
    }
    netConnectSetting();
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SetDrawSideParallaxLine(false);
    clMenuObjectManager::SetDrawFlag(true);
    app->SetCoinFlag(false);

    int code = nsSeqFlow::SubFlows().attract();
    SetScene3D(4);
    clMenuObjectManager::SetDrawFlag(true);
    if (app->GetCoinFlag()) {
        app->SetCoin(24, 2);
        app->SetCoinFlag(false);
    }
    if (code != 0) {
        nsSeqFlow::ClearAttractRunning();
        if (net) net->setJoinAttractSync(false);
        return code;
    }

    // Cleared a second time so that the first play does not start from the state the attract left
    // behind.
    game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(1));
    app->SetCoinFlag(false);
    RestoreSteeringPower(true);
    clGroundColl::setGround(nullptr, nullptr);
    stCredit credit{app, game, net, clTestMode::getInstance()};
    // Remembers the counters before the first play; SetMainBookKeeping goes back to them when a
    // play follows a lost link.
    if (credit.store) credit.store->SetSubBookKeeping();

    // Another play follows a continue or an ended link. A play that returns a code leaves the
    // function here and skips EndCredit.
    do {
        if (RunPlay(credit, &code) == PLAY_RETURN) return code;
        FreeFileCacheKey(5);
        FreeFileCacheKey(7);
    } while (game->m_continuePlay || app->m_link_ended);

    EndCredit(credit);
    return 0;
}
