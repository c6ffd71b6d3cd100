// The card's hardware mixer inside the plug-in: known playback controls bound
// to 16 slots at fixed levels, inputs muted, and the game's volume changes
// applied from the shared state.
#pragma once

#include <alsa/asoundlib.h>

#include "pcmdrv/PcmdrvInterface.h"

namespace nsPcmdrv {

// Opens the mixer of the card, binds and levels its elements and fills the
// state; prints and returns -1 on failure.
int MixerOpen(const char* card, stPcmdrvHwMixerParam* state);
void MixerClose(const char* card);
int MixerApply(stPcmdrvHwMixerParam* state);
int MixerStatus(int slot);

}  // namespace nsPcmdrv
