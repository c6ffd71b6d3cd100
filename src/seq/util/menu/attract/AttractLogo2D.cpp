/*
 * Loads one animation when constructed, then steps and draws it; subclasses only choose the file,
 * picture and layer handling.
 */
#include "seq/util/menu/attract/AttractLogo2D.h"

clAttractLogoAnime::clAttractLogoAnime(int file, int logo, bool ownLayer) {
    anime->setAnime(file, 6, 0, 0, 1);
    if (logo > 0) anime->setImageReplace(kLogoPlace, logo);
    anime->loadSprite();
    if (!ownLayer) anime->setLayer(nsSpriteLayer::LAYER_SCREEN);
}

// Runs before the base destructor, so anime still exists here.
clAttractLogoAnime::~clAttractLogoAnime() { anime->freeSprite(); }

void clAttractLogoAnime::Update() { anime->update(); }

void clAttractLogoAnime::Draw() { anime->draw(false); }
