/*
 * Turns a star count into sprite entries in the default manager, while the object's lifetime holds
 * the star picture loaded. Nothing is kept between draws, so the count is passed in on each call.
 */
#include "seq/util/menu/common/DispStarList.h"

#include <algorithm>

#include "common/ImageResourceManager.h"
#include "common/SpriteEntry.h"

namespace {
const int kStarImage = 515;
const int kPerRow = 20, kMaxStars = 60;
const float kStep = 20.0f, kRowGap = 50.0f;
}  // namespace

clDispStarList::clDispStarList() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        images->load(kStarImage, false);
}

clDispStarList::~clDispStarList() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        images->free(kStarImage, true);
}

void clDispStarList::SetDatrums(enDatrums d) {
    if (d >= DATRUMS_RIGHT && d <= DATRUMS_LEFT) datrums = d;
}

void clDispStarList::Draw(int count) {
    clSpriteManager* manager = clSpriteManager::getDefault();
    const int n = std::min(std::max(count, 0), kMaxStars);
    const int rows = n / kPerRow + (n % kPerRow ? 1 : 0);
    if (!manager || rows == 0) return;
    // Centres the rows about position.y: 45 stars make three rows, at y - 75, y - 25 and y + 25.
    const float top = position.y - 25.0f * rows;
    for (int r = 0; r < rows; ++r) {
        const int m = std::min(std::max(n - kPerRow * r, 0), kPerRow);
        // x is the rightmost star, and the loop walks left from it. Five stars start at +50 when
        // centred, +100 for DATRUMS_RIGHT and 0 otherwise, so a short last row is aligned on its
        // own.
        float x = datrums == DATRUMS_CENTER  ? position.x + 10.0f * m
                  : datrums == DATRUMS_RIGHT ? position.x + 20.0f * m
                                             : position.x;
        for (int i = 0; i < m; ++i, x -= kStep) {
            clSpriteEntry e(kStarImage);
            e.setCenter(nsSprite::CENTER_MC);
            e.setPosition(x, top + kRowGap * r);
            e.layer = layer;
            manager->entry(e);
        }
    }
}
