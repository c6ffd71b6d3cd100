// The environment sounds' manager. Its emitters, placement files and course
// reading are not built yet: it exists so start-up and the frame loop have
// their object, and its step does nothing.
#pragma once

#include "common/Singleton.h"

namespace nsAudio {

class clAudioEnvSound : public teSingleton<clAudioEnvSound> {
public:
    clAudioEnvSound() = default;
    ~clAudioEnvSound() = default;
    void Update() {}
};

}  // namespace nsAudio
