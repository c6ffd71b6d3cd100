/*
 * Plays frame ranges of one logo clip and fills its two placeholders from list_logo_id. Change
 * must read the old index for the leaving logo before it stores the new one.
 */
#include "seq/util/menu/car_select/CarLogo.h"

#include "common/ImageResourceManager.h"
#include "seq/util/menu/car_select/CarSelectTables.h"

using namespace nsCarSelect;

clCarLogo::clCarLogo() {
    index = 0;
    anime->setAnime(kLogoFile, 4, 0, 31, 1);
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int logo : list_logo_id) images->load(logo, false);
    anime->loadSprite();
    anime->setImageReplace(kLeavingLogo, list_logo_id[0]);
}

clCarLogo::~clCarLogo() { anime->freeSprite(); }

void clCarLogo::Change(int n) {
    if (n < 0 || n >= 8) return;
    // Going from slot 2 to slot 5 gives 1050 as the leaving picture and 843 as the arriving one;
    // an index outside 0-7 falls back to slot 0.
    anime->setImageReplace(kLeavingLogo, list_logo_id[index < 0 || index >= 8 ? 0 : index]);
    index = n;
    anime->setAnime(kLogoFile, 4, 90, 11, 1);
    anime->setImageReplace(kArrivingLogo, list_logo_id[n]);
}

void clCarLogo::Decide() {
    anime->setAnime(kLogoFile, 4, 200, 20, 1);
    anime->setImageReplace(kLeavingLogo, list_logo_id[index < 0 || index >= 8 ? 0 : index]);
}

void clCarLogo::Update() { anime->update(); }

void clCarLogo::Draw() { anime->draw(false); }
