// The dress-up screen after every race: the part this play unlocked, on a
// carousel of three versions of the car (current parts, new part, stock part
// of that kind). The player turns it and confirms, or a 7-second countdown
// confirms the centre car; its parts become the entry's parts, and the
// chosen car drives off before the screen fades to black.
#pragma once

#include <memory>

#include "system/Fiber.h"

namespace nsDressUpParts {
class cl2DMenuForCarDisp;
}

class clSeqDressUpPartsThread : public clFiber {
public:
    static constexpr float kSeconds = 7.0f;
    static constexpr float kLockFrames = 20.0f;
    static constexpr int kJoinState = 24;

    clSeqDressUpPartsThread();
    ~clSeqDressUpPartsThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    // What the screen offers and shows, for tests.
    int PartsType() const;
    float TimeLeft() const;
    int Centre() const { return m_centre; }
    bool Decided() const { return m_decided; }
    const nsDressUpParts::cl2DMenuForCarDisp& CarDisp() const;

    struct stPimpl;

private:
    void FrameStep();
    void CountdownStep();
    void FrameSteps(float frames);
    void Setup();
    void FadeIn();
    void Intro();
    void Choose();
    void Decide();
    void Launch();

    std::unique_ptr<stPimpl> m_pimpl;
    int m_centre = 1;
    bool m_decided = false;
};

// Created for the caller to suspend; null without a free fiber slot.
clFiber* CreateDressUpParts();
int SeqDressUpParts();
