// clDispStarList: one star picture per star, in rows of 20 (at most three),
// entered into the default sprite manager.
#pragma once

#include "common/SpriteManager.h"
#include "common/Vector.h"

class clDispStarList {
public:
    enum enDatrums : int { DATRUMS_RIGHT = 0, DATRUMS_CENTER = 1, DATRUMS_LEFT = 2 };

    clDispStarList();
    ~clDispStarList();
    clDispStarList(const clDispStarList&) = delete;
    clDispStarList& operator=(const clDispStarList&) = delete;

    void SetPosition(const clVector2f& p) { position = p; }
    void SetDatrums(enDatrums d);  // values outside 0-2 are ignored
    void SetLayer(clSpriteManager::em2DLayerId l) { layer = l; }
    void Update() {}
    void Draw(int count);

    clVector2f position;
    int datrums = DATRUMS_CENTER;
    clSpriteManager::em2DLayerId layer = nsSpriteLayer::LAYER_BG;
};
