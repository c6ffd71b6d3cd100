// The advisory note: plays its full-screen picture to the end, holds the
// last frame three seconds with the game-menu lamp pattern, and ends. No flow
// starts it.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqAdvisoryNoteThead : public clFiber {
public:
    static constexpr int kHoldFrames = 180;

    clSeqAdvisoryNoteThead();
    ~clSeqAdvisoryNoteThead() override;
    void Run(void*);
    void Yield();
    void Draw() override;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};

int SeqAdvisoryNote();
