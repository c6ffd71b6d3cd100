/*
 * Runs the screens shown between games in a loop until a coin, a linked challenger or an unhandled
 * code ends it. SeqFlowAttract calls each screen through a table of functions and turns its code
 * into the next step: go on, jump to the title, start a game or return to the caller. Two fibers
 * run beside the loop, one merging ghosts and one keeping the link and merge flags that decide
 * whether a small marker is drawn. They are held by an object in SeqFlowAttract, so they end on
 * every return.
 */
#include "seq/SeqFlowAttract.h"

#include <pthread.h>

#include <new>

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/SeqCache.h"
#include "common/SpriteAnime.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "seq/AtractGame.h"
#include "seq/Seq3dExplanation.h"
#include "seq/SeqAttractLogo.h"
#include "seq/SeqFlowMain.h"
#include "seq/SeqGhostMergeThread.h"
#include "seq/SeqNotice.h"
#include "seq/SeqTitle.h"
#include "seq/afterrace/SeqContinueWait.h"
#include "seq/afterrace/SeqGameOver.h"
#include "seq/attract/SeqAttractDemo.h"
#include "seq/battle/SeqWaitingChallengers.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/Application.h"
#include "system/Coin.h"
#include "system/FiberControl.h"
#include "system/Graphics.h"
#include "system/MenuInput.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

namespace {

// Codes the loop gives a meaning of its own. A nonzero code that handled() does not list, such as
// test mode, ends the attract and goes to the caller.
enum {
    CODE_TEST_MODE = 5,
    CODE_TITLE = 22,
    CODE_CHALLENGERS = 23,
    CODE_GAME_START = 24,
    CODE_LOOP_TOP = 53,
};

constexpr int kLinkSlots = 4;

// Groups of the attract images freed at a game start, in this order.
constexpr int kAttractImageGroups[] = {4, 44, 60, 9, 46, 29, 16};

clNet* Net() { return clNet::getInstance(); }

void FileCacheConvert() {
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) cache->convert(255, -1);
}

bool CoinCheckFlag() {
    const clCoin* coin = teSingleton<clCoin>::getInstance();
    return coin && coin->getcheckCoinFlag();
}

void ShowMenuObject(bool on) { clMenuObjectManager::SetDrawFlag(on); }

void SetJoinAttractSync(bool on) {
    if (clNet* net = Net()) net->setJoinAttractSync(on);
}

void FreeAttractImages() {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return;
    // One pass over the table per group, so the images are freed group by group in the order of
    // the list.
    for (int group : kAttractImageGroups)
        for (int id = images->getFileCount() - 1; id >= 0; --id) {
            const clImageResourceManager::stFileData* row = images->getFileData(id);
            if (row && int(row->sceneId) == group) images->free(id, true);
        }
    images->free(46, false);
    images->free(45, false);
}

// The fiber in a slot when it is still live and of class T. A fiber that
// ended on its own is reaped and its slot may hold another sequence by now.
template <class T>
T* LiveFiber(stFiberControl* c) {
    if (!c) return nullptr;
    // The state is read under the control's mutex, because the fiber can change it while it runs.
    pthread_mutex_lock(&c->mutex);
    const bool live = nsFiber::IsLive(c->state);
    pthread_mutex_unlock(&c->mutex);
    if (!live) return nullptr;
    // The cast gives null when the slot now holds a fiber of another class, so callers never touch
    // a stranger's sequence.
    return dynamic_cast<T*>(std::launder(reinterpret_cast<clFiber*>(c->storage)));
}

// The two background fibers of one attract; ended on every way out.
class clAttractFibers {
public:
    // Keeps the fibers' controls, not the fibers: a fiber may be gone by the time End runs, and
    // LiveFiber can tell that from its control.
    clAttractFibers() {
        clApplication* app = clApplication::getInstance();
        if (!app) return;
        if (clSeqGhostMergeThread* merge = app->CreateFiber<clSeqGhostMergeThread>()) {
            merge->m_mode = clSeqGhostMergeThread::MODE_ATTRACT;
            // The merge gets its mode first, then Init, and the start flag last, so it does not
            // begin half set up.
            merge->Init();
            merge->m_start = true;
            m_merge = merge->getFiberControl();
        }
        clSeqAttractCommonThread* common = app->CreateFiber<clSeqAttractCommonThread>();
        if (common) m_common = common->getFiberControl();
        if (clGame* game = clGame::getInstance()) game->m_attractCommon = common;
    }
    ~clAttractFibers() { End(); }
    clAttractFibers(const clAttractFibers&) = delete;
    clAttractFibers& operator=(const clAttractFibers&) = delete;

    // May be called twice. Both controls are cleared, so the destructor does nothing after the
    // explicit call on a game start.
    void End() {
        if (clSeqGhostMergeThread* merge = LiveFiber<clSeqGhostMergeThread>(m_merge)) {
            merge->End();
            merge->Kill();
        }
        m_merge = nullptr;
        if (clSeqAttractCommonThread* common = LiveFiber<clSeqAttractCommonThread>(m_common)) {
            common->Kill();
            clGame* game = clGame::getInstance();
            // Cleared only if it still points to this fiber, so a newer one stays registered.
            if (game && game->m_attractCommon == common) game->m_attractCommon = nullptr;
        }
        m_common = nullptr;
    }

private:
    stFiberControl* m_merge = nullptr;
    stFiberControl* m_common = nullptr;
};

}  // namespace

clSeqAttractCommonThread::clSeqAttractCommonThread() {
    m_marker.reset(new clSpriteAnime(nullptr));
    m_marker->setAnime(83, 6, 0, 0, 1);
    m_marker->loadSprite();
    m_marker->setLayer(nsSpriteLayer::LAYER_SCREEN);
}

// Also takes the fiber out of the game's state, so that no pointer to it is left behind when it
// ends without clAttractFibers.
clSeqAttractCommonThread::~clSeqAttractCommonThread() {
    if (m_marker) m_marker->freeSprite();
    clGame* game = clGame::getInstance();
    if (game && game->m_attractCommon == this) game->m_attractCommon = nullptr;
}

// Refreshes the link group agreement, which RunPlay later needs for a battle, and the four marker
// flags. Without a network the groups count as agreeing; without a game the merge flags are off.
void clSeqAttractCommonThread::UpdateFlags() {
    clGame* game = clGame::getInstance();
    const clNet* net = Net();
    if (game) game->m_linkGroupAgree = net ? net->checkAgreeLinkGroupId() : true;
    m_flag[FLAG_MERGE] = game && game->m_mergeRunning;
    m_flag[FLAG_SEND] = net && net->getSendTargetCount() > 0;
    m_flag[FLAG_RECEIVE] = game && game->m_mergeReceiving.load();
    m_flag[FLAG_FEED] = game && (game->m_mergeSlotsBusy > 0 || game->m_mergeQueued > 0);
}

void clSeqAttractCommonThread::Run(void*) {
    for (;;) {
        UpdateFlags();
        Yield();
    }
}

void clSeqAttractCommonThread::Yield() { clFiber::Yield(); }

// One raised flag is enough to show the marker.
bool clSeqAttractCommonThread::IsMarkerShown() const {
    if (!m_marker) return false;
    for (unsigned char f : m_flag)
        if (f) return true;
    return false;
}

void clSeqAttractCommonThread::Draw() {
    if (!IsMarkerShown()) return;
    const clApplication* app = clApplication::getInstance();
    // Draw can run for more than one view per frame. The animation advances only in the first, so
    // that it keeps its speed and looks the same in all views.
    if (!app || app->IsFirstDrawView()) m_marker->update();
    m_marker->draw(false);
}

namespace nsSeqFlowAttract {

namespace {
// Filled by position, so the order must match the members of stScreens.
const stScreens kScreens = {&SeqGameOver,    &SeqNotice, &SeqAttractLogo,   &SeqAttractDreloLogo,
                            &SeqAttractDemo, &SeqTitle,  &Seq3dExplanation, &SeqWaitingChallengers};
// A working copy that Screens() hands out for changing; ResetScreens restores it from the constant
// table.
stScreens l_screens = kScreens;
}  // namespace

stScreens& Screens() { return l_screens; }
void ResetScreens() { l_screens = kScreens; }

// Picks whose number of waiting challengers to show, each step overriding the one before: this
// cabinet, the first one found on the link, the first one found in join state 7. With cabinets 0
// and 2 found and only 2 in state 7, the value of cabinet 2 is used.
int ChooseWaitingChallengers() {
    const clNet* net = Net();
    if (!net) return 0;
    const clGame* game = clGame::getInstance();
    int own = game ? game->m_pcbId : 0;
    // An id outside 0..3 would read past the link slots, so slot 0 stands in for it.
    if (own < 0 || own >= kLinkSlots) own = 0;
    int value = net->getWaitingChallengers(own);
    for (int j = 0; j < kLinkSlots; ++j)
        if (net->CheckFound(j)) {
            value = net->getWaitingChallengers(j);
            break;
        }
    // State 7 is what SeqFlowAttract sets when it enters the challengers screen, so a cabinet
    // already showing it has the last word.
    for (int j = 0; j < kLinkSlots; ++j)
        if (net->CheckFound(j) && net->getJoinState(j) == 7) {
            value = net->getWaitingChallengers(j);
            break;
        }
    return value;
}

}  // namespace nsSeqFlowAttract

// Returns 0 when a game starts, otherwise the code that ended the attract.
int SeqFlowAttract() {
    const nsSeqFlowAttract::stScreens& run = nsSeqFlowAttract::Screens();
    clApplication* app = clApplication::getInstance();
    clGame* game = clGame::getInstance();
    clAtractGame* attract = clAtractGame::getInstance();
    clNet* net = Net();
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    clTestMode* store = clTestMode::getInstance();

    if (clSwitch3DDispObject* sw = clMenuObjectManager::GetSwitch3DDispObject()) sw->SetScene(3);
    ShowMenuObject(false);
    // Created before the game over, so both fibers already run beside it.
    clAttractFibers fibers;

    if (game && game->m_gameOverPending) {
        const int code = run.gameOver();
        // Cleared before the code is tested, so that a game over which ends with a code is not
        // shown again next time.
        game->m_gameOverPending = false;
        if (app) {
            app->m_attract_state = 0;
            app->m_coin_inserted = false;
        }
        if (code != 0) return code;
    }

    FreeFileCacheKey(6);
    nsSeqCache::EntrySeqAttruntCache(0);
    if (cache) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::emSplitType(2));
    }
    // Loaded ahead for the play that may follow: RunPlay frees keys 1 and 2 after its select menu.
    nsSeqCache::EntrySeqCarSelectCache(1);
    nsSeqCache::EntrySeqPinInputCache(2);
    if (cache) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::emSplitType(2));
    }

    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) {
        monitor->SetUseSetting(store ? store->m_effect3D != 0 : false);
        monitor->SetSwitch(1);
    }

    if (attract) attract->m_attractInt = 0;
    if (app) app->SetCoin(0, 3);
    if (attract) attract->m_attractRun = true;
    if (clMenuInput* menu = clMenuInput::getInstance()) menu->setEnable(true);
    if (game) game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
    if (net) {
        net->setPlay(false);
        net->setSingle(true);
        net->setBattleEntry(false);
        net->setBattlePcbBit(0);
        net->setBattlePcbBitOld(0);
        net->setNextExtract(0);
        net->setJoinState(2);
    }
    if (game) game->m_scene = enGameScene(6);
    SetJoinAttractSync(true);

    if (attract) {
        const int bg = attract->ClampBg();
        if (net) {
            net->setJoinAttractBG(bg);
            net->setJoinAttractCar(attract->m_carId);
        }
    }
    nsAudio::SNDSwitchVolumeType(nsAudio::VOLUME_TYPE_ATTRACT);
    if (game) game->m_attractLoop = true;
    if (app) app->m_coin_inserted = false;

    // A screen's code as the loop acts on it: a coin counted during it starts a game.
    auto after = [](int code) { return CoinCheckFlag() ? int(CODE_GAME_START) : code; };
    auto handled = [](int code) {
        return code == 0 || code == CODE_TITLE || code == CODE_CHALLENGERS || code == CODE_GAME_START ||
               code == CODE_LOOP_TOP;
    };

    int code = 0;
    bool gameStart = false;
    while (!gameStart) {
        if (clGhost* ghost = clGhost::getInstance()) ghost->SetNetNearest();
        ShowMenuObject(false);
        if (game && !game->m_noticeShown) {
            // The notice bypasses after(), so its nonzero codes go straight to the caller, even
            // when a coin was counted meanwhile.
            const int notice = run.notice();
            if (notice != 0) return notice;
        }
        // Taken from the last turn's code before that is reset. Code 22 passes over both logos and
        // the demo and goes directly to the title.
        const bool skip = code == CODE_TITLE;
        code = 0;
        // Each screen of the loop, in turn, until one returns a code to act on.
        auto screen = [&](int (*run)()) {
            // A coin overrides whatever the screen returned, including 0, so the remaining screens
            // of the turn are passed over.
            code = after(run());
            return code == 0;
        };
        bool go = true;
        if (game && game->m_logoFlag && !skip) {
            SetJoinAttractSync(true);
            FileCacheConvert();
            go = screen(run.logo);
        }
        if (go && !skip) {
            SetJoinAttractSync(true);
            // Loading is stopped around the conversion and started again after it.
            if (cache) cache->stop();
            FileCacheConvert();
            if (cache) cache->startLoad(clFileCacheManager::emSplitType(2));
            go = screen(run.makerLogo);
        }
        if (go) {
            if (game) game->m_logoFlag = false;
            ShowMenuObject(true);
            // A set m_waitReturn leaves out the demo once. It is cleared before the title, so if
            // it is set again by the time the title ends, the 3D explanation is left out as well.
            if (attract && !attract->m_waitReturn && !skip) {
                if (net) net->setJoinAttractStart(true);
                FileCacheConvert();
                go = screen(run.demo);
            }
        }
        if (go) {
            if (attract) attract->m_waitReturn = false;
            if (store) {
                // Written beside the title's first frames.
                const nsTestModeFile::clSavesLater later;
                store->SaveClockDifference();
            }
            SetJoinAttractSync(true);
            if (app) app->m_coin_inserted = false;
            go = screen(run.title);
        }
        if (go) {
            if (app) {
                // Counts the turns in which the title ran to its end, as 0, 1, 2, 3 and then 0
                // again, and tells the linked cabinets.
                app->m_attract_state = (app->m_attract_state + 1) % 4;
                if (net) net->setJoinAttractLoopCount(app->m_attract_state);
            }
            if (!attract || !attract->m_waitReturn) {
                if (net) net->setJoinAttractStart(true);
                FileCacheConvert();
                go = screen(run.explanation3d);
            }
        }
        // Every screen ended with 0, so the next turn starts from the top with nothing skipped.
        if (go) continue;
        if (!handled(code)) return code;

        if (code == CODE_CHALLENGERS) {
            SetJoinAttractSync(true);
            FileCacheConvert();
            if (net) {
                // The number is chosen before this cabinet enters state 7 itself; otherwise its
                // own state could decide the choice.
                net->setWaitingChallengers(nsSeqFlowAttract::ChooseWaitingChallengers());
                net->setJoinState(7);
            }
            if (game) {
                game->m_scene = enGameScene(7);
                game->m_logoFlag = false;
            }
            code = after(run.waitingChallengers());
            // Test mode chosen on this screen leaves through the exit below, whereas from the
            // other screens it returns directly above.
            if (code == CODE_TEST_MODE || code == CODE_GAME_START) gameStart = true;
        } else if (code == CODE_GAME_START) {
            gameStart = true;
        }
        // 22 and 53 go back to the loop top (22 with the title next).
    }

    // Game-start exit.
    if (game) game->m_attractLoop = false;
    // Ended here and not at the return, so neither fiber is still running when the attract's
    // images are freed.
    fibers.End();
    nsAudio::SNDSwitchVolumeType(nsAudio::VOLUME_TYPE_MASTER);
    if (const clGraphics* g = clGraphics::getInstance())
        if (clFader* f = g->getFader()) f->setFade(1, 1, 0, true);
    if (attract) attract->m_attractRun = false;
    SetJoinAttractSync(false);
    nsAudio::SNDStreamStop();
    // Test mode stops before the start sound and keeps the attract's files and images; only a real
    // game start frees them.
    if (code == CODE_TEST_MODE) return CODE_TEST_MODE;
    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(8));
    FreeFileCacheKey(0);
    FreeAttractImages();
    return 0;
}
