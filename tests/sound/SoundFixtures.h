// Builders of the sound data the core's tests feed it: PCM headers and
// bodies, WAV and AIFF files, VAG headers and blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nsSoundFixture {

// Shifts rather than a memory copy fix the byte order whatever the host's; bits above the low 16
// are dropped.
inline void Le16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void Le32(std::string& s, uint32_t v) {
    Le16(s, v & 0xFFFF);
    Le16(s, v >> 16);
}
inline void Be16(std::string& s, uint32_t v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}
inline void Be32(std::string& s, uint32_t v) {
    Be16(s, v >> 16);
    Be16(s, v & 0xFFFF);
}

// The core's native 20-byte PCM header.
inline std::string PcmHeader(uint32_t channels, uint32_t rate, uint32_t frames, uint32_t loopStart = 0,
                             uint32_t loopLength = 0) {
    // The five fields keep the host's byte order, unlike those written with Le32 or Be32.
    uint32_t h[5] = {channels, rate, frames, loopStart, loopLength};
    return std::string(reinterpret_cast<const char*>(h), sizeof(h));
}

inline std::string Samples16(const std::vector<int16_t>& samples, bool bigEndian) {
    std::string s;
    for (int16_t v : samples) bigEndian ? Be16(s, uint16_t(v)) : Le16(s, uint16_t(v));
    return s;
}

// Mono ramp: frame k holds the value k (so interpolated output reads back as
// the source position).
inline std::vector<int16_t> Ramp(uint32_t frames) {
    std::vector<int16_t> v(frames);
    // The value equals the index up to frame 32767; 32768 would wrap to -32768.
    for (uint32_t k = 0; k < frames; ++k) v[k] = int16_t(k);
    return v;
}

// The defaults describe plain 16-bit PCM. Wav writes the fields as given, without checking them
// against each other or the data, so a test can build a contradictory header.
struct stWavOptions {
    uint32_t formatTag = 1;
    uint32_t bits = 16;
    int32_t blockAlign = -1;  // -1: 2 x channels
    bool withSmpl = false;
    uint32_t loopStart = 0, loopEnd = 0;
    bool withFmt = true;
    const char* form = "WAVE";
};

inline std::string Chunk(const char* id, const std::string& data, bool bigEndian = false) {
    std::string s(id, 4);
    bigEndian ? Be32(s, uint32_t(data.size())) : Le32(s, uint32_t(data.size()));
    s += data;
    // Chunks start at even offsets: 3 data bytes are stored with size 3 plus one pad byte that the
    // size leaves out.
    if (data.size() & 1) s += '\0';
    return s;
}

inline std::string Wav(uint32_t channels, uint32_t rate, const std::string& data,
                       const stWavOptions& o = {}) {
    std::string body = o.form;
    if (o.withFmt) {
        std::string fmt;
        const uint32_t align = o.blockAlign < 0 ? 2 * channels : uint32_t(o.blockAlign);
        Le16(fmt, o.formatTag);
        Le16(fmt, channels);
        Le32(fmt, rate);
        // The byte rate follows an overridden align too; by default 48000 Hz stereo gives 192000.
        Le32(fmt, rate * align);
        Le16(fmt, align);
        Le16(fmt, o.bits);
        body += Chunk("fmt ", fmt);
    }
    if (o.withSmpl) {
        std::string smpl;
        // Nine 32-bit header fields and six for the loop make 60 bytes.
        for (int i = 0; i < 7; ++i) Le32(smpl, 0);
        Le32(smpl, 1);  // one loop
        Le32(smpl, 0);
        Le32(smpl, 0);  // cue id
        Le32(smpl, 0);  // type
        Le32(smpl, o.loopStart);
        Le32(smpl, o.loopEnd);
        Le32(smpl, 0);
        Le32(smpl, 0);
        body += Chunk("smpl", smpl);
    }
    body += Chunk("data", data);
    std::string file = "RIFF";
    // The size leaves out the 8 bytes of the tag and of the size field itself.
    Le32(file, uint32_t(body.size()));
    return file + body;
}

inline std::string Aiff(uint32_t channels, uint32_t rate, const std::string& bigEndianData) {
    std::string comm;
    Be16(comm, channels);
    // Counts frames, not bytes: 400 bytes of stereo are 100. channels must not be 0.
    Be32(comm, uint32_t(bigEndianData.size() / (2 * channels)));
    Be16(comm, 16);
    // 80-bit extended rate: exponent so that the mantissa's top bit is 2^31 of the value's.
    int e = 31;
    while (e > 0 && !(rate & (1u << e))) --e;
    // 48000 Hz has its top bit at e = 15, giving exponent 16398 and mantissa 48000 << 16 =
    // 0xBB800000; the lower 32 mantissa bits stay 0.
    Be16(comm, uint32_t(16383 + e));
    Be32(comm, rate << (31 - e));
    Be32(comm, 0);
    std::string ssnd;
    Be32(ssnd, 0);
    Be32(ssnd, 0);
    ssnd += bigEndianData;
    std::string body = "AIFF" + Chunk("COMM", comm, true) + Chunk("SSND", ssnd, true);
    std::string file = "FORM";
    Be32(file, uint32_t(body.size()));
    return file + body;
}

inline std::string VagHeader(uint32_t freq, uint32_t loopStart = 0, uint32_t loopLength = 0) {
    std::string h = "VAGp";
    for (int i = 0; i < 3; ++i) Le32(h, 0);
    Le32(h, freq);
    Le32(h, loopStart);
    Le32(h, loopLength);
    h.resize(64, '\0');
    return h;
}

// One block: 28 nibbles, low nibble first within each byte.
inline std::string VagBlock(int shift, int predictor, int flags, const std::vector<int>& nibbles) {
    std::string b(16, '\0');
    // Both values have to fit 4 bits, as a larger shift would spill into the predictor.
    b[0] = char((predictor << 4) | shift);
    b[1] = char(flags);
    // Missing nibbles stay 0 and those past 28 are ignored.
    for (size_t i = 0; i < 28 && i < nibbles.size(); ++i) {
        // The mask turns -1 into 0xF, so the nibbles 1, -1 pack into 0xF1.
        const uint8_t n = uint8_t(nibbles[i] & 0x0F);
        b[2 + i / 2] = char(uint8_t(b[2 + i / 2]) | (i & 1 ? n << 4 : n));
    }
    return b;
}

}  // namespace nsSoundFixture
