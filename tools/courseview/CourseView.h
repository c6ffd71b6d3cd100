// courseview: one race scene for a city, drawn frame by frame through the
// scene's Draw while the race engine runs a single race with the auto-pilot
// and the course's default players, with BMP screenshots every N frames.
// Needs a current GL context and a generated data tree as working directory.
#pragma once

#include <string>
#include <vector>

namespace nsCourseView {

struct stOptions {
    int course = 1;  // 1..4
    int frames = 600;
    int shotEvery = 100;             // 0: no screenshots
    std::string out = "courseview";  // file stem; "_<frame>.bmp" is added
};

// "COURSE [--frames N] [--shot-every N] [--out STEM]"; false with a message.
bool ParseOptions(int argc, char** argv, stOptions* options, std::string* error);

struct stResult {
    bool ok = false;
    int frames = 0;
    std::vector<std::string> shots;  // the BMPs written
    std::vector<int> areas;          // the map's area index, frame by frame
    std::string error;
};

constexpr int WIDTH = 320, HEIGHT = 240;

stResult Run(const stOptions& options);

}  // namespace nsCourseView
