// The profile check: after a registered PIN the select menu greets the
// player with the profile card (photo, stars, friends), the star total and
// the eight cars, the last-driven one in front. It ends after five seconds,
// or at once on a new press of VIEW CHANGE, NITRO or the accelerator, and
// then fades to black and tells the select menu to dress its car in the
// record's parts (clGame::m_profileShown).
//
// The select menu builds it suspended with CreateSeqProfile and resumes it
// while the screen is black; the record is applied by the first Draw.
// SeqCheckProfile runs it on its own: no record, no fade, no flag.
#pragma once

#include <memory>

#include "system/Fiber.h"

namespace nsProfile {
class cl2DMenuForCarDisp;
}

class clSeqCheckProfileThread : public clFiber {
public:
    static constexpr float kSeconds = 5.0f;
    static constexpr int kVoice = 164;

    clSeqCheckProfileThread();
    ~clSeqCheckProfileThread() override;
    void Run(void*);
    void Yield();
    void Init();
    void Draw() override;
    const char* SeqName() const override { return "clSeqCheckProfileThread"; }

    nsProfile::cl2DMenuForCarDisp& CarDisp();
    float TimeLeft() const;
    bool initialised = false;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

// Created suspended; null without a free fiber slot.
clFiber* CreateSeqProfile();
int SeqCheckProfile();

// The car order of the profile: the last-driven car first, then by play
// count (descending, ties by the lower id); cars never driven are left out.
// Ids 1..8 into `order`; returns how many.
int ProfileCarOrder(const unsigned counts[8], int lastCar, int order[8]);
