// Sample animations of the race HUD on the 1360 x 768 screen. Each segment
// (the frame ranges the HUD parts address) draws its pictures at the places
// and sizes listed here, fading in over its first frames and drifting
// right, so two segments differ on screen: the time left and the speed are
// the largest numbers, the speed on a dial with its needle, the position
// large at the top left, the distance under the time, the nitro bottles
// and gauge at the bottom left; the parts' exits at the finish fade out.
// Tests read the layout.
#pragma once

#include <utility>
#include <vector>

namespace nsMkdata {

struct stHudPicture {
    int image;
    float x, y;      // top left at the segment's first frame
    float w = 0, h = 0;  // size on the screen (0: the picture's own)
};

struct stHudSegment {
    int file;
    int first, count;
    std::vector<stHudPicture> pictures;
    bool fadeOut = false;  // an exit: fading out to nothing on its last frame
};

struct stHudFile {
    int file;
    int frames;
};

const std::vector<stHudFile>& RaceHudAnimeFiles();
const std::vector<stHudSegment>& RaceHudAnimeLayout();

// The rectangle rows the console shows in place of a HUD picture (the
// digits of a place, the units, the sign kinds, ...), by picture; empty for
// pictures drawn as themselves.
const std::vector<int>& HudPictureRows(int image);
// The size on the screen a rectangle row is drawn at (false: no layout
// place gives it one).
bool HudRowSize(int row, float* w, float* h);

// A city's intro before the start: the name's letters (each letter one
// picture, shown as often as the name has it), the title bars above and
// below (0: none) and the name in kana with its glow twin.
struct stHudIntro {
    int file;
    const char* name;
    const char* kana;
    int barTop, barBottom, kanaPicture, kanaGlow;
    std::vector<std::pair<char, int>> letters;  // letter, its picture
};
const std::vector<stHudIntro>& HudIntros();

// The pictures stand still in a segment's first frame and then move by this
// many pixels per frame.
constexpr float kHudAnimeDrift = 0.25f;
constexpr int kHudFadeFrames = 8;

}  // namespace nsMkdata
