/*
 * Serialises a recorded run into one byte string: a little-endian header, the packed samples and a
 * closing byte sum. TrailFields walks the same layout without producing bytes, so a field added to
 * TrailBytes must be added there in the same place and size.
 */
#include "mkdata/TrailFile.h"

#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutI32(std::string& s, int32_t v) { PutU32(s, static_cast<uint32_t>(v)); }
void PutI16(std::string& s, int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    s += static_cast<char>(u & 0xff);
    s += static_cast<char>(u >> 8);
}
void PutF32(std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(s, u);
}

// Must return exactly 48 bytes, the size TrailBytes and TrailFields count on. The two zero bytes
// after rot move the offset from 22 to 24.
std::string SampleBytes(const stTrailSample& x) {
    std::string s;
    PutF32(s, x.odo);
    PutF32(s, x.px);
    PutF32(s, x.height);
    PutF32(s, x.speed);
    for (int16_t a : x.rot) PutI16(s, a);
    PutI16(s, 0);  // padding
    PutI32(s, x.order);
    PutI32(s, x.areaId);
    PutF32(s, x.boost);
    PutF32(s, x.wall);
    PutF32(s, x.hit);
    PutI16(s, x.hitId);
    PutI16(s, x.flags);
    return s;
}

// Any version but this one counts as current and carries 16 more header bytes: startSec and three
// zero words.
bool Current(const stTrail& t) { return t.version != 0x00091203; }

}  // namespace

std::string TrailBytes(const stTrail& t) {
    std::string s;
    PutU32(s, t.version);
    // An override changes just the number written; the area ids still follow in full, as do the
    // samples further down.
    PutI32(s, t.overrideAreaCount ? t.areaCount : static_cast<int32_t>(t.areas.size()));
    for (int32_t id : t.areas) PutI32(s, id);
    PutI32(s, t.stage);
    PutU32(s, t.seed);
    PutF32(s, t.lapSec);
    if (Current(t)) {
        PutF32(s, t.startSec);
        for (int i = 0; i < 3; ++i) PutU32(s, 0);
    }
    PutF32(s, t.period);
    const size_t M = t.samples.size();
    PutI32(s, t.overrideSampleCount ? t.sampleCount : static_cast<int32_t>(M));
    // Byte planes: byte j of sample i at j*M + i; then each byte less its predecessor.
    std::string block(48 * M, '\0');
    for (size_t i = 0; i < M; ++i) {
        const std::string b = SampleBytes(t.samples[i]);
        for (size_t j = 0; j < 48; ++j) block[j * M + i] = b[j];
    }
    std::string coded = block;
    // Differences are taken from block, not coded, so a running sum restores the bytes. They wrap
    // modulo 256: 3 after 5 is stored as 254.
    for (size_t k = 1; k < block.size(); ++k)
        coded[k] = static_cast<char>(static_cast<unsigned char>(block[k]) -
                                     static_cast<unsigned char>(block[k - 1]));
    s += coded;
    uint32_t sum = 0;
    // The sum covers the header and the samples as coded. Going through unsigned char makes bytes
    // from 0x80 up add as positive values.
    for (unsigned char c : s) sum += c;
    PutU32(s, sum);
    return s;
}

// fps must not be zero. At 60 the period is 0.05 s, so samples lie about 1389 units apart and 400
// of them span 399 steps, or 19.95 s.
stTrail SampleTrail(int city, int count, float startOdo, float fps) {
    stTrail t;
    t.areas = {city};
    t.stage = city;
    t.seed = 0x2468ace0u;
    t.period = 3 / fps;
    const float speed = 27777.777f;  // 100 km/h
    for (int i = 0; i < count; ++i) {
        stTrailSample x;
        x.odo = startOdo + speed * t.period * static_cast<float>(i);
        x.px = 0;
        x.height = 300;
        x.speed = speed;
        x.areaId = city;
        x.flags = static_cast<int16_t>(i & 0x7);
        t.samples.push_back(x);
    }
    t.lapSec = count > 1 ? t.period * static_cast<float>(count - 1) : 0;
    return t;
}

// Ends are running totals. A current-version file with one area and 400 samples has its sample
// count end at 48, its sample block at 19248 and its sum at 19252. The true list sizes are used,
// not the override counts.
std::vector<stTrailField> TrailFields(const stTrail& t) {
    std::vector<stTrailField> f;
    size_t o = 0;
    auto add = [&](size_t n, int code) {
        o += n;
        f.push_back({o, code});
    };
    add(4, 10);
    add(4, 30);
    for (size_t i = 0; i < t.areas.size(); ++i) add(4, 30);
    add(4, 35);
    add(4, 36);
    add(4, 37);
    if (Current(t)) {
        add(4, 38);
        add(12, 40);
    }
    add(4, 48);
    add(4, 60);
    if (!t.samples.empty()) add(48 * t.samples.size(), 80);
    add(4, 85);
    return f;
}

namespace {

// A sample run on San Francisco for the tools that race a target without a
// recording of their own.
bool WriteSampleTrail(const std::string& root, std::string& error) {
    return WriteDataFile(root, "data/trail/sample_sanfrancisco.bin",
                         TrailBytes(SampleTrail(3, 400, 120000, 60)), error);
}

}  // namespace

}  // namespace nsMkdata

MKDATA_WRITER("trail/sample", nsMkdata::WriteSampleTrail);
