/*
 * Turns one shared title clip into the title for a given part by replacing its authored pictures
 * once, in the constructor, before the sprites are loaded. The sparkle is a separate clip that
 * gets no frames to play here.
 */
#include "seq/util/menu/dress_up/DressUpTitle.h"

#include "common/ImageResourceManager.h"

namespace {

const int kTitleFile = 79, kSparkleFile = 78;
// By part kind: wheel, vinyl, aero, bonnet, fin, wing.
const int title_img_id[GET_PARTS_TYPE_NUM] = {1681, 1680, 1639, 1788, 1431, 1640};
const int title_add_img_id[GET_PARTS_TYPE_NUM] = {2039, 2038, 1902, 2154, 1814, 1903};
const int parts_img_add_id[GET_PARTS_TYPE_NUM] = {1426, 1425, 1308, 1635, 1175, 1338};
// Pictures the title clip is authored with.
const int kTitleSpot = 1788, kTitleAddSpot = 2154, kPartSpot = 1326, kPartAddSpot = 1426;

void Take(int id) {
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->load(id, false);
}

}  // namespace

clDressUpTitle::clDressUpTitle(enGetPartsType kind, int row) {
    anime->setAnime(kTitleFile, 2, 0, 0, 1);
    // Row and kind are checked independently, so a bad row still gets the right title text and a
    // bad kind still gets the part's picture.
    if (row >= 0 && row < GET_PARTS_DATA_NUM) {
        Take(GetPartsData[row].imageId);
        anime->setImageReplace(kPartSpot, GetPartsData[row].imageId);
    }
    if (kind >= 0 && kind < GET_PARTS_TYPE_NUM) {
        Take(parts_img_add_id[kind]);
        Take(title_img_id[kind]);
        Take(title_add_img_id[kind]);
        // For a wheel, kind 0, picture 1788 is replaced by 1681 and 2154 by 2039; for a bonnet
        // both replacements equal the authored pictures.
        anime->setImageReplace(kTitleSpot, title_img_id[kind]);
        anime->setImageReplace(kTitleAddSpot, title_add_img_id[kind]);
        anime->setImageReplace(kPartAddSpot, parts_img_add_id[kind]);
    }
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clDressUpTitle::~clDressUpTitle() { anime->freeSprite(); }

void clDressUpTitle::AppearFirst() { anime->setAnime(kTitleFile, 4, 0, 160, 1); }

void clDressUpTitle::Decide() { anime->setAnime(kTitleFile, 4, 240, 60, 1); }

clKiraKira::clKiraKira() {
    anime->setAnime(kSparkleFile, 2, 0, 0, 1);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clKiraKira::~clKiraKira() { anime->freeSprite(); }
