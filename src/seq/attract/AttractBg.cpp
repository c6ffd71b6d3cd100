/*
 * Advances one looping clip in Update and rebuilds the inherited sprite manager's list from it on
 * each Draw.
 */
#include "seq/attract/AttractBg.h"

clAttractBg::clAttractBg() {
    anime.reset(new clSpriteAnime(spriteManager.get()));
    anime->setAnime(kFile, 6, 0, 0, 1);
    anime->loadSprite();
}

clAttractBg::~clAttractBg() { anime->freeSprite(); }

void clAttractBg::Update() { anime->update(); }

void clAttractBg::Draw() {
    spriteManager->begin();
    anime->draw(false);
    spriteManager->end();
}
