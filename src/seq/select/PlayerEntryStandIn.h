// Stand-in of the profile screen the select menu opens after a registered
// PIN, until the player-entry screens build it: it shows the star count for
// 120 frames.
#pragma once

#include "system/Fiber.h"

// Built suspended; null without a free fiber slot.
clFiber* CreateSeqProfileStandIn();

class clSeqProfileStandIn : public clFiber {
public:
    static constexpr int kFrames = 120;
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "PROFILE"; }
};
