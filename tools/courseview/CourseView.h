// courseview: one race scene for a city, drawn frame by frame through the
// scene's Draw while the race engine runs a Time Attack lap with the
// auto-pilot, seven generated cars in formation beside and behind the
// player, the chase camera or fixed roadside views, and BMP screenshots
// every N frames.
// Needs a current GL context and a generated data tree as working directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ekSInfo.h"

class clRaceScene;

namespace nsCourseView {

struct stOptions {
    int course = 1;  // 1..4
    int frames = 600;
    int shotEvery = 100;              // 0: no screenshots
    std::string out = "courseview";   // file stem; "_<frame>.bmp" is added
    bool roadside = false;            // fixed roadside views instead of the chase camera
    int nitroFrom = 0, nitroTo = -1;  // frames that hold NITRO (none by default)
    int view = 3;                     // 1 the in-car view's effect settings, 3 the chase view's
    bool postEffects = true;          // false: the plain scene picture
    bool effects = false;             // the scene's test cars with every car effect at full rate
    int startPoint = 0;               // course point the player starts at (0: the grid)
    // Called before each car's SetCarParam with its entry and records; tests
    // script a slide, a scrape, nitro or a start value here.
    std::function<void(int frame, int entry, ek::SInfoCarDisp& disp, ek::SInfoCarEffect& effect)> onCarParam;
    // Called after each frame's Draw (before its screenshot); tests read the
    // frame back and reach into the scene here.
    std::function<void(int frame, clRaceScene& scene)> onFrame;
    // Tests of a whole race: the frames to draw (every frame when empty); the
    // race runs on through the others undrawn, and onFrame follows only the
    // drawn ones.
    std::function<bool(int frame)> drawFrame;
};

// "COURSE [--frames N] [--shot-every N] [--out STEM] [--roadside] [--nitro F0:F1]
// [--view 1|3] [--no-post] [--effects] [--start-point N]"; false with a message.
bool ParseOptions(int argc, char** argv, stOptions* options, std::string* error);

struct stResult {
    bool ok = false;
    int frames = 0;
    std::vector<std::string> shots;  // the BMPs written
    std::vector<int> areas;          // the map's area index, frame by frame
    std::vector<int> points;         // the player's course point, frame by frame (-1 before the line has it)
    std::string error;
};

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr int FORMATION_CARS = 7;  // generated cars beside and behind the player

// Where formation car k (1..7) drives relative to the player: game units
// behind along the course line, and to the side (right positive).
void FormationOffset(int k, float* behind, float* side);

stResult Run(const stOptions& options);

}  // namespace nsCourseView
