// clSpriteMask: one picture drawn through a mask picture, each placed by what
// an animation reported to a receiver box; the pair becomes one quad with the
// mask on the second texture unit.
#pragma once

class clSpriteAnimeDummyBox;
class clSpriteManager;

class clSpriteMask {
public:
    clSpriteMask() = default;
    void init(int image, int maskImage, const clSpriteAnimeDummyBox* imageBox,
              const clSpriteAnimeDummyBox* maskBox);
    bool entry(clSpriteManager* manager);  // null: the default manager; false when disabled

    bool enabled = false;
    int image = 0;
    int maskImage = 0;
    const clSpriteAnimeDummyBox* imageBox = nullptr;
    const clSpriteAnimeDummyBox* maskBox = nullptr;
};
