/*
 * Turns the number of missing credits into digit pictures that are swapped into a looping 2D
 * animation. The constructor loads both digit sets and the destructor frees them; in between,
 * Update refreshes the digits until Decide freezes them at 0.
 */
#include "seq/afterrace/ContinueCount.h"

#include "common/ImageResourceManager.h"
#include "seq/afterrace/SeqContinue.h"

namespace {

const int img_coin_id[10] = {1408, 1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416, 1417};
const int img_coin_add_id[10] = {2143, 2144, 2145, 2146, 2147, 2148, 2149, 2150, 2151, 2152};
const int* const img_id_table[2] = {img_coin_id, img_coin_add_id};
constexpr int kEmpty = 1;
constexpr int kModeLoop = 6;

void References(bool take) {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return;
    for (const int* list : img_id_table)
        for (int i = 0; i < 10; ++i) {
            if (take) {
                images->load(list[i], false);
            } else {
                images->free(list[i], true);
            }
        }
}

}  // namespace

clContinueCount::clContinueCount() {
    References(true);
    anime->setLayer(nsSpriteLayer::LAYER_SCREEN);
    anime->setAnime(kAnime, kModeLoop, 0, 0, 1);
    anime->loadSprite();
}

clContinueCount::~clContinueCount() {
    anime->freeSprite();
    References(false);
}

void clContinueCount::ShowNeeded(int needed) {
    if (needed < 0) needed = 0;
    // The last two places are split, so 37 gives ones picture 1415 and tens picture 1411.
    const int ones = needed % 10, tens = (needed % 100) / 10;
    m_ones = img_coin_id[ones];
    m_tens = needed < 10 ? kEmpty : img_coin_id[tens];
    // Pictures 0 and 1 of a set mark the ones and tens places in the animation: the first argument
    // names the place, the second the digit shown there.
    anime->setImageReplace(img_coin_id[0], m_ones);
    anime->setImageReplace(img_coin_add_id[0], img_coin_add_id[ones]);
    anime->setImageReplace(img_coin_id[1], m_tens);
    anime->setImageReplace(img_coin_add_id[1], needed < 10 ? kEmpty : img_coin_add_id[tens]);
}

void clContinueCount::Decide() {
    decided = true;
    m_ones = img_coin_id[0];
    m_tens = kEmpty;
    anime->setImageReplace(img_coin_id[0], img_coin_id[0]);
    anime->setImageReplace(img_coin_add_id[0], img_coin_add_id[0]);
    anime->setImageReplace(img_coin_id[1], kEmpty);
    anime->setImageReplace(img_coin_add_id[1], kEmpty);
}

void clContinueCount::Update() {
    // Once a continue is possible the last digits stay, because for a positive cost Needed() is
    // above 0 even with enough credits.
    if (!decided && !clSeqContinueThread::Possible()) ShowNeeded(clSeqContinueThread::Needed());
    anime->update();
}

void clContinueCount::Draw() { anime->draw(false); }
