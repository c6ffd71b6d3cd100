// The boot preload: warms the texture table, the model and motion pools and
// the CSV cache once with fixed lists, so the first race draws without
// loading. Runs on the main thread only; from a sequence fiber it does
// nothing. What it loads stays for the whole run.
#pragma once

#include <string>
#include <vector>

namespace Preload {
namespace Wakeup {

struct stModelFile {
    std::string path;
    bool textures;  // also register the textures the model names
};

extern const std::vector<std::string> TEXTURE_FILES;  // 117
extern const std::vector<int> SPRITE_FILES;           // 224 image ids
extern const std::vector<stModelFile> MODEL_FILES;    // 175
extern const std::vector<std::string> MOTION_FILES;   // 5
extern const std::vector<std::string> CSV_FILES;      // 53

}  // namespace Wakeup
}  // namespace Preload

class clPreload {
public:
    // The race scene's first-frame texture pass takes the last slot the
    // model textures ended in; the program installs its setter (the race
    // scene sits above this library).
    using tdFirstDrawBase = void (*)(int slot);
    static void setFirstDrawBaseHook(tdFirstDrawBase hook);

    static void Wakeup();
    static void Race();  // per-race hook; nothing to load yet
};
