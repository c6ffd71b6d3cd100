// Stand-ins of the PIN entry and profile screens the select menu opens,
// until the player-entry screens exist. The PIN stand-in takes the handed
// first key and the ten-key digits typed in its 300 frames and keeps a PIN of
// 4 to 12 digits; the profile stand-in shows the star count for 120 frames.
#pragma once

#include "system/Fiber.h"

// Both built suspended; null without a free fiber slot.
clFiber* CreateSeqPinInputStandIn();
void SetPinCharStandIn(clFiber* pinInput, signed char key);
clFiber* CreateSeqProfileStandIn();

class clSeqPinInputStandIn : public clFiber {
public:
    static constexpr int kFrames = 300;
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "PIN ENTRY"; }
    signed char firstKey = -1;
    signed char digits[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int count = 0;
};

class clSeqProfileStandIn : public clFiber {
public:
    static constexpr int kFrames = 120;
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "PROFILE"; }
};
