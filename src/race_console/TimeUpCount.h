// clTimeUpCount: the race time left in whole seconds and, when it runs out,
// the time-up animation.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clTimeUpCount {
public:
    clTimeUpCount();
    ~clTimeUpCount();
    clTimeUpCount(const clTimeUpCount&) = delete;
    clTimeUpCount& operator=(const clTimeUpCount&) = delete;

    // Sets only the places that change as the time counts down (t >= 0).
    void SetTime(int t);
    void TimeUp();
    void SetAnime(ANM mode, int start, int count);
    void Update();
    void Draw() { anime->draw(false); }

    std::unique_ptr<clSpriteAnime> anime;
    bool timeUp = false;
};
