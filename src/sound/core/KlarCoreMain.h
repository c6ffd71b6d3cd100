// The mixing block: one block of 256 frames at 48 kHz from every playing voice
// (decode, resample, spread over 8 channels, effect sends), through effect bus
// 0's chain and the master bus into the master buffer. Runs on the mixing
// thread only. Also the processing effects it is built from.
#pragma once

#include <cstdint>

#include "sound/core/KlarCoreTypes.h"

bool klarCoreMainInit(KLAR_SYSTEM_PARAM* system);
void klarCoreMainProc();
void klarCoreMainQuit();

int32_t klarCoreFxMix(float* out, const float* in, int32_t frames, void* param);
int32_t klarCoreFxPitch(float* out, const float* in, int32_t frames, void* param);
int32_t klarCoreFxVolumePan(float* out, const float* in, int32_t frames, void* param);
int32_t klarCoreInternalFxVolume(float* out, const float* in, int32_t frames, void* param);
