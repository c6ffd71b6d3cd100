/*
 * Gathers the cabinets for a battle in two stages while the own car is shown. Run announces 15 and
 * calls Gather each frame until the entrants are known, publishes the resulting mask and leader,
 * then announces 16 and waits for that mask's members. Each waiting frame passes through the
 * class's own Yield, which steps background, car and title before giving up control; Draw puts the
 * same three objects on screen.
 */
#include "debug/run/SeqWaitRivalCar.h"

#include <cstring>

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "common/SpriteManager.h"
#include "debug/DebugScreen.h"
#include "debug/run/WaitRivalCarView.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/util/menu/common/CommonBG.h"
#include "system/Graphics.h"

namespace {

constexpr ANM kOnceHide = ANM(2), kOnce = ANM(4), kLoop = ANM(6);
constexpr int kCabinets = 4;

clFader* Fader() {
    clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

// Game scene and link state change together here, so the other cabinets see the stage this one is
// in.
void SetScene(int scene) {
    clGame::getInstance()->m_scene = static_cast<enGameScene>(scene);
    if (clNet* net = clNet::getInstance()) net->setJoinState(scene);
}

}  // namespace

struct clSeqWaitRivalCarThread::stPimpl {
    std::unique_ptr<clCommonBG> background;
    std::unique_ptr<clSpriteAnime> title;
    std::unique_ptr<nsSeqWaitRival::cl2DMenuForCarDisp> car;
    stNetFaceData face{};
};

clSeqWaitRivalCarThread::clSeqWaitRivalCarThread() : m_p(std::make_unique<stPimpl>()) {
    m_p->car = std::make_unique<nsSeqWaitRival::cl2DMenuForCarDisp>(nsSeqWaitRival::ReadWaitRivalCarParam());
    m_p->title = std::make_unique<clSpriteAnime>(nullptr);
    m_p->background = std::make_unique<clCommonBG>(false, false);
    m_p->title->setAnime(kTitleAnime, kOnceHide, 0, 0, 1);
    m_p->title->loadSprite();
    const clGame* game = clGame::getInstance();
    m_first = game->m_pcbId;
}

clSeqWaitRivalCarThread::~clSeqWaitRivalCarThread() {
    m_p->title->freeSprite();
    // Uses the same 0, 1 pair as Run's opening fade, so the fader does not stay where the closing
    // fade (1, 0) took it.
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    m_p->car.reset();
    m_p->title.reset();
    m_p->background.reset();
}

void clSeqWaitRivalCarThread::FrameStep() {
    m_p->background->Update();
    m_p->car->Step();
    m_p->title->update();
}

void clSeqWaitRivalCarThread::Yield() {
    FrameStep();
    clFiber::Yield();
}

void clSeqWaitRivalCarThread::WaitFader() {
    // The fader is fetched anew after each yield, and without one the wait ends at once.
    while (const clFader* f = Fader()) {
        if (f->getFade() == f->getTarget()) break;
        Yield();
    }
}

void clSeqWaitRivalCarThread::PlayPart() {
    while (!m_p->title->isBound() && *m_p->title) Yield();
}

// Counts afresh on each call, but only adds bits to m_members, so Run clears the mask first. With
// entrants 1 and 3 and just 3 ready, m_first is 1, the mask 0b1000 and the result false; once 1 is
// ready too, the mask is 0b1010 and the result true.
bool clSeqWaitRivalCarThread::Gather() {
    const clNet* net = clNet::getInstance();
    int entrants = 0, ready = 0;
    bool first = true;
    for (int j = 0; j < kCabinets; ++j) {
        if (!net || !net->isBattleEntry(j)) continue;
        ++entrants;
        if (first) {
            m_first = j;
            first = false;
        }
        // 16 counts as ready as well, because a cabinet that finishes gathering sooner has already
        // moved on from 15.
        if (net->isJoinState(j, 15) || net->isJoinState(j, 16)) {
            ++ready;
            m_members |= static_cast<uint8_t>(1u << j);
        }
    }
    // No link also ends up here, with zero entrants.
    if (entrants < 2) {
        clGame::getInstance()->m_mode = GAME_MODE_SINGLE;
        if (clNet* n = clNet::getInstance()) n->setSingle(true);
        return true;
    }
    return ready == entrants;
}

// Reads the game's mask, not m_members, so Run has to store the mask before calling this. An empty
// mask passes at once.
bool clSeqWaitRivalCarThread::MembersAt16() {
    const clNet* net = clNet::getInstance();
    const uint8_t mask = clGame::getInstance()->m_battlePcbBits;
    int members = 0, arrived = 0;
    for (int i = 0; i < kCabinets; ++i) {
        if (!(mask & (1u << i))) continue;
        ++members;
        if (net && net->isJoinState(i, 16)) ++arrived;
    }
    return members == arrived;
}

void clSeqWaitRivalCarThread::Run(void*) {
    clGame* game = clGame::getInstance();
    if (clFader* f = Fader()) f->setFade(0, 1, 1, true);
    WaitFader();
    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(189));
    m_p->title->setAnime(kOnce, 0, 60, 1);
    PlayPart();
    m_p->title->setAnime(kLoop, 60, 60, 1);
    SetScene(15);
    m_p->background->Init();

    std::memset(&m_p->face, 0, sizeof m_p->face);
    const uint32_t marker = 255;
    std::memcpy(m_p->face.data, &marker, sizeof marker);
    if (clNet* net = clNet::getInstance()) net->setFaceData(m_p->face);

    // No time limit: the test switch or the exit key ends the wait.
    m_members = 0;
    m_first = game->m_pcbId;
    // While the adjuster runs the screen holds, so that a lone cabinet can be tuned.
    while (!Gather() || m_p->car->Adjusting()) Yield();
    // The mask goes out before state 16 is announced, so it is already set when this cabinet
    // starts waiting on it.
    game->m_battlePcbBits = game->m_battlePcbBitsOld = m_members;
    if (clNet* net = clNet::getInstance()) {
        net->setBattlePcbBit(m_members);
        net->setBattlePcbBitOld(m_members);
    }
    // The lowest-numbered entrant leads, so cabinets that see the same entries choose the same
    // leader.
    game->m_battleLeader = m_first;
    SetScene(16);
    while (!MembersAt16() || m_p->car->Adjusting()) Yield();

    m_p->title->setAnime(kOnce, 120, 40, 1);
    PlayPart();
    if (clFader* f = Fader()) f->setFade(1, 0, 1, true);
    WaitFader();
    if (clNet* net = clNet::getInstance()) net->setBattleEntry(false);
    SetScene(17);
    nsDebugScreen::SetResultZero();
}

void clSeqWaitRivalCarThread::Draw() {
    // Drawn from back to front, which leaves the title on top of the car.
    if (m_p->background->spriteManager) m_p->background->spriteManager->draw(0, 0, 0, 0);
    m_p->background->Draw();
    m_p->car->Draw();
    m_p->title->draw(false);
}

int SeqWaitRivalCar() { return nsDebugScreen::Start<clSeqWaitRivalCarThread>(); }
