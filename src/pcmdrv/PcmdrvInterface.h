// The contract between the sound core and the audio output plug-in: the seven
// plain-C exports of pcmdrv and the hardware-mixer state block both sides
// share. Only plain data crosses it; nothing is allocated on one side and freed
// on the other.
#pragma once

#include <cstdint>

// 64 words owned by the sound core; the plug-in binds mixer elements to the
// 16 slots, fills `max` at init and applies `vol` whenever `flag` is set.
struct stPcmdrvHwMixerParam {
    uint32_t vol[16][2];
    uint32_t max[16];
    uint32_t flag[16];
};
static_assert(sizeof(stPcmdrvHwMixerParam) == 64 * 4, "hardware-mixer state is 64 words");

extern "C" {
typedef int (*tdPcmdrvInit)(const char* card, const char* pcm, int channels, int bits, int rate, int period,
                            stPcmdrvHwMixerParam* state);
typedef int (*tdPcmdrvTerm)(const char* card);
typedef int (*tdPcmdrvWait)(int timeoutMs);
typedef int (*tdPcmdrvStart)(void);
typedef int (*tdPcmdrvWrite)(const void* frames, int count);
typedef int (*tdPcmdrvMixup)(stPcmdrvHwMixerParam* state);
typedef int (*tdPcmdrvMixsts)(int slot);
}
