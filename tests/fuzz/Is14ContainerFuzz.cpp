// Random KLSF headers through the IS14 codec's init: the first byte chooses a
// separate body and streaming, the rest is the header (and the body, its second
// half). What init accepts is decoded through a loop pass or two; nothing
// reads outside the data or the ring and every sample is a finite 16-bit value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/core/KlarCoreCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool withBody = data[0] & 1, stream = data[0] & 2;
    // Copies of exact size, so a read past either end is seen.
    const size_t split = withBody ? (size - 1) / 2 : size - 1;
    std::vector<uint8_t> header(data + 1, data + 1 + split);
    std::vector<uint8_t> body(data + 1 + split, data + size);
    if (stream) body.resize(4096);
    const KLAR_CODEC_INFO& is14 = klarCoreCodecIs14Info();
    alignas(16) uint8_t area[KLAR_CODEC_AREA_SIZE] = {};
    KLAR_CODEC_INITIAL_ATTR attr = {};
    const bool separate = withBody || stream;
    if (is14.pInitFunc(area, header.data(), uint32_t(header.size()), separate ? body.data() : nullptr,
                       uint32_t(separate ? body.size() : 0), stream, &attr) != 0)
        return 0;
    if (attr.nNumChannels < 1 || attr.nNumChannels > 8) std::abort();
    static float out[256 * KLAR_CHANNELS];
    const std::vector<uint8_t> feed(data + 1, data + size);
    for (int i = 0; i < 64; ++i) {
        if (stream && is14.pGetWritableStreamDataSizeFunc(area) >= feed.size())
            is14.pAddStreamDataFunc(area, feed.data(), uint32_t(feed.size()), i == 40 ? 2 : 0);
        KLAR_CODEC_RUNTIME_ATTR request = {out, 256};
        uint32_t flag = 0;
        const uint32_t frames = is14.pDecodeFunc(area, &request, &flag);
        if (frames > 256) std::abort();
        for (float v : out)
            if (!std::isfinite(v) || v < -1.0f || v > 32767.0f / 32768.0f) std::abort();
        if (flag == 1) break;
    }
    is14.pQuitFunc(area);
    return 0;
}
