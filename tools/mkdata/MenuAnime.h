// Sample animations of the menu widgets: each file draws the widgets'
// placeholder pictures at the positions of MenuAnimeLayout on the 1360 x 768
// screen, frame ranges as the widgets address them. Tests read the layout.
#pragma once

#include <vector>

namespace nsMkdata {

struct stMenuAnimePlace {
    int file;   // row of the animation file table
    int first;  // frames first .. first + count - 1
    int count;
    int image;  // placeholder picture
    float x, y; // top left at the segment's first frame
    float scale = 1.0f;
    float scaleY = 0.0f;  // when set, the height's own scale
};

// Every file's frame count, and where its pictures stand.
struct stMenuAnimeFile {
    int file;
    int frames;
};
const std::vector<stMenuAnimeFile>& MenuAnimeFiles();
const std::vector<stMenuAnimePlace>& MenuAnimeLayout();

// A segment drifts right by this many pixels per frame, so that two
// frames of one segment differ in a screenshot.
constexpr float kMenuAnimeDrift = 0.25f;

}  // namespace nsMkdata
