// Records the engine's calls into the sound layer as text lines, for the
// sound-request tests; one-shots count as playing while the test says so.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace nsAudioRecorder {

extern std::vector<std::string> Log;
extern std::set<int> Playing;  // one-shots that report as playing
extern bool bOn;               // records only while set

inline void Clear() {
    Log.clear();
    Playing.clear();
    bOn = true;
}

}  // namespace nsAudioRecorder
