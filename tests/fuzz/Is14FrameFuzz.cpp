// Random IS14 frames: the first byte chooses 24, 32 or 48 kbit/s, the rest is
// the frame. Every decode stays inside the frame and its tables and leaves a
// finite transform history.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "sound/core/Is14Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SIREN14_WORK work;
    static bool ready = siren14_init(&work) == 0;
    if (!ready || size < 1) return 0;
    const uint32_t rates[3] = {24000, 32000, 48000};
    const uint32_t rate = rates[data[0] % 3];
    const uint8_t* frame = data + 1;
    const uint32_t bytes = uint32_t(size - 1);
    int16_t out[640];
    uint32_t read = 0, count = 0;
    const uint8_t status = (data[0] & 4) ? siren14_decode_SSR(rate, frame, bytes, &work, &read, out, &count)
                                         : siren14_decode(rate, frame, bytes, &work, &read, out, &count);
    if (status == 0 && (count != 640 || read > bytes)) std::abort();
    if (status != 0 && bytes >= rate / 400) std::abort();
    for (float h : work.fHistory)
        if (!std::isfinite(h)) std::abort();
    return 0;
}
