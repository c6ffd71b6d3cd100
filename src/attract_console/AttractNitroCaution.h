// clAttractNitroCaution: the panel the attract demo shows while its replayed
// car burns nitro (clip 3), running and drawn from Start to Stop.
#pragma once

#include "common/SpriteAnime.h"

class clAttractNitroCaution {
public:
    static constexpr int kFrames = 121;

    clAttractNitroCaution();
    ~clAttractNitroCaution();
    clAttractNitroCaution(const clAttractNitroCaution&) = delete;
    clAttractNitroCaution& operator=(const clAttractNitroCaution&) = delete;

    // Shows the panel and plays it once from its first frame.
    void Start();
    void Stop() { visible = false; }  // the clip stays where it is
    void Update();
    void Draw();

    clSpriteAnime anime;
    bool visible = false;
};
