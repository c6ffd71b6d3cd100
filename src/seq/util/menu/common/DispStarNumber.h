// clDispStarNumber: a star icon followed by a star count in digits, drawn at
// once through its own small sprite manager. The icon grows with the count
// (below 100, below 1000, 1000 and more).
#pragma once

#include "common/SpriteAnimeDummyBox.h"
#include "common/SpriteManager.h"
#include "common/Vector.h"

class clDispStarNumber {
public:
    explicit clDispStarNumber(int star);  // the count is limited to 0-9999 here only
    ~clDispStarNumber();
    clDispStarNumber(const clDispStarNumber&) = delete;
    clDispStarNumber& operator=(const clDispStarNumber&) = delete;

    void SetStar(int star) { this->star = star; }  // not limited: shows the last four digits
    void SetBasePosition(const clVector2f& p) { basePosition = p; }
    void SetLayer(clSpriteManager::em2DLayerId l) { layer = l; }
    // Takes position, scale and colour from where an animation placed the box.
    void Setup(const clSpriteAnimeDummyBox& box);
    void Update() {}
    void Draw();

    clSpriteManager spriteManager;
    int star;
    clVector2f basePosition;
    clSpriteManager::em2DLayerId layer = nsSpriteLayer::LAYER_BG;
    float position[2] = {0, 0};
    float scale[2] = {1, 1};
    int colour[8] = {256, 256, 256, 256, 0, 0, 0, 0};
};
