/*
 * Plays one animation through to its end and then holds it, with each wait going through Yield so
 * that the picture and lamps keep updating.
 */
#include "seq/SeqAdvisoryNote.h"

#include "common/SpriteAnime.h"
#include "system/Application.h"
#include "system/LampPack.h"

struct clSeqAdvisoryNoteThead::stPimpl {
    clSpriteAnime anime{nullptr};
    std::unique_ptr<clLampPack> lamps{new clLampPack};
};

clSeqAdvisoryNoteThead::clSeqAdvisoryNoteThead() : m_pimpl(new stPimpl) {
    m_pimpl->anime.setAnime(88, 4, 0, 1, 1);
    m_pimpl->anime.loadSprite();
    m_pimpl->lamps->SetType(clLampPack::TYPE_GAME_MENU);
}

clSeqAdvisoryNoteThead::~clSeqAdvisoryNoteThead() {
    m_pimpl->anime.freeSprite();
    m_pimpl->lamps.reset();
}

// Updates before giving up the fiber. Run advances the animation in no other way, so with a bare
// clFiber::Yield its first loop would not see the end.
void clSeqAdvisoryNoteThead::Yield() {
    m_pimpl->anime.update();
    m_pimpl->lamps->Update();
    clFiber::Yield();
}

void clSeqAdvisoryNoteThead::Run(void*) {
    // A picture that could not be read counts as played: the hold still runs.
    while (m_pimpl->anime && !m_pimpl->anime.isBound()) Yield();
    // At 60 frames a second, 180 frames make the three seconds.
    for (int i = 0; i < kHoldFrames; ++i) Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqAdvisoryNoteThead::Draw() { m_pimpl->anime.draw(false); }

int SeqAdvisoryNote() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqAdvisoryNoteThead>();
}
