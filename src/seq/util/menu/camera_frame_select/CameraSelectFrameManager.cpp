/*
 * Drives the photo frame strip as one cursor animation with ten icon animations set into its dot
 * pictures, so the strip's motion carries the icons. The manager's Change starts the strip's move,
 * closes the icon being left and opens the new one. Each icon plays a one-shot clip, and its
 * Update switches to a loop once isBound reports the end. Update therefore has to run every frame.
 */
#include "seq/util/menu/camera_frame_select/CameraSelectFrameManager.h"

#include <algorithm>

#include "common/ImageResourceManager.h"
#include "game/Game.h"

namespace {

constexpr int kStripFile = 109, kIconFile = 110;
constexpr int kFrameSpot = 1268;  // the icon clip's frame picture

// The single strip frame that shows the cursor resting on each slot.
const int DEFAILT_FRAME_CURSOR[10] = {1, 26, 46, 66, 86, 106, 126, 146, 166, 186};
// First frame of the strip's move onto slots 1-9.
const int change_frame[9] = {11, 31, 51, 71, 91, 111, 131, 151, 171};
const int img_dot_id[10] = {80, 81, 82, 83, 84, 85, 86, 87, 88, 89};

bool ValidSlot(int s) { return s >= 0 && s < clCameraSelectFrameManager::SLOT_COUNT; }

}  // namespace

clCameraSelectFrameIcon::clCameraSelectFrameIcon(int frameNumber, int selectedNumber)
    : isSelected(frameNumber == selectedNumber ? 1 : 0) {
    anime->setAnime(kIconFile, 4, 15, 15, 1);
    anime->loadSprite();
    clGame* game = clGame::getInstance();
    // Without a game object the icon falls back to picture 1.
    const int picture = game ? game->GetCamFrameImageId(-1, frameNumber, 0) : 1;
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->load(picture, false);
    anime->setImageReplace(kFrameSpot, picture);
}

clCameraSelectFrameIcon::~clCameraSelectFrameIcon() { anime->freeSprite(); }

void clCameraSelectFrameIcon::AppearFirst() { anime->setAnime(kIconFile, 4, 0, 15, 1); }

// The one-shot clip starts here and changePending asks Update for the loop that follows. Opening
// plays frames 30-44; closing plays the same frames backwards through mode 132.
void clCameraSelectFrameIcon::Change(int s) {
    changePending = true;
    if (s == 1)
        anime->setAnime(kIconFile, 4, 30, 15, 1);
    else if (s == 0)
        anime->setAnime(kIconFile, 132, 30, 15, 1);
    isSelected = s;
}

// The selected icon plays frames 105-123, the others 125-139. With again false no loop follows the
// clip, and a loop still pending from Change is cancelled.
void clCameraSelectFrameIcon::Decide(bool again) {
    changePending = again;
    if (isSelected)
        anime->setAnime(kIconFile, 4, 105, 19, 1);
    else
        anime->setAnime(kIconFile, 4, 125, 15, 1);
}

void clCameraSelectFrameIcon::Update() {
    // An open icon goes on to loop frames 45-104, a closed one 16-29. Clearing the flag keeps the
    // loop from being restarted every frame.
    if (changePending && anime->isBound()) {
        if (isSelected)
            anime->setAnime(kIconFile, 6, 45, 60, 1);
        else
            anime->setAnime(kIconFile, 6, 16, 14, 1);
        changePending = false;
    }
    anime->update();
}

void clCameraSelectFrameIcon::Draw() { anime->draw(false); }

clCameraSelectFrameDot::clCameraSelectFrameDot(int slot) {
    // Clamping keeps index valid for the tables: 12 rests on slot 9 and -3 on slot 0.
    slot = std::min(std::max(slot, 0), 9);
    index = slot;
    anime->setAnime(kStripFile, 4, DEFAILT_FRAME_CURSOR[slot], 1, 1);
    anime->loadSprite();
}

clCameraSelectFrameDot::~clCameraSelectFrameDot() { anime->freeSprite(); }

// Moves are laid out for single steps: a forward move is chosen by its target, a backward one by
// the slot being left. From 2 to 3 plays frames 51-65, just short of slot 3's rest frame 66. From
// 3 to 2 starts at 51 - 5 = 46 and plays 46-60 in reverse, landing on slot 2's rest frame 46.
void clCameraSelectFrameDot::Change(int n) {
    if (!ValidSlot(n)) return;
    const int m = index;
    if (m < n)
        anime->setAnime(kStripFile, 4, change_frame[n - 1], 15, 1);
    else if (m > 0)
        anime->setAnime(kStripFile, 132, change_frame[m - 1] - 5, 15, 1);
    else
        // Slot 0 onto itself has no move of its own: it rests on slot 0.
        anime->setAnime(kStripFile, 4, DEFAILT_FRAME_CURSOR[0], 1, 1);
    // The wraps replace the clip picked above, so these tests must come after it. From 9 to 0 the
    // strip runs on from slot 9's rest frame, 186-203; from 0 to 9 it plays 186-200 backwards.
    if (m == 9 && n == 0) anime->setAnime(kStripFile, 4, 186, 18, 1);
    if (m == 0 && n == 9) anime->setAnime(kStripFile, 132, 186, 15, 1);
    index = n;
}

void clCameraSelectFrameDot::Update() { anime->update(); }

void clCameraSelectFrameDot::Draw() { anime->draw(false); }

clCameraSelectFrameManager::clCameraSelectFrameManager(int s)
    : dots(new clCameraSelectFrameDot(s)), selected(std::min(std::max(s, 0), 9)) {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        icons[slot].reset(new clCameraSelectFrameIcon(slot + 1, selected + 1));
        dots->anime->setImageReplace(img_dot_id[slot], icons[slot]->anime.get());
    }
}

clCameraSelectFrameManager::~clCameraSelectFrameManager() {
    for (auto& icon : icons) icon.reset();
    dots.reset();
}

void clCameraSelectFrameManager::Change(int slot) {
    if (!ValidSlot(slot)) return;
    dots->Change(slot);
    // Closing comes before opening so that choosing the current slot again ends with its icon
    // open.
    icons[selected]->Change(0);
    icons[slot]->Change(1);
    selected = slot;
}

void clCameraSelectFrameManager::AppearFirst() { icons[selected]->AppearFirst(); }

// Starts the same loop that Update gives an opened icon, without a pending change.
void clCameraSelectFrameManager::SetFirstLoop() { icons[selected]->anime->setAnime(kIconFile, 6, 45, 60, 1); }

bool clCameraSelectFrameManager::CheckAppearFirstEnd() const { return icons[selected]->anime->isBound(); }

// Watches the strip alone; icons may still be playing their own clips.
bool clCameraSelectFrameManager::CheckAnimeEnd() const { return dots->anime->isBound(); }

void clCameraSelectFrameManager::Decide(bool again) {
    for (auto& icon : icons) icon->Decide(again);
}

void clCameraSelectFrameManager::Update() {
    dots->Update();
    for (auto& icon : icons) icon->Update();
}

// The selected icon last, over the others.
void clCameraSelectFrameManager::Draw() {
    dots->Draw();
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        if (slot != selected) icons[slot]->Draw();
    icons[selected]->Draw();
}
