// clSpriteMaskAnimeSimple: a picture and its mask, each moved by a looping
// animation of its own, drawn as one masked quad.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"
#include "common/SpriteMask.h"

class clSpriteMaskAnimeSimple {
public:
    clSpriteMaskAnimeSimple();
    void init(int imageAnimeIndex, int maskAnimeIndex, int image, int maskImage);
    void update();  // steps both animations and refreshes the boxes
    bool entry(clSpriteManager* manager);

    bool enabled = false;
    clSpriteAnime imageAnime{nullptr};
    clSpriteAnime maskAnime{nullptr};
    clSpriteAnimeDummyBox imageBox;
    clSpriteAnimeDummyBox maskBox;
    std::unique_ptr<clSpriteMask> mask;
};
