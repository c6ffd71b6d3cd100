#include "mkdata/XclbFile.h"

#include <cstring>

namespace nsMkdata {
namespace {

#pragma pack(push, 1)
struct stVec {
    float x, y, z;
};
struct stBound {
    uint8_t uniform, pad[3];
    stVec base, min, max;
};
struct stBounds {
    stBound value, velocity, accel;
};
struct stAxisKeys {
    int32_t count[3];
    uint32_t slot[3];
};
struct stGroupT {
    int32_t mode;
    uint8_t follow, pad[3];
    stVec valueBase, valueRange, velocityBase, velocityRange, accelBase, accelRange;
    stBounds bounds;
    int32_t keyCount;
    uint32_t keys;
    stAxisKeys axis;
};
struct stGroup244 {
    int32_t mode;
    uint8_t inherit, inheritOnce, pad0[2];
    uint8_t valueUniform, pad1[3];
    stVec valueBase, valueRange;
    uint8_t velocityUniform, pad2[3];
    stVec velocityBase, velocityRange;
    uint8_t accelUniform, pad3[3];
    stVec accelBase, accelRange;
    stBounds bounds;
    int32_t keyCount;
    uint32_t keys;
    stAxisKeys axis;
};
struct stGroup240 {
    int32_t mode;
    uint8_t inherit, inheritOnce, valueUniform, pad0;
    stVec valueBase, valueRange;
    uint8_t velocityUniform, pad2[3];
    stVec velocityBase, velocityRange;
    uint8_t accelUniform, pad3[3];
    stVec accelBase, accelRange;
    stBounds bounds;
    int32_t keyCount;
    uint32_t keys;
    stAxisKeys axis;
};
struct stHeader {
    uint32_t emitterCount, emitters, particleCount, particles;
};
struct stEmitter {
    float delay, lifeOffset, lifeMin, lifeMax;
    int32_t repeatCount;
    uint8_t loop, noWait, pad0[2];
    int32_t emitMode, eventCount;
    float eventJitter;
    uint8_t randomEventCount, pad1[3];
    int32_t eventCountBound, shotCount, shotCountBound;
    uint8_t randomShotCount, pad2[3];
    int32_t timingCount;
    uint32_t timings;
    uint8_t pad3[52];
    stVec dischargeBase;
    uint8_t pad4[4];
    stVec dischargeSpread;
    uint8_t pad5[20];
    stGroupT translation;
    stGroup240 rotation;
    stGroup244 scale;
    int32_t childCount;
    uint8_t emitChildren, emitParticles, pad6[2];
    int32_t particleListCount;
    uint32_t particleList;
    char batchKey[256];
};
struct stParticle {
    int32_t drawKind;
    float delay, lifeOffset, lifeMin, lifeMax;
    uint8_t pad0[4];
    float pivotX, pivotY;
    stGroupT translation;
    stGroup244 rotation, scale;
    int32_t blendMode, colorKeyCount;
    uint32_t colorKeys;
    char textureName[512];
    int32_t textureMode, scrollStartX, scrollStartY, textureWidth, textureHeight, scrollSpeedX, scrollSpeedY;
    uint8_t pad1[16];
    int32_t animKeyCount;
    uint32_t animKeys;
    uint8_t pad2[260];
};
#pragma pack(pop)

static_assert(sizeof(stHeader) == kXclbHeaderSize, "header");
static_assert(sizeof(stEmitter) == kXclbEmitterSize, "emitter record");
static_assert(sizeof(stParticle) == kXclbParticleSize, "particle record");
static_assert(sizeof(stGroupT) == 232 && sizeof(stGroup240) == 240 && sizeof(stGroup244) == 244, "groups");
static_assert(sizeof(stBounds) == 120 && sizeof(stAxisKeys) == 24, "embedded groups");

stVec V(const stXclbVec& v) { return {v.x, v.y, v.z}; }

stBounds Bounds(const stXclbTrack& t) {
    stBounds b{};
    stBound* out[3] = {&b.value, &b.velocity, &b.accel};
    for (int i = 0; i < 3; ++i) {
        out[i]->uniform = t.bounds[i].uniform ? 1 : 0;
        out[i]->base = V(t.bounds[i].base);
        out[i]->min = V(t.bounds[i].min);
        out[i]->max = V(t.bounds[i].max);
    }
    return b;
}

// The fields every group has.
template <class G>
void Common(G& g, const stXclbTrack& t) {
    g.mode = t.mode;
    g.valueBase = V(t.valueBase);
    g.valueRange = V(t.valueRange);
    g.velocityBase = V(t.velocityBase);
    g.velocityRange = V(t.velocityRange);
    g.accelBase = V(t.accelBase);
    g.accelRange = V(t.accelRange);
    g.bounds = Bounds(t);
    g.keyCount = static_cast<int32_t>(t.keys.size());
    for (int a = 0; a < 3; ++a) g.axis.count[a] = static_cast<int32_t>(t.axis[a].size());
}

template <class G>
void Rotational(G& g, const stXclbTrack& t) {
    Common(g, t);
    g.inherit = t.inherit ? 1 : 0;
    g.inheritOnce = t.inheritOnce ? 1 : 0;
    g.valueUniform = t.valueUniform ? 1 : 0;
    g.velocityUniform = t.velocityUniform ? 1 : 0;
    g.accelUniform = t.accelUniform ? 1 : 0;
}

void Translation(stGroupT& g, const stXclbTrack& t) {
    Common(g, t);
    g.follow = t.follow ? 1 : 0;
}

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void TrackArrays(std::string& out, const stXclbTrack& t) {
    for (const stXclbKey& k : t.keys) {
        Put(out, k.time);
        Put(out, V(k.value));
    }
    for (int a = 0; a < 3; ++a)
        for (const stXclbAxisKey& k : t.axis[a]) {
            Put(out, k.time);
            Put(out, k.value);
        }
}

}  // namespace

std::string WriteXclb(const stXclbDesc& d) {
    std::string out;
    stHeader h{};
    h.emitterCount = static_cast<uint32_t>(d.emitters.size());
    h.particleCount = static_cast<uint32_t>(d.particles.size());
    Put(out, h);
    for (const stXclbEmitter& s : d.emitters) {
        stEmitter e{};
        e.delay = s.delay;
        e.lifeOffset = s.lifeOffset;
        e.lifeMin = s.lifeMin;
        e.lifeMax = s.lifeMax;
        e.repeatCount = s.repeatCount;
        e.loop = s.loop;
        e.noWait = s.noWait;
        e.emitMode = s.emitMode;
        e.eventCount = s.eventCount;
        e.eventJitter = s.eventJitter;
        e.randomEventCount = s.randomEventCount;
        e.eventCountBound = s.eventCountBound;
        e.shotCount = s.shotCount;
        e.shotCountBound = s.shotCountBound;
        e.randomShotCount = s.randomShotCount;
        e.timingCount = static_cast<int32_t>(s.timings.size());
        Translation(e.translation, s.translation);
        Rotational(e.rotation, s.rotation);
        Rotational(e.scale, s.scale);
        e.childCount = s.childCount;
        e.emitChildren = s.emitChildren;
        e.emitParticles = s.emitParticles;
        e.particleListCount = static_cast<int32_t>(s.particleList.size());
        std::strncpy(e.batchKey, s.batchKey.c_str(), sizeof e.batchKey - 1);
        Put(out, e);
    }
    for (const stXclbEmitter& s : d.emitters) {
        for (const auto& t : s.timings) {
            Put(out, t.first);
            Put(out, t.second);
        }
        TrackArrays(out, s.translation);
        TrackArrays(out, s.rotation);
        TrackArrays(out, s.scale);
        for (int32_t i : s.particleList) Put(out, i);
    }
    for (const stXclbParticle& s : d.particles) {
        stParticle p{};
        p.drawKind = s.drawKind;
        p.delay = s.delay;
        p.lifeOffset = s.lifeOffset;
        p.lifeMin = s.lifeMin;
        p.lifeMax = s.lifeMax;
        p.pivotX = s.pivotX;
        p.pivotY = s.pivotY;
        Translation(p.translation, s.translation);
        Rotational(p.rotation, s.rotation);
        Rotational(p.scale, s.scale);
        p.blendMode = s.blendMode;
        p.colorKeyCount = static_cast<int32_t>(s.colorKeys.size());
        std::strncpy(p.textureName, s.textureName.c_str(), sizeof p.textureName - 1);
        p.textureMode = s.textureMode;
        p.scrollStartX = s.scrollStartX;
        p.scrollStartY = s.scrollStartY;
        p.textureWidth = s.textureWidth;
        p.textureHeight = s.textureHeight;
        p.scrollSpeedX = s.scrollSpeedX;
        p.scrollSpeedY = s.scrollSpeedY;
        p.animKeyCount = static_cast<int32_t>(s.animKeys.size());
        Put(out, p);
    }
    for (const stXclbParticle& s : d.particles) {
        TrackArrays(out, s.translation);
        TrackArrays(out, s.rotation);
        TrackArrays(out, s.scale);
        for (const stXclbColorKey& k : s.colorKeys) {
            Put(out, k.time);
            for (float f : k.base) Put(out, f);
            for (float f : k.range) Put(out, f);
        }
        for (const stXclbAnimKey& k : s.animKeys) {
            Put(out, k.time);
            Put(out, k.x);
            Put(out, k.y);
            Put(out, k.width);
            Put(out, k.height);
        }
    }
    return out;
}

}  // namespace nsMkdata
