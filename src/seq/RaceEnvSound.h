// The race's calls on the environment sounds: the course to place them for at
// the race start, and their reset at its end. Without the manager (sound not
// started) they do nothing.
#pragma once

#include "audio/clAudioEnvSound.h"

namespace nsRaceEnvSound {
inline void SetStage(int course) {
    if (nsAudio::clAudioEnvSound* env = nsAudio::clAudioEnvSound::getInstance()) env->SetStage(course);
}
inline void Reset() {
    if (nsAudio::clAudioEnvSound* env = nsAudio::clAudioEnvSound::getInstance()) env->Reset();
}
}  // namespace nsRaceEnvSound
