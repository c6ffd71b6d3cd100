// Effect files for the tests and the fuzz corpora: the golden files, built
// with mkdata's writer, and damaged variants patched through the reader's
// own record layout.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "mkdata/XclbFile.h"
#include "particle/XclBinary.h"

namespace nsTestXcl {

using namespace nsMkdata;

inline stXclbColorKey Key(int time, float a, float r, float g, float b) {
    stXclbColorKey k;
    k.time = time;
    k.base[0] = a;
    k.base[1] = r;
    k.base[2] = g;
    k.base[3] = b;
    return k;
}

// A particle that lives `life` seconds and draws a quad facing the screen.
inline stXclbParticle Particle(float life = 1.0f) {
    stXclbParticle p;
    p.lifeMin = p.lifeMax = life;
    p.scale.valueBase = {1, 1, 1};
    return p;
}

// An emitter of one event of one shot of particle 0 over `life` seconds.
inline stXclbEmitter Emitter(float life = 1.0f) {
    stXclbEmitter e;
    e.lifeMin = e.lifeMax = life;
    e.particleList = {0};
    e.scale.valueBase = {1, 1, 1};
    return e;
}

// 16 bytes: no emitter, no particle.
inline std::string GoldenEmpty() { return WriteXclb({}); }

// One emitter without arrays and one particle with one colour key: the
// particles at 1168, the colour keys at 2756.
inline std::string GoldenOneKey() {
    stXclbDesc d;
    stXclbEmitter e = Emitter();
    e.particleList.clear();
    d.emitters.push_back(e);
    stXclbParticle p = Particle();
    p.colorKeys = {Key(0, 255, 255, 0, 0)};
    d.particles.push_back(p);
    return WriteXclb(d);
}

// A mode-0 emitter shooting particle 0; the particle has colour keys at 0/100,
// animation keys at 0/50 and translation keys at 0/50/100.
inline stXclbDesc Mode0Desc() {
    stXclbDesc d;
    stXclbEmitter e = Emitter(2.0f);
    e.eventCount = 4;
    e.batchKey = "golden";
    d.emitters.push_back(e);
    stXclbParticle p = Particle(2.0f);
    p.colorKeys = {Key(0, 255, 255, 0, 0), Key(100, 0, 255, 0, 0)};
    p.textureMode = 2;
    p.textureWidth = 64;
    p.textureHeight = 32;
    stXclbAnimKey a0, a1;
    a0.width = a0.height = a1.width = a1.height = 32;
    a1.time = 50;
    a1.x = 32;
    p.animKeys = {a0, a1};
    p.translation.mode = 1;
    p.translation.keys.resize(3);
    for (int i = 0; i < 3; ++i) p.translation.keys[i].time = 50 * i;
    p.translation.keys[1].value = {10, 0, 0};
    d.particles.push_back(p);
    return d;
}
inline std::string GoldenMode0() { return WriteXclb(Mode0Desc()); }

// A mode-1 emitter with the timings (0, 2 shots) and (50, 1 shot).
inline stXclbDesc Mode1Desc() {
    stXclbDesc d;
    stXclbEmitter e = Emitter(2.0f);
    e.emitMode = 1;
    e.timings = {{0, 2}, {50, 1}};
    d.emitters.push_back(e);
    d.particles.push_back(Particle());
    return d;
}
inline std::string GoldenMode1() { return WriteXclb(Mode1Desc()); }

// Record j of a written image, before any fix-up, patched in place.
template <class T>
T* At(std::string& bytes, size_t offset) {
    return reinterpret_cast<T*>(&bytes[offset]);
}
inline stXCLEmitterLoadParam* EmitterAt(std::string& b, int i) {
    return At<stXCLEmitterLoadParam>(b, 16 + 1152 * static_cast<size_t>(i));
}
// The first particle record of an image whose emitters have `emitterArrays` bytes of arrays.
inline stXCLParticleLoadParam* ParticleAt(std::string& b, size_t emitters, size_t emitterArrays, int j) {
    return At<stXCLParticleLoadParam>(b,
                                      16 + 1152 * emitters + emitterArrays + 1588 * static_cast<size_t>(j));
}

struct stDamaged {
    std::string name;
    std::string bytes;
    int code;
};

// Every damaged variant with the check it must fail (or 0 for the odd but
// readable ones).
inline std::vector<stDamaged> DamagedFiles() {
    std::vector<stDamaged> out;
    // Truncated at every record and array boundary of the mode-0 file.
    const std::string m0 = GoldenMode0();
    // Emitter arrays: the particle list (4); particle arrays: 3 keys, 2 colour keys, 2 animation keys.
    const size_t cuts[] = {0,
                           15,
                           16,
                           16 + 1152,
                           16 + 1152 + 4,
                           16 + 1152 + 4 + 1588,
                           16 + 1152 + 4 + 1588 + 48,
                           16 + 1152 + 4 + 1588 + 48 + 72,
                           m0.size() - 1};
    for (size_t c : cuts)
        out.push_back({"cut at " + std::to_string(c), m0.substr(0, c),
                       c < 16 ? XCL_CHECK_SHORT_HEADER : XCL_CHECK_OUT_OF_FILE});
    {
        std::string b = GoldenMode1();
        EmitterAt(b, 0)->timingCount = 1000;
        out.push_back({"timings past the end", b, XCL_CHECK_OUT_OF_FILE});
    }
    {
        std::string b = GoldenMode1();
        At<stXCLBinaryData>(b, 0)->emitterCount = 0xFFFFFFFFu;
        out.push_back({"emitter count 0xFFFFFFFF", b, XCL_CHECK_EMITTER_COUNT});
        b = GoldenMode1();
        At<stXCLBinaryData>(b, 0)->particleCount = 0xFFFFFFFFu;
        out.push_back({"particle count 0xFFFFFFFF", b, XCL_CHECK_OUT_OF_FILE});
    }
    {
        std::string b = GoldenOneKey();
        ParticleAt(b, 1, 0, 0)->colorKeyCount = -1;  // 0xFFFFFFFF
        out.push_back({"colour keys 0xFFFFFFFF", b, XCL_CHECK_NEGATIVE_COUNT});
        b = GoldenMode1();
        EmitterAt(b, 0)->translation.keyCount = -5;
        out.push_back({"negative key count", b, XCL_CHECK_NEGATIVE_COUNT});
        b = GoldenMode1();
        EmitterAt(b, 0)->scale.axisKeys.count[2] = -1;
        out.push_back({"negative axis count", b, XCL_CHECK_NEGATIVE_COUNT});
    }
    {
        std::string b = GoldenMode1();
        const size_t list = 16 + 1152 + 2 * 8;
        *At<int32_t>(b, list) = 1;  // particleCount is 1
        out.push_back({"particle-list entry equal to the particle count", b, XCL_CHECK_PARTICLE_INDEX});
        *At<int32_t>(b, list) = -1;
        out.push_back({"negative particle-list entry", b, XCL_CHECK_PARTICLE_INDEX});
    }
    {
        std::string b = GoldenMode1();
        EmitterAt(b, 0)->lifeMax = std::numeric_limits<float>::infinity();
        out.push_back({"emitter life not finite", b, XCL_CHECK_NOT_FINITE});
        b = GoldenMode1();
        ParticleAt(b, 1, 2 * 8 + 4, 0)->delay = std::numeric_limits<float>::quiet_NaN();
        out.push_back({"particle delay not a number", b, XCL_CHECK_NOT_FINITE});
    }
    {
        stXclbDesc d;
        d.emitters.push_back(Emitter());
        stXclbParticle p = Particle();
        p.colorKeys.assign(8193, Key(0, 255, 255, 255, 255));
        d.particles.push_back(p);
        out.push_back({"8193 colour keys", WriteXclb(d), XCL_CHECK_COLOR_KEY_COUNT});
        d.particles[0].colorKeys.resize(8192);
        out.push_back({"8192 colour keys for 256 particles", WriteXclb(d), XCL_CHECK_COLOR_STORAGE});
    }
    {
        // Readable, though odd: the readers must stay within the record.
        std::string b = GoldenMode0();
        std::memset(EmitterAt(b, 0)->batchKey, 'k', 256);
        std::memset(ParticleAt(b, 1, 4, 0)->textureName, 't', 512);
        out.push_back({"text fields without their zero byte", b, XCL_CHECK_OK});
        stXclbDesc d = Mode0Desc();
        d.particles[0].translation.keys.clear();  // mode 1, no keys
        d.particles[0].rotation.mode = 3;         // no axis keys
        d.emitters[0].translation.mode = 1;
        out.push_back({"empty key arrays under modes 1 and 3", WriteXclb(d), XCL_CHECK_OK});
        d = Mode0Desc();
        d.emitters.assign(kXclMaxEmitters, d.emitters[0]);
        out.push_back({"64 emitters", WriteXclb(d), XCL_CHECK_OK});
        d.emitters[0].emitParticles = false;  // a list it never shoots costs nothing
        d.emitters[0].particleList.assign(5000, 0);
        out.push_back({"a list of 5000 it never shoots", WriteXclb(d), XCL_CHECK_OK});
        for (int bound : {0, -5}) {
            d = Mode0Desc();
            d.emitters[0].randomShotCount = d.emitters[0].randomEventCount = true;
            d.emitters[0].shotCountBound = d.emitters[0].eventCountBound = bound;
            out.push_back({"count bounds of " + std::to_string(bound), WriteXclb(d), XCL_CHECK_OK});
        }
    }
    {
        // What one file may make: its emitters' particle objects and one event's particle starts.
        std::string b = GoldenMode0();
        At<stXCLBinaryData>(b, 0)->emitterCount = kXclMaxEmitters + 1;
        out.push_back({"65 emitters claimed", b, XCL_CHECK_EMITTER_COUNT});
        struct stEvent {
            const char* what;
            int32_t mode, shots, bound, list;
            bool random;
            int code;
        };
        const stEvent events[] = {
            {"256 shots of a list of 16", 0, 256, 0, 16, false, XCL_CHECK_OK},
            {"256 shots of a list of 17", 0, 256, 0, 17, false, XCL_CHECK_EVENT_SIZE},
            {"100000 shots clamped to 256, a list of 16", 0, 100000, 0, 16, false, XCL_CHECK_OK},
            {"drawn below 257 shots, a list of 16", 0, 1, 257, 16, true, XCL_CHECK_OK},
            {"drawn below 300 shots, a list of 17", 0, 1, 300, 17, true, XCL_CHECK_EVENT_SIZE},
            {"a timing of 300 shots, a list of 17", 1, 300, 0, 17, false, XCL_CHECK_EVENT_SIZE},
            {"a timing of 16 shots, a list of 256", 1, 16, 0, 256, false, XCL_CHECK_OK},
            {"no emission mode, a list of 100000", 2, 256, 0, 100000, false, XCL_CHECK_OK},
        };
        for (const stEvent& c : events) {
            stXclbDesc d = Mode1Desc();
            stXclbEmitter& e = d.emitters[0];
            e.emitMode = c.mode;
            e.shotCount = c.shots;
            e.shotCountBound = c.bound;
            e.randomShotCount = c.random;
            e.timings = {{0, 1}, {50, c.shots}};
            e.particleList.assign(static_cast<size_t>(c.list), 0);
            out.push_back({c.what, WriteXclb(d), c.code});
        }
    }
    return out;
}

// Damaged files near the loader's 16 MiB, each refused by what it would make:
// 14,560 empty emitter records (3.7 million particle objects per placement),
// and a particle list of 4 million entries (4 million calls per shot).
inline std::vector<stDamaged> OversizedFiles() {
    std::vector<stDamaged> out;
    std::string b(16 + 14560 * sizeof(stXCLEmitterLoadParam), '\0');
    At<stXCLBinaryData>(b, 0)->emitterCount = 14560;
    out.push_back({"14560 empty emitters", b, XCL_CHECK_EMITTER_COUNT});
    stXclbDesc d = Mode1Desc();
    d.emitters[0].particleList.assign(4000000, 0);
    out.push_back({"a particle list of 4 million", WriteXclb(d), XCL_CHECK_EVENT_SIZE});
    return out;
}

}  // namespace nsTestXcl
