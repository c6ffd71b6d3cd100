// The attract demo's nitro widget: a looping clip drawn through its own
// sprite manager together with the nitro bottle. The demo's draw hook draws
// the manager before Draw builds the next list, so the widget shows one frame
// behind its animation.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clAttractBg : public cl2DAnimeBase {
public:
    static constexpr int kFile = 1;

    clAttractBg();
    ~clAttractBg() override;
    void Update() override;
    void Draw() override;
};
