/*
 * Switches the button guide between its idle loop, a press clip and an exit clip.
 */
#include "seq/util/menu/pin_operation/PinManual.h"

clPinManual::clPinManual(bool registration) : file(registration ? 42 : 43) {
    anime->setAnime(file, 4, 0, 80, 1);
    anime->loadSprite();
}

clPinManual::~clPinManual() { anime->freeSprite(); }

void clPinManual::AppearFirst() { anime->setAnime(file, 6, 80, 60, 1); }

void clPinManual::Change(int n) {
    if (n > digits) {
        changePending = true;
        anime->setAnime(file, 4, 140, 20, 1);
    }
    // Deletions play nothing but are stored: after 5 to 4, typing the fifth digit again still
    // counts as a rise.
    digits = n;
}

void clPinManual::Decide() {
    anime->setAnime(file, 4, 160, 20, 1);
    changePending = false;
}

void clPinManual::Update() {
    if (changePending && anime->isBound()) {
        changePending = false;
        anime->setAnime(file, 6, 80, 60, 1);
    }
    anime->update();
}
