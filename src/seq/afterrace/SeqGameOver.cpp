/*
 * Closes a play with two pictures shown one after the other, each faded in, held and faded out.
 * The constructor prepares both and resets the own entry's PIN and dummy id before the first
 * frame; Run then drives the fades, and m_closing tells Draw which picture to show. Waiting goes
 * through Yield, which also advances the first picture's animation. The destructor puts the 3D
 * setting back.
 */
#include "seq/afterrace/SeqGameOver.h"

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "common/SpriteEntry.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/GhostIdNet.h"
#include "network/Net.h"
#include "seq/SeqFlowShared.h"
#include "seq/entry/PinEntryCommon.h"
#include "system/AppSystem.h"
#include "system/Application.h"

using nsPinEntry::Fader;

namespace {

constexpr int kModeHold = 4;
constexpr float kFadeSeconds = 0.625f;
// A fade lasts 0.625 s, about 38 frames at 60 per second; the limit of 1800 frames only ends the
// wait when the fader's value does not arrive at its target.
constexpr int kFadeFramesMax = 60 * 30;

}  // namespace

clSeqGameOverThead::clSeqGameOverThead() : m_anime(new clSpriteAnime), m_picture(new clSpriteEntry(kClosingImage)) {
    m_anime->setLayer(nsSpriteLayer::LAYER_SCREEN);
    m_anime->setAnime(kAnime, kModeHold, 160, 1, 1);
    m_anime->loadSprite();
    m_picture->setPosition(228, 0, 0);
    m_picture->setScale(1, 1);
    m_picture->layer = nsSpriteLayer::LAYER_SCREEN;
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);

    clGame* game = clGame::getInstance();
    clNet* net = clNet::getInstance();
    if (game) {
        // An m_pcbId outside the player table falls back to entry 0, so the index below stays in
        // range.
        const int entry = (game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum) ? game->m_pcbId : 0;
        stGamePlayer& own = game->m_player[entry];
        clGame::SetStGamePlayerPinCode(&own, nullptr);
        nsPinEntry::SetJoinState(kJoinState);
        // The network gets the code read back from the entry after the reset, so both hold the
        // same PIN state.
        if (net) net->setJoinPinCode(reinterpret_cast<const char*>(clGame::GetStGamePlayerPinCode(&own)));
        const clGhostId blank(clGhostId::DMY, 0, 0);
        clGame::SetDummyGhostId(&own, blank);
        if (net) net->setDummyGhostId(ToNetGhostId(blank));
        game->m_mergeIdleScreen = true;
    }
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        // The current setting is kept before it is switched off, for the destructor to put back.
        m_saved3D = m->GetUseSetting();
        m->SetUseSetting(false);
    }
}

clSeqGameOverThead::~clSeqGameOverThead() {
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    if (clNet* net = clNet::getInstance()) {
        net->setPlay(false);
        net->setSingle(false);
    }
    m_anime->freeSprite();
    nsSeqFlow::FreeImageGroup(49);
    nsSeqFlow::FreeImageGroup(43);
    if (clMonitor3D* m = GetGraphicsMonitor3D()) m->SetUseSetting(m_saved3D);
}

void clSeqGameOverThead::Yield() {
    m_anime->update();
    clFiber::Yield();
}

void clSeqGameOverThead::Draw() {
    if (m_closing) {
        if (clSpriteManager* manager = clSpriteManager::getDefault()) manager->entry(*m_picture);
    } else {
        m_anime->draw(false);
    }
    const clGame* game = clGame::getInstance();
    if (game && game->m_attractCommon) game->m_attractCommon->Draw();
}

// Without a fader it returns at once, without yielding a frame.
void clSeqGameOverThead::FadeWait(float from, float to) {
    clFader* f = Fader();
    if (f) f->setFade(from, to, kFadeSeconds, true);
    for (int i = 0; f && i < kFadeFramesMax && f->getFade() != f->getTarget(); ++i) Yield();
}

void clSeqGameOverThead::Hold() {
    // One second of game time at any frame rate.
    const clAppSystem* sys = clAppSystem::getInstance();
    // getFramePer counts in sixtieths of a second: 2 per frame ends the hold after 30 yields, 1
    // after 60.
    for (float held = 0; held < 60.0f;) {
        held += sys ? sys->getFramePer() : 1.0f;
        Yield();
    }
}

void clSeqGameOverThead::Run(void*) {
    nsAudio::SNDStreamStop();
    clGame* game = clGame::getInstance();
    // No background intake of merged records while the pictures show.
    if (game) game->m_mergeIdleScreen = false;
    FadeWait(0, 1);
    Hold();
    FadeWait(1, 0);
    m_closing = true;
    FadeWait(0, 1);
    Hold();
    FadeWait(1, 0);
    if (game) game->m_mergeIdleScreen = true;
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

int SeqGameOver() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqGameOverThead>() : 0;
}
