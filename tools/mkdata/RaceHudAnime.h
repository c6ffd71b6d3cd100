// Sample animations of the race HUD on the 1360 x 768 screen. Each segment
// (the frame ranges the HUD parts address) draws its placeholder pictures at
// the places listed here, fading in over its first frames and drifting
// right, so two segments differ on screen. Tests read the layout.
#pragma once

#include <vector>

namespace nsMkdata {

struct stHudPicture {
    int image;
    float x, y;  // top left at the segment's first frame
};

struct stHudSegment {
    int file;
    int first, count;
    std::vector<stHudPicture> pictures;
};

struct stHudFile {
    int file;
    int frames;
};

const std::vector<stHudFile>& RaceHudAnimeFiles();
const std::vector<stHudSegment>& RaceHudAnimeLayout();

// The pictures stand still in a segment's first frame and then move by this
// many pixels per frame.
constexpr float kHudAnimeDrift = 0.25f;
constexpr int kHudFadeFrames = 8;

}  // namespace nsMkdata
