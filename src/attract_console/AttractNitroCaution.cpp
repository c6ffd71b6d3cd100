/*
 * Keeps clip 3 loaded for the object's whole life and lets one flag decide whether it advances and
 * is drawn.
 */
#include "attract_console/AttractNitroCaution.h"

namespace {
constexpr int kFile = 3, kModeHide = 2, kModeOnce = 4;
}

clAttractNitroCaution::clAttractNitroCaution() {
    anime.setAnime(kFile, kModeHide, 0, 1, 1);
    anime.loadSprite();
}

clAttractNitroCaution::~clAttractNitroCaution() { anime.freeSprite(); }

void clAttractNitroCaution::Start() {
    visible = true;
    // Calling Start again while visible begins the clip anew.
    anime.setAnime(kModeOnce, 0, kFrames, 1);
}

void clAttractNitroCaution::Update() {
    if (visible) anime.update();
}

void clAttractNitroCaution::Draw() {
    if (visible) anime.draw(false);
}
