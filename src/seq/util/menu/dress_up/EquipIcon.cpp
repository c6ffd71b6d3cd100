/*
 * Plays the label's clips from its carousel position, which picks the start frame in the tables.
 * AppearFirst and Change start a clip and raise a pending flag, and Update starts the loop when
 * that clip ends at position 1. Kind matters only in the constructor, where it selects the
 * pictures and the first position.
 */
#include "seq/util/menu/dress_up/EquipIcon.h"

#include <algorithm>

#include "common/ImageResourceManager.h"

namespace {

const int kFile = 77;
const int kEmpty = 1, kCarSpot = 80;
const int kNewBadge[2] = {755, 1180};
const int img_rep_eqp_base[3] = {1178, 1179, 1679};
const int img_rep_eqp[9] = {1786, 1787, 2153, 1178, 1179, 1679, 1428, 1429, 1813};
// By position 0, 1, 2.
const int rest_frame[3] = {400, 0, 370};
const int appear_frame[3] = {400, 30, 370};
// The file holds one segment per pair of neighbouring positions; a turn by
// +1 plays it backwards, a turn by -1 forwards, so only the new position and
// the direction choose the clip.
const int step_up_frame[3] = {250, 170, 330};
const int step_down_frame[3] = {170, 330, 250};
const int kBackwards = 132;

int Clamp(int v) { return std::min(std::max(v, 0), 2); }

}  // namespace

clEquipIcon::clEquipIcon(int kind) {
    index = Clamp(kind);
    if (kind != 1)
        for (int id : kNewBadge) anime->setImageReplace(id, kEmpty);
    anime->setAnime(kFile, 1, rest_frame[index], 1, 1);
    anime->setImageReplace(kCarSpot, &dummyBox);
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int i = 0; i < 3; ++i) images->load(img_rep_eqp[i], false);
    // Each kind owns three consecutive pictures: kind 0 takes entries 0 to 2, so 1178 shows 1786.
    for (int i = 0; i < 3; ++i) anime->setImageReplace(img_rep_eqp_base[i], img_rep_eqp[3 * index + i]);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clEquipIcon::~clEquipIcon() { anime->freeSprite(); }

void clEquipIcon::AppearFirst() {
    if (index == 1) loopPending = true;
    anime->setAnime(kFile, 4, appear_frame[index], 20, 1);
}

void clEquipIcon::Change(int step) {
    changePending = true;
    int p = index + step;
    // Wraps one step past either end: from 2 a step of +1 gives 3, then 0, and plays the segment
    // at 250 backwards; the opposite turn plays the same segment forwards.
    if (p < 0) p = 2;
    if (p > 2) p = 0;
    index = p;
    if (step > 0)
        anime->setAnime(kFile, kBackwards, step_up_frame[index], 20, 1);
    else if (step < 0)
        anime->setAnime(kFile, 4, step_down_frame[index], 20, 1);
}

void clEquipIcon::Decide() {
    // With both flags down, Update cannot replace the exit clip with the loop.
    loopPending = false;
    changePending = false;
    index = Clamp(index);
    // The side positions leave by playing their appear segment backwards.
    if (index == 1)
        anime->setAnime(kFile, 4, 110, 30, 1);
    else
        anime->setAnime(kFile, kBackwards, index == 0 ? 400 : 370, 20, 1);
}

void clEquipIcon::Update() {
    if ((loopPending || changePending) && anime->isBound()) {
        if (index == 1) anime->setAnime(kFile, 6, 50, 60, 1);
        loopPending = false;
        changePending = false;
    }
    anime->update();
}
