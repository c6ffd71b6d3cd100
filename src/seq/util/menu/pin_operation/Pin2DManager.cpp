/*
 * Animates the PIN pad's parts by comparing digit counts. Each part keeps the last count in its
 * own digits, so Change can tell typing from deleting. Where Change starts a short clip it also
 * sets a pending flag, and Update waits for isBound before it puts the part's loop on. Update
 * therefore has to keep running for a part to leave its short clip.
 */
#include "seq/util/menu/pin_operation/Pin2DManager.h"

#include "common/ImageResourceManager.h"

namespace {

const int kPanelFile = 124, kWindowFile = 127, kUnderbarFile = 126, kHintFile = 122;
// These ids are both spots in the window's animation and pictures: replacing a spot by its own id
// shows the asterisk, and replacing it by kEmpty blanks it. Index 0 is the first digit.
const int ast_id[12] = {778, 779, 780, 781, 782, 783, 784, 785, 786, 787, 788, 789};
const int kUnderbarImage = 638;
const int kEmpty = 1;
const int kMaxDigits = 12;
const float kDigitPitch = 60.0f;  // pixels between two digit positions

clImageResourceManager* Images() { return clImageResourceManager::getInstance(); }

}  // namespace

// ---- panel ----

clPinPanel::clPinPanel() {
    anime->setAnime(kPanelFile, 4, 0, 30, 1);
    anime->loadSprite();
}

clPinPanel::~clPinPanel() { anime->freeSprite(); }

void clPinPanel::AppearFirst() { anime->setAnime(kPanelFile, 6, 30, 120, 1); }

void clPinPanel::Change(int n) {
    // Zero, the clear and a refused digit all return the panel to the short loop with a count of
    // 0.
    if (n <= 0 || n > kMaxDigits) {
        anime->setAnime(kPanelFile, 6, 30, 120, 1);
        digits = 0;
        return;
    }
    if (n > digits) {
        changePending = true;
        anime->setAnime(kPanelFile, 4, 270, 20, 1);
    } else if (n < digits && n == 3) {
        // Only the step from 4 down to 3 has to leave the long loop; going from 6 to 5 keeps it
        // running.
        anime->setAnime(kPanelFile, 6, 30, 120, 1);
    }
    digits = n;
}

void clPinPanel::Update() {
    // The count is read when the press clip ends, not when it starts, so keys pressed meanwhile
    // still pick the right loop: 3 digits give frame 30, 4 give frame 150.
    if (changePending && anime->isBound()) {
        changePending = false;
        anime->setAnime(kPanelFile, 6, digits < 4 ? 30 : 150, 120, 1);
    }
    anime->update();
}

// ---- window ----

clPinWindow::clPinWindow() : underbar(clSpriteManager::getDefault()) {
    if (clImageResourceManager* images = Images())
        for (int id : ast_id) images->load(id, false);
    anime->setAnime(kWindowFile, 4, 0, 30, 1);
    underbar.setAnime(kUnderbarFile, 6, 0, 0, 1);
    underbar.setPosition(0, 0);
    // The asterisks and the underbar start blank; AppearFirst brings in the underbar, Change the
    // asterisks.
    for (int id : ast_id) anime->setImageReplace(id, kEmpty);
    underbar.setImageReplace(kUnderbarImage, kEmpty);
    anime->loadSprite();
    underbar.loadSprite();
    if (clImageResourceManager* images = Images()) images->load(kUnderbarImage, false);
}

clPinWindow::~clPinWindow() {
    anime->freeSprite();
    underbar.freeSprite();
    if (clImageResourceManager* images = Images()) images->free(kUnderbarImage, true);
}

void clPinWindow::AppearFirst() {
    underbar.setImageReplace(kUnderbarImage, kUnderbarImage);
    anime->setAnime(kWindowFile, 6, 30, 60, 1);
}

// Only one asterisk changes per call, so n must differ from the last count by exactly one, resets
// aside. Going from 3 to 4 shows ast_id[3]; going back to 3 blanks that same spot.
void clPinWindow::Change(int n) {
    // Unlike in the panel, 0 is no reset here: deleting the last digit takes the normal path and
    // blanks ast_id[0].
    if (n < 0 || n > kMaxDigits) {
        for (int id : ast_id) anime->setImageReplace(id, kEmpty);
        underbar.setImageReplace(kUnderbarImage, kUnderbarImage);
        digits = 0;
        underbar.setPosition(0, 0);
        return;
    }
    if (n > digits) {
        // Twelve digits leave no next position, so the underbar disappears until the first
        // deletion.
        if (n == kMaxDigits) underbar.setImageReplace(kUnderbarImage, kEmpty);
        anime->setImageReplace(ast_id[digits], ast_id[digits]);
        anime->setAnime(kWindowFile, 4, 90, 20, 1);
    } else {
        if (digits == kMaxDigits) underbar.setImageReplace(kUnderbarImage, kUnderbarImage);
        if (digits > 0) anime->setImageReplace(ast_id[digits - 1], kEmpty);
    }
    changePending = true;
    digits = n;
    if (n < kMaxDigits) underbar.setPosition(kDigitPitch * n, 0);
}

void clPinWindow::Decide() {
    anime->setAnime(kWindowFile, 4, 110, 60, 1);
    // A flag left set would let Update replace the exit clip with the idle loop.
    changePending = false;
}

void clPinWindow::SetLayer(clSpriteManager::em2DLayerId layer) {
    anime->setLayer(layer);
    underbar.setLayer(layer);
}

void clPinWindow::Update() {
    if (changePending && anime->isBound()) {
        anime->setAnime(kWindowFile, 6, 30, 60, 1);
        changePending = false;
    }
    anime->update();
    underbar.update();
}

void clPinWindow::Draw() {
    anime->draw(false);
    underbar.draw(false);
}

// ---- hint ----

clPinMessage::clPinMessage() {
    anime->setAnime(kHintFile, 2, 0, 0, 1);
    anime->loadSprite();
}

clPinMessage::~clPinMessage() { anime->freeSprite(); }

void clPinMessage::Change(int n) {
    if (n <= 0 || n > kMaxDigits) {
        loopPending = false;
        // A count of 0 comes from deleting a single digit, when the hint is already on its held
        // frame, so only the clear and a refused digit reset the clip.
        if (n == -1 || n > kMaxDigits) anime->setAnime(kHintFile, 2, 0, 0, 1);
        digits = 0;
        return;
    }
    if (n > digits) {
        // The hint starts on the fourth digit. From the fifth on its clip is left running and only
        // the position moves.
        if (n == 4) {
            anime->setAnime(kHintFile, 6, 0, 20, 1);
            loopPending = true;
        } else if (n < 4) {
            anime->setAnime(kHintFile, 2, 0, 0, 1);
        }
    }
    if (n < digits && n == 3) anime->setAnime(kHintFile, 2, 0, 0, 1);
    digits = n;
    // Four digits are the origin: 60 * 4 - 240 = 0, and 60 * 12 - 240 = 480. Below four a pending
    // loop is dropped, or Update would bring the hint back.
    if (n >= 4)
        anime->setPosition(kDigitPitch * n - 240.0f, 0);
    else
        loopPending = false;
}

void clPinMessage::Decide() {
    anime->setAnime(kHintFile, 2, 0, 0, 1);
    loopPending = false;
}

void clPinMessage::Update() {
    if (loopPending && anime->isBound()) {
        anime->setAnime(kHintFile, 6, 20, 60, 1);
        loopPending = false;
    }
    anime->update();
}

// ---- manager ----

cl2DAnimeBase* clPin2DManager::Create(int kind) {
    switch (kind) {
        case PART_PANEL:
            return new clPinPanel;
        case PART_WINDOW:
            return new clPinWindow;
        case PART_MESSAGE:
            return new clPinMessage;
        default:
            return nullptr;
    }
}

clPin2DManager::clPin2DManager() {
    for (int i = 0; i < PART_NUM; ++i) pinParts[i].reset(Create(i));
}

clPin2DManager::~clPin2DManager() {
    // Frees the parts in index order; the array by itself would destroy them in reverse.
    for (auto& part : pinParts) part.reset();
}

void clPin2DManager::AppearFirst() {
    for (auto& part : pinParts)
        if (part) part->AppearFirst();
}

void clPin2DManager::Change(int n) {
    for (auto& part : pinParts)
        if (part) part->Change(n);
}

void clPin2DManager::Decide() {
    for (auto& part : pinParts)
        if (part) part->Decide();
}

void clPin2DManager::Update() {
    for (auto& part : pinParts)
        if (part) part->Update();
}

void clPin2DManager::Draw() {
    for (auto& part : pinParts)
        if (part) part->Draw();
}

void clPin2DManager::SetLayer(clSpriteManager::em2DLayerId layer) {
    for (auto& part : pinParts)
        if (part) part->anime->setLayer(layer);
    // The loop above reaches only each part's main animation. The window's underbar is a second
    // one, so it needs the window's own SetLayer; the cast gives null for an empty slot.
    if (auto* window = dynamic_cast<clPinWindow*>(pinParts[PART_WINDOW].get())) window->SetLayer(layer);
}
