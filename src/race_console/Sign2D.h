// clSign2D: the corner guide sign of the player's stretch of road, one of four
// kinds (red, yellow, blue, exclamation), with its warning beeps.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clSign2D {
public:
    clSign2D();
    ~clSign2D();
    clSign2D(const clSign2D&) = delete;
    clSign2D& operator=(const clSign2D&) = delete;

    void SetSign(int s);
    void Update();
    void Draw() { anime->draw(false); }

    int blueFrame = 0;
    int yellowFrame = 0;
    int redFrame = 0;
    int exclamationFrame = 0;
    int beepFrame = 0;  // -1 while hidden
    int sign = 0;
    std::unique_ptr<clSpriteAnime> anime;
};
