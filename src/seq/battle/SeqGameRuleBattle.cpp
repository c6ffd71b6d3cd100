/*
 * Runs the pages of the battle rule screen as two small state machines stepped once per fiber
 * yield. The constructor builds the pages and resets what the cabinet publishes, Yield steps
 * either RulePage or TitlePage, Draw shows the same page, and the destructor hands over the
 * finished photos and resets the display settings. The page steps and the set-up code in Run meet
 * in stPimpl: membersSettled and titleHold steer the title, pageEnd and done report its end, and
 * preparePhotos asks Draw to fill the photo slots.
 */
#include "seq/battle/SeqGameRuleBattle.h"

#include "seq/entry/MenuCarDispCommon.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "common/CSVObject.h"
#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/Random.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "seq/battle/SeqGameRuleBattlePimpl.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectTables.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/game_rule/GameRule2D.h"
#include "system/Application.h"

using namespace nsSeqSelect;
using nsFaceExchange::PHOTO_SIZE;
using nsFaceExchange::SLOT_NUM;

namespace nsSeqGameRuleBattle {
nsFaceExchange::stPhotoSlot pixcam[SLOT_NUM];
}  // namespace nsSeqGameRuleBattle

using nsSeqGameRuleBattle::pixcam;

namespace {

constexpr int kRuleImageGroup = 19;
constexpr int kTitleFile = 132, kTitle2File = 133;
// Slot n of pixcam goes with image 2327 + n, so slot 10 uses 2337; the own photo has a number of
// its own in front.
constexpr int kOwnPhoto = 2326, kEntryPhoto = 2327;
constexpr int kVoiceFirst = 194, kVoiceSecond = 195;
constexpr int kBlockSize = 180 * clGhost::EXTRACT_NUM;

// Gives 0 to 3, with 0 when there is no link or the id is out of range, so the result can index a
// slot.
int OwnIndex() {
    const clNet* net = clNet::getInstance();
    const int own = net ? net->getPcbId() : 0;
    return own >= 0 && own < nsFaceExchange::CABINET_NUM ? own : 0;
}

bool Battle() {
    const clGame* g = clGame::getInstance();
    return g && g->m_mode == GAME_MODE_BATTLE;
}

// The title page's car camera from the menu camera table, or the built-in one.
void ReadCamera(nsSeqWaitRivalCar::stWaitRivalCarParam* p) {
    float v[7] = {-20.2953f, -20.4909f, -148.3466f, 13.1812f, -20.4909f, -2.1296f, 0.0f};
    nsMenuCarDisp::ReadCameraLine("data/csv/load_csv/seq_camera.csv", "Wait Rival Car", v, 7);
    for (int k = 0; k < 3; ++k) {
        p->eye[k] = v[k];
        p->target[k] = v[3 + k];
    }
    p->height = v[6];
}

// Both titles share one layout: 60 frames of entry from 0, a 60-frame loop from 60 and a 40-frame
// exit from 120.
void PlayTitle(clSpriteAnime& a, int first, int count, bool loop) {
    a.setAnime(loop ? 6 : 4, first, count, 1);
}

void SceneEnd() {
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        m->SceneEndWait();
        m->SceneEndLerp();
    }
}

}  // namespace

clSeqGameRuleBattleThread::clSeqGameRuleBattleThread() : m_pimpl(std::make_unique<stPimpl>()) {
    stPimpl& s = *m_pimpl;
    nsSeqWaitRivalCar::stWaitRivalCarParam param;
    param.turn = 0.0f;
    param.scale = 1.0f;
    param.reserved[0] = 0.0f;
    param.reserved[1] = 550.0f;
    param.reserved[2] = -1.0f;
    ReadCamera(&param);
    s.car = std::make_unique<nsSeqWaitRivalCar::cl2DMenuForCarDisp>(param);
    for (auto* t : {&s.title, &s.title2}) {
        *t = std::make_unique<clSpriteAnime>(nullptr);
        (*t)->setAnime(t == &s.title ? kTitleFile : kTitle2File, 2, 0, 0, 1);
        (*t)->loadSprite();
    }
    s.background = std::make_unique<clCommonBG>(false, true);
    clGame* g = clGame::getInstance();
    // Only one of pages 2 and 3 is built; the other pointer stays null, and YieldPattern2 picks by
    // the same m_pinPlayer test.
    s.pages[0] = std::make_unique<clGameRule1_2D>();
    if (g && g->m_pinPlayer)
        s.pages[1] = std::make_unique<clGameRule2_2D>();
    else
        s.pages[2] = std::make_unique<clGameRule3_2D>();
    s.lamps = std::make_unique<clLampPack>();
    s.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    s.lamps->requestNitro = s.lamps->requestView = s.lamps->requestSwitch3D = false;

    clGhost* ghost = clGhost::getInstance();
    if (ghost) ghost->ExtractClear(-1);
    s.seed = Rand::Get(0, 0x7fff);
    if (clNet* net = clNet::getInstance()) {
        // Run takes the seed and face point of the lowest cabinet in the group, so each cabinet
        // publishes its own beforehand.
        net->setJoinGhostRandomSeed(s.seed);
        net->setFacePoint(ghost ? ghost->GetDefaultFacePoint() : 0);
        uint8_t block[kBlockSize];
        for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
            const stGhostExtract cleared;
            std::memcpy(block + 180 * k, ghost ? ghost->GetExtract(k) : &cleared, 180);
        }
        net->setExtract(block, 0, kBlockSize);
        // Run waits for this flag to read 1 on every member, so a 1 left from an earlier battle
        // must not stand here.
        net->setNextExtract(0);
    }
    // An empty record has no receivers and sequence 0, which equals the starting ack, so a partner
    // reading it takes nothing.
    s.face = nsFaceExchange::stFaceRecord();
    if (clNet* net = clNet::getInstance()) {
        stNetFaceData bytes;
        nsFaceExchange::Pack(s.face, &bytes);
        net->setFaceData(bytes);
    }
    for (auto& slot : pixcam) slot.send = slot.received = 0;
    if (const clMonitor3D* m = GetGraphicsMonitor3D()) s.savedStereo = m->GetUseSetting();
    s.star = std::make_unique<clNewDrawStar>();
    const stGamePlayer* own = OwnEntry();
    // Clamped before the cast, as a negative count would turn into a huge unsigned one: -5 gives 0
    // and 12000 gives 9999.
    s.star->setup(0, own ? unsigned(std::min(std::max(own->m_stars, 0), 9999)) : 0u);
}

clSeqGameRuleBattleThread::~clSeqGameRuleBattleThread() {
    stPimpl& s = *m_pimpl;
    s.title->freeSprite();
    s.title2->freeSprite();
    if (clFader* f = Fader()) f->setFade(1.0f, 1.0f, 0.0f, true);
    s.lamps.reset();
    // A slot has received set only after all 45 chunks, so a photo cut off halfway is not stored
    // over the entry's image.
    if (s.photosReady && Battle())
        if (clImageResourceManager* images = clImageResourceManager::getInstance())
            for (int n = 0; n < SLOT_NUM; ++n)
                if (pixcam[n].received)
                    images->setPixcamBuffer(kEntryPhoto + n, pixcam[n].pixels, PHOTO_SIZE);
    FreeImageGroup(kRuleImageGroup);
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        m->SceneStartExit();
        m->SetUseSetting(s.savedStereo);
    }
    clMenuObjectManager::SetDrawFlag(true);
    if (clNet* net = clNet::getInstance()) {
        // Takes the last photo record off the link, so the next exchange does not begin with it.
        nsFaceExchange::stFaceRecord closed;
        stNetFaceData bytes;
        nsFaceExchange::Pack(closed, &bytes);
        net->setFaceData(bytes);
    }
    s.star.reset();
    for (int i = 2; i >= 0; --i) s.pages[i].reset();
    // The car display takes its lights and shadows with it (only those it made).
    if (s.car) {
        s.car.reset();
        glClearColor(0, 0, 0, 1);
    }
    s.title.reset();
    s.title2.reset();
    s.background.reset();
}

// The polling loops of Run go through here, so the pages keep moving while the exchange waits. A
// loop that did not yield would freeze the picture.
void clSeqGameRuleBattleThread::Yield() {
    YieldPattern2();
    m_pimpl->star->update();
    AnnounceJoinState();
    clFiber::Yield();
}

void clSeqGameRuleBattleThread::YieldPattern2() {
    stPimpl& s = *m_pimpl;
    // Has to come before the pageEnd test: Run waits to see done and pageEnd both set, and the
    // block below would clear pageEnd.
    if (s.done) return;
    if (s.pageEnd) {
        s.pageCountdown = 300;
        s.phase = 0;
        s.subPhase = 0;
        s.pageEnd = false;
        if (s.page == 1) {
            const clGame* g = clGame::getInstance();
            s.page = g && g->m_pinPlayer ? 2 : 3;
            if (clMonitor3D* m = GetGraphicsMonitor3D()) m->SetUseSetting(s.savedStereo);
            clMenuObjectManager::SetDrawFlag(true);
        } else if (s.page == 0) {
            s.page = 1;
        } else {
            s.page = 0;
        }
    }
    if (s.page == 0)
        TitlePage();
    else
        RulePage();
}

// Phase 0 sets the page up, 1 plays it in, 2 holds it, 3 plays it out. Page 1 leaves by a count of
// steps, pages 2 and 3 when their animation ends.
void clSeqGameRuleBattleThread::RulePage() {
    stPimpl& s = *m_pimpl;
    cl2DAnimeBase* w = s.pages[s.page - 1].get();
    if (!w) {  // a page that could not be built
        s.pageEnd = true;
        s.lamps->Update();
        return;
    }
    clMonitor3D* m = GetGraphicsMonitor3D();
    if (s.phase == 0) {
        if (s.page == 1) {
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
            if (s.page == 1) m->SetUseSetting(false);
        }
        if (clFader* f = Fader()) f->setFade(0.0f, 1.0f, 0.0f, true);
        s.phase = 1;
        s.subPhase = 0;
    }
    // Not an else: phase 0 has just set 1, so the set-up and the first entry test share one step.
    if (s.phase == 1) {
        if (s.page == 1) {
            if (Ended(*w->anime)) {
                w->AppearFirst();
                s.phase = 2;
            }
        } else {
            // The end counts as well as frame 34, so a step that jumps over that frame cannot hold
            // the page.
            if (s.subPhase == 0 && (w->anime->getFrame() == 34 || Ended(*w->anime))) {
                w->LoopAnime();
                s.subPhase = 1;
            }
            if (s.subPhase == 1 && !OneshotPlaying(186)) {
                Oneshot(s.page == 2 ? 184 : 188);
                w->AppearFirst();
                s.phase = 2;
            }
        }
    } else if (s.phase == 2) {
        // The count starts at 180, so page 1 leaves on its 180th step in this phase, three seconds
        // at 60 steps a second. Pages 2 and 3 do not count down.
        const bool leave = s.page == 1 ? --s.pageCountdown <= 0 : Ended(*w->anime);
        if (leave) {
            SceneEnd();
            w->Decide();
            s.phase = 3;
            if (s.page != 1) s.lamps->requestNitro = false;
        }
    } else if (s.phase == 3) {
        if (Ended(*w->anime)) s.pageEnd = true;
    }
    w->Update();
    s.lamps->Update();
}

// Two routes through the phases: the first title uses 1, 2, 3, then 4 to fade out or 6 to hand
// over; the second uses 7, 8, 9. Both end in 5. The second is shown once membersSettled is set,
// and its loop lasts until Run clears titleHold.
void clSeqGameRuleBattleThread::TitlePage() {
    stPimpl& s = *m_pimpl;
    clMonitor3D* m = GetGraphicsMonitor3D();
    clSpriteAnime& t1 = *s.title;
    clSpriteAnime& t2 = *s.title2;
    auto fadeOut = [&] {
        SceneEnd();
        Fade(false, 1.0f);
        s.phase = 5;
    };
    switch (s.phase) {
        case 0:
            if (m) m->SceneStartWait();
            Fade(true, 1.0f);
            s.phase = 1;
            break;
        case 1: {
            const clFader* f = Fader();
            if (m && m->IsSceneStartWait() && f && f->getFade() > 0.5f) m->SceneStartLerp();
            if (FadeSettled()) {
                if (s.membersSettled) {
                    PlayTitle(t2, 0, 60, false);
                    Oneshot(kVoiceSecond);
                    s.phase = 7;
                } else {
                    PlayTitle(t1, 0, 60, false);
                    Oneshot(kVoiceFirst);
                    s.phase = 2;
                }
            }
            break;
        }
        case 2:
            if (Ended(t1)) {
                PlayTitle(t1, 60, 60, true);
                s.phase = 3;
            }
            break;
        case 3:
            ++s.titleLoops;
            if (!s.titleHold) {
                PlayTitle(t1, 120, 40, false);
                s.phase = 4;
            }
            // titleLoops counts steps, not loops, so the handover comes at the 81st step at the
            // earliest. If titleHold is already clear in that step, 6 replaces 4 and fades out
            // from there.
            if (s.membersSettled && s.titleLoops > 80) {
                PlayTitle(t1, 120, 40, false);
                s.phase = 6;
            }
            break;
        case 4:
            if (Ended(t1)) fadeOut();
            break;
        case 5:
            if (FadeSettled()) {
                // Run ends the screen only when it sees both flags, and done stops any further
                // page step.
                s.pageEnd = true;
                s.done = true;
            }
            break;
        case 6:
            if (Ended(t1)) {
                if (s.titleHold) {
                    PlayTitle(t2, 0, 60, false);
                    Oneshot(kVoiceSecond);
                    s.phase = 7;
                } else {
                    fadeOut();
                }
            }
            break;
        case 7:
            if (Ended(t2)) {
                PlayTitle(t2, 60, 60, true);
                s.phase = 8;
            }
            break;
        case 8:
            if (!s.titleHold) {
                PlayTitle(t2, 120, 40, false);
                s.phase = 9;
            }
            break;
        case 9:
            if (Ended(t2)) fadeOut();
            break;
        default:
            break;
    }
    s.background->Update();
    if (s.car) s.car->Step();
    t1.update();
    t2.update();
}

void clSeqGameRuleBattleThread::PreparePhotos() {
    stPimpl& s = *m_pimpl;
    if (Battle()) {
        clGhost* ghost = clGhost::getInstance();
        if (ghost) ghost->ExtractFaceLoad();
        const clImageResourceManager* images = clImageResourceManager::getInstance();
        const int own = OwnIndex();
        for (int n = 0; n < SLOT_NUM; ++n) {
            nsFaceExchange::stPhotoSlot& slot = pixcam[n];
            slot.send = slot.received = 0;
            if (!images) continue;
            if (n == own) {
                slot.send = images->getPixcamBuffer(kOwnPhoto, slot.pixels, PHOTO_SIZE) ? 1 : 0;
            } else if (n >= 4 && ghost) {
                const stGhostExtract* x = ghost->GetExtract(n - 4);
                // Only the cabinet that chose a ghost sends its photo, and ExchangePhotos names
                // the slot owners by the same test; if the two differed, receivers would refuse
                // the chunks.
                if (x && !x->IsFree() && x->m_pcb == own && x->m_db != GHOST_DB_DEFAULT)
                    slot.send = images->getPixcamBuffer(kEntryPhoto + n, slot.pixels, PHOTO_SIZE) ? 1 : 0;
            }
        }
    }
    s.preparePhotos = false;
    // Lets the destructor store photos; it tests Battle() again, since this is set in other modes
    // too.
    s.photosReady = true;
}

void clSeqGameRuleBattleThread::Draw() {
    stPimpl& s = *m_pimpl;
    if (s.page != 0) {
        if (cl2DAnimeBase* w = s.pages[s.page - 1].get()) w->Draw();
    } else {
        s.background->spriteManager->draw(0, 0, 0, 0);
        s.background->Draw();
        s.star->drawSpriteManager();
        s.star->draw();
        if (s.car) s.car->Draw();
        s.title->draw(false);
        s.title2->draw(false);
    }
    if (s.preparePhotos) PreparePhotos();
}

int SeqGameRuleBattle() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    // The loader is stopped while the fiber is built and its images are loaded, then runs again
    // during the pages.
    if (cache) cache->stop();
    clSeqGameRuleBattleThread* f = app->CreateFiber<clSeqGameRuleBattleThread>();
    if (f) app->RegisterDrawFiber(f);
    if (cache) cache->startLoad(clFileCacheManager::SPLIT_256K);
    return app->Exec(f);
}
