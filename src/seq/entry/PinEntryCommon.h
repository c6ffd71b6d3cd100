// Small services the PIN screens share: keys, frame time, join state, the
// link's unset code and the steering drive's power recovery.
#pragma once

#include "seq/entry/PinKeypad.h"
#include "system/LightControl.h"

class clFader;

namespace nsPinEntry {

constexpr int kPhotoImage = 2326;
// The closing waits (balloon animation, last voice) end by themselves; this
// bound only keeps a broken animation or sound from holding the screen.
constexpr int kEndFramesMax = 60 * 30;

constexpr int kTriggerAccel = 2;
constexpr int kTriggerView = 0x200000;
constexpr int kTriggerNitro = 0x400000;

clFader* Fader();
float FrameSeconds();
// The frame's ten-key, accelerator and (with `skip`) VIEW CHANGE presses.
clPinKeypad::stKeys ReadKeys(bool skip);
// The game's scene and the link's join state.
void SetJoinState(int state);
// Publishes the all-unset join PIN code.
void PublishUnset();
// After a power error of the steering drive on the cabinet I/O link, the
// board's output set-up is sent again while the 60 Hz service is held.
void RecoverSteeringDrive();
void SetLight(clLightControl::stLight& light, const float (&ambient)[4], const float (&diffuse)[4],
              const float (&specular)[4], const float (&position)[4]);

}  // namespace nsPinEntry
