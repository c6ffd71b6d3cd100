// clPixcamShotBG: the photo shot's background with a one-digit count-down,
// drawn through its own sprite manager, and a timer that tells its owner
// when a second has passed.
//
// The owner calls SetCountStart, then every frame Update and Draw and, in
// its sprite pass, DrawSpriteManager; whenever CheckCountTime is true,
// DownOneCount. The count-down is over when GetCount reaches 0.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "common/SpriteManager.h"

class clPixcamShotBG {
public:
    clPixcamShotBG();
    ~clPixcamShotBG();
    clPixcamShotBG(const clPixcamShotBG&) = delete;
    clPixcamShotBG& operator=(const clPixcamShotBG&) = delete;

    void SetCountStart() { counting = true; }
    void Update();
    bool CheckCountTime() const { return static_cast<int>(countTime) != 0; }
    void DownOneCount();  // at 0 the count stays 0
    int GetCount() const { return count; }
    bool CheckAnimeEnd() const { return anime->isBound(); }
    void SetAnime(ANM mode, int first, int frames);
    void Draw();
    void DrawSpriteManager();

    // Declared before `anime` so that the animation is destroyed first.
    std::unique_ptr<clSpriteManager> spriteManager;
    std::unique_ptr<clSpriteAnime> anime;
    float countTime = 0.0f;  // seconds
    int count = 0;
    bool counting = false;

private:
    void ShowDigit();
};
