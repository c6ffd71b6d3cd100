// The battle wait screen of the test run: the cabinets of the battle agree
// on the course by vote, wait for each other at join state 19, hold, and
// on destruction the partners' players are copied from the link into the
// game's entries. No text, no input.
#pragma once

#include <cstdint>

#include "system/Fiber.h"

class clSpriteAnime;

class clSeqWaitBattleThread : public clFiber {
public:
    static constexpr int kAnime = 143;
    static constexpr int kJoinState = 19;
    static constexpr int kSettleFrames = 16;
    static constexpr float kHold = 2.8f;
    static constexpr float kHoldStep = 0.016f;

    clSeqWaitBattleThread();
    ~clSeqWaitBattleThread() override;
    void Run(void*);
    void Draw() override;
    // One frame: the animation steps, then the fiber yields.
    void Yield();

    uint8_t GetMembers() const { return m_members; }
    // Whether every member announces the game's scene (the barrier's test).
    bool MembersArrived() const;

private:
    // Frames until the current part of the animation has played (a file
    // that cannot play ends its part at once).
    void PlayPart();

    uint8_t m_members = 0;
    clSpriteAnime* m_anime = nullptr;
};

int SeqWaitBattle();
