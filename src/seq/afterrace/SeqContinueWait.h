// The continue wait: a cabinet back from a battle waits while others of its
// group are still in their after-race screens, so the group can meet again.
// It ends when none of the group is busy, after 600 frames in which the group
// is not partly back, or after five minutes of game time in all.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSpriteAnime;

class clSeqContinueWaitThread : public clFiber {
public:
    static constexpr int kAnime = 138;
    static constexpr int kIdleFrames = 600;
    // A peer's after-race screens end well within this (about 2.5 minutes
    // with a PIN registration and a 30-second continue); a stuck peer must
    // not hold a paid credit for ever.
    static constexpr float kLimitSeconds = 300.0f;

    struct stGroup {
        int members = 0, back = 0, busy = 0;
    };
    // The count over the link's four cabinet slots for the group mask.
    static stGroup CountGroup(int mask);

    clSeqContinueWaitThread();
    ~clSeqContinueWaitThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

private:
    std::unique_ptr<clSpriteAnime> m_anime;
};

int SeqContinueWait();
