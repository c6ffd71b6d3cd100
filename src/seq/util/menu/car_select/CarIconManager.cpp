/*
 * Runs the car strip as one strip animation with eight icon animations set into its dot pictures.
 * The manager loads the pictures and ties the icons to the strip; its Change moves the strip,
 * shrinks the icon being left, grows the new one and swaps their layers. Icons play one-shot clips
 * that Update follows with loops, so it must run every frame. Slot 0 starts selected, and the
 * appear calls act on icon 0 only, so they belong before the first Change.
 */
#include "seq/util/menu/car_select/CarIconManager.h"

#include "common/ImageResourceManager.h"
#include "seq/util/menu/car_select/CarSelectTables.h"

using namespace nsCarSelect;

namespace {

// First frame of the strip's move onto slots 1-7.
const int change_frame[7] = {51, 71, 91, 111, 131, 151, 171};

constexpr float kSelectedZ = 0.01f, kOtherZ = 0.1f;  // the smaller Z draws in front
const auto kSelectedLayer = nsSpriteLayer::LAYER_FG;
const auto kOtherLayer = nsSpriteLayer::LAYER_BG;

// Without an image manager the load is skipped and construction goes on.
void Take(int image) {
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->load(image, false);
}

bool ValidSlot(int s) { return s >= 0 && s < clCarIconManager::SLOT_COUNT; }

}  // namespace

// Sets the clip but loads no sprites: the manager calls loadSprite after it has put in the car's
// pictures.
clCarIcon::clCarIcon(int slot) : isSelected(slot == 0 ? 1 : 0) {
    anime->setAnime(kIconFile, 4, 0, 30, 1);
}

clCarIcon::~clCarIcon() { anime->freeSprite(); }

void clCarIcon::AppearFirst() { anime->setAnime(kIconFile, 4, 60, 15, 1); }

// Growing plays frames 60-74 and shrinking 195-209. Any other value starts no clip but is still
// stored, and counts as selected when nonzero.
void clCarIcon::Change(int s) {
    changePending = true;
    if (s == 1)
        anime->setAnime(kIconFile, 4, 60, 15, 1);
    else if (s == 0)
        anime->setAnime(kIconFile, 4, 195, 15, 1);
    isSelected = s;
}

// The selected icon plays frames 235-274, the others 215-224. Passing false also cancels a loop
// still pending from Change.
void clCarIcon::Decide(bool again) {
    changePending = again;
    if (isSelected)
        anime->setAnime(kIconFile, 4, 235, 40, 1);
    else
        anime->setAnime(kIconFile, 4, 215, 10, 1);
}

void clCarIcon::Update() {
    // Waits for the one-shot clip to end, then loops frames 75-194 for the selected icon or 0-59
    // for the others.
    if (changePending && anime->isBound()) {
        if (isSelected)
            anime->setAnime(kIconFile, 6, 75, 120, 1);
        else
            anime->setAnime(kIconFile, 6, 0, 60, 1);
        changePending = false;
    }
    anime->update();
}

void clCarIcon::Draw() { anime->draw(false); }

clCarIconDot::clCarIconDot() {
    // The base starts index at 1; without this line the first Change would count as a move from
    // slot 1.
    index = 0;
    anime->setAnime(kStripFile, 4, 41, 10, 1);
    anime->loadSprite();
}

clCarIconDot::~clCarIconDot() { anime->freeSprite(); }

void clCarIconDot::Change(int n) {
    if (!ValidSlot(n)) return;
    const int m = index;
    // A step from 2 to 3 plays change_frame[2], frames 91-105. Slot 7 starts at 182 in place of
    // the table's 171. A return to slot 0 replays the opening frames 41-50 from whichever slot was
    // left. Stepping back from 3 to 2 plays frames 90-99 in reverse.
    if (m < n)
        anime->setAnime(kStripFile, 4, n == 7 ? 182 : change_frame[n - 1], 15, 1);
    else if (n == 0)
        anime->setAnime(kStripFile, 4, 41, 10, 1);
    else
        // Back from slot m plays the tail of m's forward move in reverse.
        anime->setAnime(kStripFile, 132, change_frame[m - 1] - 1, 10, 1);
    index = n;
}

void clCarIconDot::Update() { anime->update(); }

void clCarIconDot::Draw() { anime->draw(false); }

clCarIconManager::clCarIconManager() : dots(new clCarIconDot) {
    Take(kSmallSpot);
    Take(kLargeSpot);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        Take(icon_l_after[slot]);
        Take(icon_s_after[slot]);
        icons[slot].reset(new clCarIcon(slot));
        clSpriteAnime& a = *icons[slot]->anime;
        // The strip's dot of this slot places the icon every frame.
        dots->anime->setImageReplace(img_dot_id[slot], &a);
        a.setImageReplace(kSmallSpot, icon_s_after[slot]);
        a.setImageReplace(kLargeSpot, icon_l_after[slot]);
        // Comes after the replacements, so the sprites are loaded with this car's pictures already
        // set.
        a.loadSprite();
    }
    // The other icons keep their animation's own layers until they have been selected and left
    // once.
    icons[selected]->anime->setLayer(kSelectedLayer);
}

// The explicit references on the icons and placeholders stay taken.
clCarIconManager::~clCarIconManager() {
    for (auto& icon : icons) icon.reset();
    dots.reset();
}

// Swaps both the small and the large picture, so the tuned car shows at either size. Nothing here
// puts the untuned pictures back.
void clCarIconManager::ReplaceTuneIcon(int slot) {
    if (!ValidSlot(slot)) return;
    icons[slot]->anime->setImageReplace(kSmallSpot, icon_tune_s_car[slot]);
    icons[slot]->anime->setImageReplace(kLargeSpot, icon_tune_l_car[slot]);
}

void clCarIconManager::Change(int slot) {
    if (!ValidSlot(slot)) return;
    dots->Change(slot);
    // The old icon is shrunk and sent back first; if slot is already selected, the lines after it
    // bring the same icon to the front again.
    icons[selected]->Change(0);
    icons[selected]->anime->setLayer(kOtherLayer);
    icons[slot]->Change(1);
    icons[slot]->anime->setLayer(kSelectedLayer);
    selected = slot;
}

void clCarIconManager::AppearFirst() { icons[0]->AppearFirst(); }

void clCarIconManager::SetFirstLoop() { icons[0]->anime->setAnime(kIconFile, 6, 75, 120, 1); }

bool clCarIconManager::CheckAppearFirstEnd() const { return icons[0]->anime->isBound(); }

// Reports the strip's clip only, both for the opening and for each later move.
bool clCarIconManager::CheckAnimeEnd() const { return dots->anime->isBound(); }

void clCarIconManager::Decide(bool again) {
    for (auto& icon : icons) icon->Decide(again);
}

void clCarIconManager::Update() {
    dots->Update();
    for (auto& icon : icons) icon->Update();
}

void clCarIconManager::Draw() {
    dots->Draw();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        // Z is set again on every draw from selected, so the chosen icon gets 0.01 and lies in
        // front although the icons are drawn in slot order.
        icons[slot]->anime->setZ(slot == selected ? kSelectedZ : kOtherZ);
        icons[slot]->Draw();
    }
}
