/*
 * Keeps a fiber on a looping animation until no cabinet of the battle group is busy or a limit
 * runs out. Each pass of Run takes a fresh count from CountGroup, decides whether to leave, and
 * hands the frame back through Yield, which also advances the animation that Draw shows. The fader
 * brackets the wait, and the counters are locals of Run, so nothing carries over to a later wait.
 */
#include "seq/afterrace/SeqContinueWait.h"

#include <iostream>

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/entry/PinEntryCommon.h"
#include "system/Application.h"

using nsPinEntry::Fader;

namespace {

constexpr int VOICE_WAIT = 190;
constexpr int kModeLoop = 6;
constexpr int kFadeFramesMax = 60 * 30;

bool FadeDone() {
    const clFader* f = Fader();
    return !f || f->getFade() == f->getTarget();
}

}  // namespace

// With mask 3, both slots found, this cabinet in slot 0, and slot 1 in state 24, not entered and
// with a non-zero old battle mask, the result is members 2, back 1, busy 1. Without a link object
// the counts stay 0, which ends Run's loop at once.
clSeqContinueWaitThread::stGroup clSeqContinueWaitThread::CountGroup(int mask) {
    stGroup g;
    const clNet* net = clNet::getInstance();
    const clGame* game = clGame::getInstance();
    if (!net) return g;
    const int self = game ? game->m_pcbId : -1;
    for (int i = 0; i < 4; ++i) {
        // Found and still heard: a partner cut off the link keeps its
        // sessions (and so its found check) long after it went silent.
        if (!(mask & (1 << i)) || !net->CheckFound(i) || !net->isFound(i)) continue;
        ++g.members;
        if (i == self || net->isBattleEntry(i) || net->getBattlePcbBitOld(i) == 0) ++g.back;
        const int state = net->getJoinState(i);
        if (state >= 24 && state <= 28) ++g.busy;
    }
    return g;
}

clSeqContinueWaitThread::clSeqContinueWaitThread() : m_anime(new clSpriteAnime) {
    m_anime->setAnime(kAnime, kModeLoop, 0, 0, 1);
    m_anime->loadSprite();
}

clSeqContinueWaitThread::~clSeqContinueWaitThread() {
    m_anime->freeSprite();
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
}

void clSeqContinueWaitThread::Yield() {
    m_anime->update();
    clFiber::Yield();
}

void clSeqContinueWaitThread::Draw() { m_anime->draw(false); }

void clSeqContinueWaitThread::Run(void*) {
    if (clFader* f = Fader()) f->setFade(0, 1, 1.0f, true);
    for (int i = 0; i < kFadeFramesMax && !FadeDone(); ++i) Yield();
    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(VOICE_WAIT));
    const clGame* game = clGame::getInstance();
    float seconds = 0;
    for (int idle = 0;;) {
        const stGroup g = CountGroup(game ? game->m_battlePcbBitsOld : 0);
        if (g.busy == 0) break;
        if (seconds >= kLimitSeconds) {
            std::cerr << "continue wait: the group did not come back within five minutes\n";
            break;
        }
        seconds += nsPinEntry::FrameSeconds();
        if (g.back > 0 && g.back < g.members) {
            idle = 0;
            Yield();
            continue;
        }
        // Reached when nobody or everybody is back while someone is still busy. A partly back
        // frame sets the count to 0 again, so the 600 frames must be consecutive.
        ++idle;
        Yield();
        if (idle >= kIdleFrames) break;
    }
    if (clFader* f = Fader()) f->setFade(1, 0, 1.0f, true);
    for (int i = 0; i < kFadeFramesMax && !FadeDone(); ++i) Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

int SeqContinueWait() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqContinueWaitThread>() : 0;
}
