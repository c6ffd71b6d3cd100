// Stand-in of the ghost-merge fiber (replaced by the ghost-merge and link
// issue): the fields and operations the game flow uses. Run waits for the
// start flag and sets the done flag; no records are exchanged.
#pragma once

#include "system/Fiber.h"

class clSeqGhostMergeThread : public clFiber {
public:
    enum { MODE_BOOT = 1, MODE_ATTRACT = 2 };

    clSeqGhostMergeThread() = default;
    ~clSeqGhostMergeThread() override = default;

    void Run(void*);
    void Draw() override {}
    // Prepares a merge pass for the mode.
    void Init();
    // Announces merge join state 28, clears the game's merge-running flag and
    // sets the done flag.
    void End();

    int m_mode = 0;
    bool m_start = false;
    bool m_done = false;
    int m_state[8] = {};  // four link states, then four merge states
};
