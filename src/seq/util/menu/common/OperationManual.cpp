/*
 * Drives one sprite clip through fixed frame ranges, with the changing flag marking a transition
 * that Update must turn into the idle loop once it ends.
 */
#include "seq/util/menu/common/OperationManual.h"

clOperationManual::clOperationManual(int file) : anime(new clSpriteAnime(clSpriteManager::getDefault())) {
    anime->setAnime(file, 2, 0, 0, 1);
    anime->loadSprite();
}

clOperationManual::~clOperationManual() { anime->freeSprite(); }

void clOperationManual::Start() { anime->setAnime(4, 0, 80, 1); }

void clOperationManual::Change(int firstFrame) {
    changing = true;
    anime->setAnime(4, firstFrame, 20, 1);
}

void clOperationManual::Decide() {
    // Dropping the flag keeps Update from replacing the exit clip with the idle loop.
    changing = false;
    anime->setAnime(5, 240, 20, 1);
}

void clOperationManual::SetAnime(ANM mode, int firstFrame, int frameCount) {
    anime->setAnime(mode, firstFrame, frameCount, 1);
}

void clOperationManual::Update() {
    if (changing && anime->isBound()) {
        anime->setAnime(6, 80, 120, 1);
        changing = false;
    }
    anime->update();
}
