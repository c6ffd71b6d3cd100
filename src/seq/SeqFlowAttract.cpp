#include "seq/SeqFlowAttract.h"

#include "common/SpriteAnime.h"
#include "game/Game.h"
#include "network/Net.h"
#include "seq/AtractGame.h"
#include "system/Application.h"

clSeqAttractCommonThread::clSeqAttractCommonThread() {
    m_marker.reset(new clSpriteAnime(nullptr));
    m_marker->setAnime(83, 6, 0, 0, 1);
    m_marker->loadSprite();
    m_marker->setLayer(nsSpriteLayer::LAYER_SCREEN);
}

clSeqAttractCommonThread::~clSeqAttractCommonThread() {
    if (m_marker) m_marker->freeSprite();
    clGame* game = clGame::getInstance();
    if (game && game->m_attractCommon == this) game->m_attractCommon = nullptr;
}

void clSeqAttractCommonThread::UpdateFlags() {}

void clSeqAttractCommonThread::Run(void*) {
    for (;;) {
        UpdateFlags();
        Yield();
    }
}

void clSeqAttractCommonThread::Yield() { clFiber::Yield(); }

bool clSeqAttractCommonThread::IsMarkerShown() const {
    if (!m_marker) return false;
    for (unsigned char f : m_flag)
        if (f) return true;
    return false;
}

void clSeqAttractCommonThread::Draw() {
    if (!IsMarkerShown()) return;
    m_marker->update();
    m_marker->draw(false);
}

int SeqFlowAttract() { return 0; }

namespace nsSeqFlowAttract {
int ChooseWaitingChallengers() { return 0; }
}  // namespace nsSeqFlowAttract
