// clRaceReady: the start of a race. The city's intro plays first, with two
// effects at set frames; then ready/set/go, whose current frame the console
// reads to time the start voices and the music.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clRaceReady {
public:
    clRaceReady();
    ~clRaceReady();
    clRaceReady(const clRaceReady&) = delete;
    clRaceReady& operator=(const clRaceReady&) = delete;

    void SetAnime();  // the intro starts
    void Update();
    void Draw();
    int GetSoundFrame() const { return startAnime->getFrame(); }
    bool CheckAnimeEnd() const { return startAnime->isBound(); }

    std::unique_ptr<clSpriteAnime> startAnime;
    std::unique_ptr<clSpriteAnime> introAnime;
    bool playing = false;
    int seFrames[2] = {0, 0};
    int sePlayedFrame = 0;
};
