// The race's calls on the environment sounds: the course to place them for at
// the race start, and their reset at its end. They do nothing until the
// environment sounds' manager takes a course (clAudioEnvSound::SetStage, Reset).
#pragma once

namespace nsRaceEnvSound {
inline void SetStage(int /*course*/) {}
inline void Reset() {}
}  // namespace nsRaceEnvSound
