/*
 * Shows two rule pages in turn while the cars of the race are queued and loaded. The fiber's own
 * Yield advances the page state machine, so Run can work through its loading and the frames it
 * gives up move the pages on. Run ends once the load count has reached zero and Yield has set
 * done. Draw shows the current page and takes up the page0Ended flag that Yield raises. The
 * constructor saves the stereo setting and the destructor puts it back, so an early end restores
 * it too.
 */
#include "seq/select/SeqGameRuleSingle.h"

#include <algorithm>

#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "common/SeqCache.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SeqFlowShared.h"
#include "seq/select/SelectCommon.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/game_rule/GameRule2D.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/LampPack.h"

using namespace nsSeqSelect;

namespace {

constexpr int kRuleImageGroup = 19;

// Used as a divisor for fade times, so a missing app system or a rate of zero or less gives 60
// instead.
float FrameRate() {
    const clAppSystem* s = clAppSystem::getInstance();
    return s && s->getFrameRate() > 0 ? float(s->getFrameRate()) : 60.0f;
}

}  // namespace

struct clSeqGameRuleSingleThread::stPimpl {
    std::unique_ptr<cl2DAnimeBase> pages[3];
    std::unique_ptr<clLampPack> lamps;
    int page = 0;
    // Counted down in page 0's hold phase, so 180 makes the page leave on the 180th such frame.
    // The later pages leave when their animation ends.
    int pageCountdown = 180;
    // 0 sets the page up, 1 waits for its entry animation, 2 holds it, 3 waits for its exit
    // animation.
    int phase = 0;
    int subPhase = 0;
    bool nextPage = false;
    bool done = false;
    bool page0Ended = false;
    // Records that Draw has made the ExtractFaceLoad call; the destructor makes it instead if the
    // screen ended before that.
    bool facesLoaded = false;
    bool savedStereo = false;
};

clSeqGameRuleSingleThread::clSeqGameRuleSingleThread() : m_pimpl(std::make_unique<stPimpl>()) {
    stPimpl& s = *m_pimpl;
    s.pages[0] = std::make_unique<clGameRule1_2D>();
    const clGame* g = clGame::getInstance();
    if (g && g->m_pinPlayer)
        s.pages[1] = std::make_unique<clGameRule2_2D>();
    else
        s.pages[2] = std::make_unique<clGameRule3_2D>();
    s.lamps = std::make_unique<clLampPack>();
    s.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    s.lamps->requestSwitch3D = false;
    if (const clMonitor3D* m = GetGraphicsMonitor3D()) s.savedStereo = m->GetUseSetting();
}

clSeqGameRuleSingleThread::~clSeqGameRuleSingleThread() {
    stPimpl& s = *m_pimpl;
    if (clFader* f = Fader()) f->setFade(1.0f, 1.0f, 0.0f, true);
    s.lamps.reset();
    if (!s.facesLoaded)
        if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractFaceLoad();
    FreeImageGroup(kRuleImageGroup);
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        m->SceneStartExit();
        m->SetUseSetting(s.savedStereo);
    }
    clMenuObjectManager::SetDrawFlag(true);
}

void clSeqGameRuleSingleThread::Yield() {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    const bool pin = g && g->m_pinPlayer;
    if (!s.done) {
        clMonitor3D* m = GetGraphicsMonitor3D();
        if (s.nextPage) {
            s.pageCountdown = 300;
            s.phase = 0;
            s.nextPage = false;
            if (s.page == 0) {
                s.page = pin ? 1 : 2;
                if (clFader* f = Fader()) f->setFade(0.0f, 1.0f, 30.0f / FrameRate(), true);
                if (m) m->SetUseSetting(s.savedStereo);
                clMenuObjectManager::SetDrawFlag(true);
            }
        }
        // Null if m_pinPlayer has changed since construction, because just one of the two later
        // pages was built. The screen then ends further down instead of waiting on a page.
        cl2DAnimeBase* page = s.pages[s.page].get();
        if (s.phase == 0) {
            if (s.page == 0) {
                Oneshot(187);
                s.lamps->requestNitro = false;
                clMenuObjectManager::SetDrawFlag(false);
            } else {
                Oneshot(186);
                s.lamps->requestNitro = true;
            }
            if (m) {
                m->SceneStartWait();
                m->SceneStartLerp();
                if (s.page == 0) m->SetUseSetting(false);
            }
            if (clFader* f = Fader()) f->setFade(1.0f, 1.0f, 0.0f, true);
            s.phase = 1;
            s.subPhase = 0;
        }
        if (s.phase == 1 && page) {
            if (s.page == 0) {
                if (Ended(*page->anime)) {
                    page->AppearFirst();
                    s.phase = 2;
                }
            } else {
                // The loop starts at frame 34. The ended test covers an animation that stepped
                // over that frame, which would otherwise hold the page here for good.
                if (s.subPhase == 0 && (page->anime->getFrame() == 34 || Ended(*page->anime))) {
                    page->LoopAnime();
                    s.subPhase = 1;
                }
                // The page's second sound waits for 186 to finish, so the two do not overlap.
                if (s.subPhase == 1 && !OneshotPlaying(186)) {
                    Oneshot(s.page == 1 ? 184 : 188);
                    page->AppearFirst();
                    s.phase = 2;
                }
            }
        } else if (s.phase == 2 && page) {
            bool leave = false;
            if (s.page == 0) {
                leave = --s.pageCountdown <= 0;
            } else {
                leave = Ended(*page->anime);
                if (leave) s.lamps->requestNitro = false;
            }
            if (leave) {
                if (m) m->SceneEndLerp();
                page->Decide();
                s.phase = 3;
                if (clFader* f = Fader()) f->setFade(1.0f, 0.0f, 20.0f / FrameRate(), true);
            }
        } else if (s.phase == 3 && page) {
            if (Ended(*page->anime)) {
                // After page 0 the next call switches pages; after page 1 or 2 done is set as
                // well, so the flag is not read again.
                s.nextPage = true;
                if (s.page == 0)
                    s.page0Ended = true;
                else
                    s.done = true;
            }
        }
        if (!page) s.done = true;  // a page that could not be built
        if (page) page->Update();
        s.lamps->Update();
    }
    // Reached with done set too, so Run can go on yielding for its loading after the pages have
    // finished.
    SetJoinState(17);
    clFiber::Yield();
}

void clSeqGameRuleSingleThread::Run(void*) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (cache) cache->stop();
    clGhost* ghost = clGhost::getInstance();
    if (ghost) {
        ghost->OptionSingle();
        ghost->SetBattleCountExtract();
    }
    clGame* g = clGame::getInstance();
    if (g) {
        g->SetSConfigPlay(false);
        for (int e = 0; e < clGame::kPlayerNum; ++e) {
            stGamePlayer* p = &g->m_player[e];
            if (clGame::GetStGamePlayer(p) == 0) continue;
            clCarConstructParam param;
            param.SetCarId(clGame::GetStGamePlayerCarId(p));
            param.SetParts(*clGame::GetStGamePlayerParts(p));
            param.SetStageId(g->m_course);
            param.SetNitro(g->CheckUsePin(e));
            nsSeqCache::EntryCarCache(param, true, -1);
        }
        nsSeqFlow::EntryRivalFrameCache(-1);
    }
    if (cache) {
        cache->loadWait(-1);
        cache->startLoad(clFileCacheManager::SPLIT_256K);
        // Waits half the outstanding count in frames before asking again: 9 left gives 4 yields,
        // then a new count. The minimum of 1 matters when one is left, as 1 / 2 is 0 and the loop
        // would spin without giving up a frame.
        while (const int waiting = cache->getLoadWaitCount())
            for (int i = 0, n = std::max(waiting / 2, 1); i < n; ++i) Yield();
    }
    while (!m_pimpl->done) Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqGameRuleSingleThread::Draw() {
    stPimpl& s = *m_pimpl;
    // Yield raises the flag when page 0's exit animation ends; clearing it here makes this work
    // happen once.
    if (s.page0Ended) {
        if (clRaceSceneResourceManager* r = clRaceSceneResourceManager::getInstance()) r->CreateGameRuleSingle1();
        if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractFaceLoad();
        s.page0Ended = false;
        s.facesLoaded = true;
    }
    if (!s.done && s.pages[s.page]) s.pages[s.page]->Draw();
}

int clSeqGameRuleSingleThread::GetPage() const { return m_pimpl->page; }
bool clSeqGameRuleSingleThread::HasPage(int n) const { return n >= 0 && n < 3 && m_pimpl->pages[n]; }

int SeqGameRuleSingle() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (cache) cache->stop();
    clSeqGameRuleSingleThread* f = app->CreateFiber<clSeqGameRuleSingleThread>();
    if (f) app->RegisterDrawFiber(f);
    if (cache) cache->startLoad(clFileCacheManager::SPLIT_256K);
    return app->Exec(f);
}
