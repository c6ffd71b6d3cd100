// Two small waits that no flow starts: the load wait fades in from black
// behind a black animation and ends; the error mode keeps the system error
// panel over a frozen picture until the test mode is entered.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSpriteAnime;

class clSeqLoadWaitThread : public clFiber {
public:
    clSeqLoadWaitThread();
    ~clSeqLoadWaitThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;

private:
    std::unique_ptr<clSpriteAnime> m_anime;
};

class clSeqErrorModeThread : public clFiber {
public:
    clSeqErrorModeThread();
    ~clSeqErrorModeThread() override;
    void Run(void*);
    void Draw() override;

    int GetDrawCount() const { return m_pimpl[1]; }

private:
    std::unique_ptr<int[]> m_pimpl;  // [0] unused, [1] drawn frames
};

int SeqLoadWait();
int SeqErrorModeThread();
