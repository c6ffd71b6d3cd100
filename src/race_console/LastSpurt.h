// The last-spurt banners near the goal: keep the lead for a leading player,
// push ahead for a player behind. The console chooses one per race and
// drives its animation directly.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clLastSpurtKeep : public cl2DAnimeBase {
public:
    clLastSpurtKeep();
    ~clLastSpurtKeep() override;
    void Update() override { anime->update(); }
    void Draw() override { anime->draw(false); }
};

class clLastSpurtPush : public cl2DAnimeBase {
public:
    clLastSpurtPush();
    ~clLastSpurtPush() override;
    void Update() override { anime->update(); }
    void Draw() override { anime->draw(false); }
};
