/*
 * Lays out an icon and up to four digits as one row and draws it at once through a sprite manager
 * of its own. Every icon and digit picture is held from construction to destruction, because
 * SetStar can change which ones are needed at any time. Setup replaces the placement and colours;
 * Draw adds the base position to that placement.
 */
#include "seq/util/menu/common/DispStarNumber.h"

#include <algorithm>

#include "common/ImageResourceManager.h"
#include "common/SpriteEntry.h"

namespace {

const int StarNumberImages[10] = {343, 344, 345, 346, 347, 348, 349, 350, 351, 352};
const int kIconSmall = 615, kIconHundred = 1074, kIconThousand = 1205;
const float kIconWidth = 70.0f, kDigitWidth = 25.0f;

void Reference(int id, bool take) {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return;
    if (take)
        images->load(id, false);
    else
        images->free(id, true);
}

void EachImage(bool take) {
    Reference(kIconSmall, take);
    Reference(kIconHundred, take);
    Reference(kIconThousand, take);
    for (int id : StarNumberImages) Reference(id, take);
}

}  // namespace

clDispStarNumber::clDispStarNumber(int s) : spriteManager(5), star(std::min(std::max(s, 0), 9999)) {
    EachImage(true);
}

clDispStarNumber::~clDispStarNumber() { EachImage(false); }

void clDispStarNumber::Setup(const clSpriteAnimeDummyBox& box) {
    position[0] = box.position[0];
    position[1] = box.position[1];
    scale[0] = box.scale[0];
    scale[1] = box.scale[1];
    std::copy(box.colorTransform, box.colorTransform + 8, colour);
}

void clDispStarNumber::Draw() {
    if (star < 1) return;
    int digits = 1;
    while (digits < 4 && star >= (digits == 1 ? 10 : digits == 2 ? 100 : 1000)) ++digits;
    // The row is centred on the placement: 345 has three digits, so it is 145 wide and starts 72.5
    // to the left.
    const float width = kIconWidth + kDigitWidth * digits;
    const float x = position[0] + basePosition.x - width / 2;
    const float y = position[1] + basePosition.y;

    auto put = [&](int image, float px) {
        clSpriteEntry e(image);
        e.setCenter(nsSprite::CENTER_ML);
        e.setPosition(px, y);
        e.setScale(scale[0], scale[1]);
        for (int i = 0; i < 4; ++i) {
            // The box colours are integers with 256 as 1.0; the first four multiply and the last
            // four are added.
            e.modulateColor[i] = colour[i] / 256.0f;
            e.offsetColor[i] = colour[4 + i] / 256.0f;
        }
        e.layer = layer;
        spriteManager.entry(e);
    };

    spriteManager.begin();
    put(star < 100 ? kIconSmall : star < 1000 ? kIconHundred : kIconThousand, x);
    static const int kPlace[4] = {1000, 100, 10, 1};
    for (int k = 0; k < digits; ++k) {
        // Skips the unused high places: for 345 the divisors are 100, 10 and 1. Above 9999 the
        // modulo drops the higher digits, so 12345 shows 2345.
        const int digit = (star / kPlace[4 - digits + k]) % 10;
        put(StarNumberImages[digit], x + kIconWidth + kDigitWidth * k);
    }
    spriteManager.end();
    spriteManager.draw(0, 0, 0, 0);
}
