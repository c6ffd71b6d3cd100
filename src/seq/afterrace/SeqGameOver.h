// The game over closing a finished play: the game-over picture for a second,
// then the closing picture for a second. On the way the own entry's PIN and
// dummy id are reset and the linked cabinets are told (join state 30).
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSpriteAnime;
class clSpriteEntry;

class clSeqGameOverThead : public clFiber {
public:
    static constexpr int kAnime = 87;
    static constexpr int kClosingImage = 170;
    static constexpr int kJoinState = 30;

    clSeqGameOverThead();
    ~clSeqGameOverThead() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    bool ClosingShown() const { return m_closing; }

private:
    void FadeWait(float from, float to);
    void Hold();

    std::unique_ptr<clSpriteAnime> m_anime;
    std::unique_ptr<clSpriteEntry> m_picture;
    bool m_closing = false;
    bool m_saved3D = false;
};

int SeqGameOver();
