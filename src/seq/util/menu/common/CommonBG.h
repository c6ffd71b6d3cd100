// clCommonBG: the moving background behind the menu screens around a race.
// Its colour follows the player's stars: below the first threshold the plain
// background, then one of seven colour sets, and from the last threshold on
// the top background, which stays for the widget's life. It draws through
// its own sprite manager; the owner draws that manager (all layers) in its
// own draw, next to the call of Draw.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clCommonBG : public cl2DAnimeBase {
public:
    clCommonBG(bool useStars, bool isAttractVariant);
    ~clCommonBG() override;

    void Init() override;  // evaluates the current star count again
    void Update() override;
    void Draw() override;

    int level = 0;
    bool isAttractVariant;
    int shown = 0;  // 0 plain, 1 colour, 2 top
    clSpriteAnime colourAnime;
    clSpriteAnime topAnime;

private:
    void Evaluate();
    clSpriteAnime& Shown();
};
