// "FRVB": the Freeverb reverb on channels 0 and 1, with its tunings used
// unchanged at 48 kHz. The state is one block the creator allocates; new
// parameters are picked up by the mixing thread at its next block.
#pragma once

#include <cstdint>

#include "sound/core/KlarCoreTypes.h"

uint32_t klarCoreFxFRVBGetBufferSize();
bool klarCoreFxFRVBInit(void* state, const void* setting);
bool klarCoreFxFRVBSetParam(void* state, const KLAR_FX_FRVB_PARAM* param);
void klarCoreFxFRVBQuit(void* state);
int32_t klarCoreFxFRVB(float* out, const float* in, int32_t frames, void* state);

// The model's scaled values as the running block sees them.
struct stKlarFrvbStatus {
    float roomsize, damp, wet, wet1, wet2, dry, width, mode, gain;
};
stKlarFrvbStatus klarCoreFxFRVBGetStatus(const void* state);
