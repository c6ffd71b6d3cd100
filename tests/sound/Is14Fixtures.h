// Helpers of the IS14 tests: decoding whole channels, SNR, KLSF containers
// built field by field (damaged ones too).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "is14enc/Is14Encoder.h"
#include "sound/core/Is14Decoder.h"

namespace nsSoundFixture {

// Decodes one channel of frames of bitrate / 400 bytes, every `stride` bytes
// from `first`; the first frame's output (the transform's delay) is dropped
// and one frame of zero coefficients brings out the last.
inline std::vector<int16_t> DecodeChannel(const std::string& blocks, uint32_t bitrate, size_t stride = 0,
                                          size_t first = 0) {
    const size_t bytes = bitrate / 400;
    if (!stride) stride = bytes;
    SIREN14_WORK work;
    siren14_init(&work);
    std::vector<int16_t> out;
    int16_t pcm[640];
    uint32_t read = 0, count = 0;
    for (size_t at = first; at + bytes <= blocks.size(); at += stride) {
        siren14_decode(bitrate, reinterpret_cast<const uint8_t*>(blocks.data() + at), uint32_t(bytes), &work,
                       &read, pcm, &count);
        out.insert(out.end(), pcm, pcm + count);
    }
    const uint8_t silent[2] = {0, 0};
    siren14_decode_SSR(bitrate, silent, 2, &work, &read, pcm, &count);
    out.insert(out.end(), pcm, pcm + count);
    out.erase(out.begin(), out.begin() + 640);
    return out;
}

inline double SnrDb(const std::vector<int16_t>& ref, const std::vector<int16_t>& got) {
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < ref.size(); ++i) {
        const double d = double(i < got.size() ? got[i] : 0) - ref[i];
        signal += double(ref[i]) * ref[i];
        noise += d * d;
    }
    return 10.0 * std::log10(signal / (noise > 0 ? noise : 1e-9));
}

struct stKlsfFields {
    uint32_t channels = 1;
    uint32_t rate = 32000;
    uint32_t samples = 1000;
    uint32_t blockAlign = 60;
    uint32_t sfmtSize = 20;
    bool loop = false;
    uint32_t loopStart = 0, loopEnd = 0;
    uint32_t loopSize = 8;
    bool sdat = true;
    const char* magic = "KLSF";
};

// A container with the given fields and data.
inline std::string Klsf(const stKlsfFields& k, const std::string& blocks) {
    std::string sfmt;
    Be16(sfmt, 1);
    Be16(sfmt, k.channels);
    Be32(sfmt, k.rate);
    Be32(sfmt, k.samples);
    Be32(sfmt, 0);
    Be16(sfmt, k.blockAlign);
    Be16(sfmt, 640);
    sfmt.resize(k.sfmtSize, '\0');
    std::string body = "IS14" + Chunk("sfmt", sfmt, true);
    if (k.loop) {
        std::string loop;
        Be32(loop, k.loopStart);
        Be32(loop, k.loopEnd);
        loop.resize(k.loopSize, '\0');
        body += Chunk("loop", loop, true);
    }
    if (k.sdat) body += Chunk("sdat", blocks, true);
    std::string file(k.magic, 4);
    Be32(file, uint32_t(body.size()));
    return file + body;
}

}  // namespace nsSoundFixture
