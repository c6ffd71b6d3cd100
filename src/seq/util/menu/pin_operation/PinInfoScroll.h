// clPinInfoScroll: the looping PIN information banner of the mode screen.
// For its first 170 frames (in 60ths of a second, at any frame rate) the
// widget draws the banner's eight pictures itself: enlarged and at the depth
// of layer 2 at first, then flying into their places from frame 130. After
// that it hands them back to the animation.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clPinInfoScroll : public cl2DAnimeBase {
public:
    enum { IMAGE_NUM = 8 };
    clPinInfoScroll();
    ~clPinInfoScroll() override;
    void AppearFirst() override;  // restarts the loop, not the intro or the fade
    void Update() override;
    void Draw() override;

    int alpha = 0;  // 256ths
    float elapsed = 0.0f;
    clSpriteAnimeDummyBox boxes[IMAGE_NUM];
};
