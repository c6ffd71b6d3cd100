// The rival-car wait screen of the test run: the own car on show while the
// cabinets that entered the battle gather on the link (join states 15 and
// 16); it writes the battle's member mask into the game and the link and
// ends at join state 17. No text of its own, no input.
#pragma once

#include <cstdint>
#include <memory>

#include "system/Fiber.h"

class clSeqWaitRivalCarThread : public clFiber {
public:
    static constexpr int kTitleAnime = 132;

    clSeqWaitRivalCarThread();
    ~clSeqWaitRivalCarThread() override;
    void Run(void*);
    void Draw() override;
    // The frame step, then the fiber yields.
    void Yield();

    // One gathering frame over the link's entrants: true when it is over
    // (every entrant ready, or fewer than two, which switches to single play).
    bool Gather();
    uint8_t GetMembers() const { return m_members; }
    int GetFirstEntrant() const { return m_first; }
    // Every member of the game's battle mask announces join state 16.
    static bool MembersAt16();

    struct stPimpl;

private:
    void FrameStep();
    void WaitFader();
    void PlayPart();

    std::unique_ptr<stPimpl> m_p;
    uint8_t m_members = 0;
    int m_first = 0;
};

int SeqWaitRivalCar();
