// The finish banners: clRaceFinish when the player crosses the line, then
// clRaceFinishPosition with the finishing position ("1st" .. "8th").
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clRaceFinish {
public:
    clRaceFinish();
    ~clRaceFinish();
    clRaceFinish(const clRaceFinish&) = delete;
    clRaceFinish& operator=(const clRaceFinish&) = delete;

    void Goal() { anime->setAnime(4, 0, 0, 1); }
    void Update() { anime->update(); }
    void Draw() { anime->draw(false); }
    void SetStereoVisualZ(float z);

    std::unique_ptr<clSpriteAnime> anime;
};

class clRaceFinishPosition {
public:
    clRaceFinishPosition();
    ~clRaceFinishPosition();
    clRaceFinishPosition(const clRaceFinishPosition&) = delete;
    clRaceFinishPosition& operator=(const clRaceFinishPosition&) = delete;

    void Goal();
    void Update() { anime->update(); }
    void Draw() { anime->draw(false); }
    void SetStereoVisualZ(float z);

    std::unique_ptr<clSpriteAnime> anime;
};
