// The layer's objects as the SND functions reach them: null before start-up,
// after tear-down and after a failed start-up, so every call does nothing.
#pragma once

#include "audio/clAudio.h"
#include "audio/clAudioControl.h"
#include "audio/clAudioStreamManage.h"

namespace nsAudio {
inline clAudio* SNDAudio() { return clAudio::IsReady() ? clAudio::getInstance() : nullptr; }
inline clAudioControl* SNDControl() { return clAudio::IsReady() ? clAudio::audioControl : nullptr; }
inline clAudioStreamManage* SNDStream() { return clAudio::IsReady() ? clAudio::audioStream : nullptr; }
}  // namespace nsAudio
