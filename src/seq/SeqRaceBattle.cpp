/*
 * Runs a race shared by up to four linked cabinets on top of the single-race thread, whose
 * constructor, RaceFrame and RaceEnd do the race itself. Run first holds at state 21 until the
 * found members are ready, then races, then plays the after-race screens while still stepping the
 * engine. Last, it may wait for partners behind a wait sprite. Cabinets follow one another through
 * the join state, so it must be kept current in the waits. The engine is shut down by the base
 * destructor and not by RaceEnd, because Run still needs it after the race.
 */
#include <cmath>

#include "common/SpriteAnime.h"
#include "draw/Monitor3D.h"
#include "common/Fader.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "network/Net.h"
#include "seq/RaceScene.h"
#include "seq/SeqRaceSingle.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "audio/SNDApi.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Graphics.h"

namespace {

constexpr int kCabinets = 4;
constexpr int kSettleFrames = 15;

// Without a network nobody is found, so the start wait sees 0 members and 0 ready and ends after
// one frame.
bool Found(const clNet* net, int b) { return net && net->CheckFound(b) && net->isFound(b); }

// Partner states that mean it is still in the battle after its race.
bool StillInBattle(int state) {
    switch (state) {
        case 15: case 16: case 17: case 19: case 20: case 21: case 22: case 23:
            return true;
        default:
            return false;
    }
}

}  // namespace

clSeqRaceBattleThread::clSeqRaceBattleThread() : clSeqRaceSingleThread(true) {}

clSeqRaceBattleThread::~clSeqRaceBattleThread() = default;

void clSeqRaceBattleThread::Draw() {
    // RaceEnd clears m_isRaceDraw, which switches this from the race picture to the wait sprite.
    // In state 21 the scene is left out and just the shutter is drawn.
    if (m_isRaceDraw) {
        if (clGame::getInstance()->m_scene != 21) {
            m_scene->SetDraw2D(clGame::getInstance()->m_playState.bFlag1 != 0);
            m_scene->Draw();
        }
        m_shutterAnime->draw(false);
    } else if (m_waitSprite) {
        m_waitSprite->draw(false);
    }
}

void clSeqRaceBattleThread::Run(void*) {
    clGame* game = clGame::getInstance();
    clNet* net = clNet::getInstance();
    clApplication* app = clApplication::getInstance();
    if (clGraphics* g = clGraphics::getInstance()) {
        g->getFader()->setFade(1.0f, 1.0f, 0.0f, true);
        g->setViewClear(true);
    }
    m_scene->SetupFirst();
    if (clMonitor3D* m = GetGraphicsMonitor3D()) m->SetDrawSideParallaxLine(false);

    game->m_scene = static_cast<enGameScene>(21);
    // At 60 fps this is 900 frames. Going past it raises the timeout flag but does not leave the
    // loop; only members == ready does.
    const long waitLimit = 15L * m_fps;
    for (long waited = 0;;) {
        if (net) net->setJoinState(21);
        clFiber::Yield();
        int members = 0, ready = 0;
        for (int b = 0; b < kCabinets; ++b) {
            if (!(m_entryMask & (1u << b)) || !Found(net, b)) continue;
            ++members;
            // State 22 counts too, since a partner that left this wait first has already moved on
            // to it.
            if (net->isJoinState(b, 21) || net->isJoinState(b, 22)) ++ready;
        }
        if (members == ready) break;
        if (++waited > waitLimit && app) app->m_battle_start_timeout = 1;
    }
    // Keeps announcing 21 for 15 more frames, so a partner that reads it late can still finish its
    // own wait.
    for (int k = 0; k < kSettleFrames; ++k) {
        if (net) net->setJoinState(21);
        clFiber::Yield();
    }
    SetSceneState(22);
    if (clGraphics* g = clGraphics::getInstance()) g->setViewClear(false);
    if (clSwitch3DDispObject* o = clMenuObjectManager::GetSwitch3DDispObject()) o->SetScene(1);
    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(35));

    // The body is empty because RaceFrame yields by itself on each frame that does not end the
    // race.
    while (!RaceFrame()) {
    }
    RaceEnd();

    // After-race screens, with the engine still stepping so that partners still
    // racing keep receiving this cabinet's packets.
    int lastState = game->m_playState.eState;
    const bool photo = PhotoCondition();
    if (!photo) game->m_photoUse = false;
    clFiber** order[] = {&m_fiberGetStar, &m_fiberDressUp, game->m_pinPlayer ? nullptr : &m_fiberNitroInfo,
                         photo ? &m_fiberLicense : nullptr};
    for (clFiber** h : order) {
        if (!h || !*h) continue;
        clFiber* f = *h;
        f->Resume();
        nsApplication::LogSequenceStart(f);
        if (app && !f->IsKilled()) app->RegisterDrawFiber(f);
        while (!f->IsKilled()) {
            // Read before the step, so a goal reached in this step is seen on the next pass.
            lastState = game->m_playState.eState;
            game->CSeqExec(*m_input);
            game->UpdateInfo();
            clFiber::Yield();
        }
        *h = nullptr;
    }

    if (app) app->RegisterDrawFiber(this);
    // Entered when the last state seen was not the goal. A time-up leaves at once; otherwise the
    // wait lasts until no partner is in the battle or this cabinet's own goal state arrives.
    if (lastState != ek::EPlayState_Goal) {
        for (;;) {
            if (lastState == ek::EPlayState_TimeUp) break;
            if (clGraphics* g = clGraphics::getInstance()) g->getFader()->setFade(1.0f, 1.0f, 0.0f, true);
            const int own = game->m_pcbId;
            int others = 0;
            for (int b = 0; b < kCabinets; ++b) {
                if (b == own || !(game->m_battlePcbBits & (1u << b)) || !Found(net, b)) continue;
                if (StillInBattle(net->getJoinState(b))) ++others;
            }
            if (others == 0) break;
            lastState = game->m_playState.eState;
            game->CSeqExec(*m_input);
            game->UpdateInfo();
            // 29 is not in StillInBattle's list, so two cabinets that both wait here do not hold
            // each other up.
            SetSceneState(29);
            if (m_waitSprite) m_waitSprite->update();
            clFiber::Yield();
            if (lastState == ek::EPlayState_Goal) break;
        }
    }
    if (app) app->m_next_seq = 0;
}

clFiber* CreateSeqRaceBattle() {
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqRaceBattleThread>() : nullptr;
}

int SeqRaceBattle() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clFiber* f = CreateSeqRaceBattle();
    if (f && !f->IsKilled()) app->RegisterDrawFiber(f);
    return app->Exec(f);
}
