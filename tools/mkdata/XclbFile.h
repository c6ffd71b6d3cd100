// Writer of .xclb effect files: a header, the emitter and particle records
// and their key arrays appended in the order the loader lays them out, slots
// and reserved bytes 0, little-endian. Tests build their fixtures with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

struct stXclbVec {
    float x = 0, y = 0, z = 0;
};

struct stXclbKey {
    int32_t time = 0;  // percent of the owner's life
    stXclbVec value;
};

struct stXclbAxisKey {
    int32_t time = 0;
    float value = 0;
};

struct stXclbBound {
    bool uniform = false;
    stXclbVec base, min, max;
};

// One transform group; the flags a layout does not have are not written.
struct stXclbTrack {
    int32_t mode = 0;  // 0 around a base, 1 keys, 2 between bounds, 3 axis keys
    bool follow = false;                        // translation
    bool inherit = false, inheritOnce = false;  // rotation and scale
    bool valueUniform = false, velocityUniform = false, accelUniform = false;
    stXclbVec valueBase, valueRange, velocityBase, velocityRange, accelBase, accelRange;
    stXclbBound bounds[3];  // value, velocity, acceleration
    std::vector<stXclbKey> keys;
    std::vector<stXclbAxisKey> axis[3];
};

struct stXclbEmitter {
    float delay = 0, lifeOffset = 0, lifeMin = 1, lifeMax = 1;
    int32_t repeatCount = 0;
    bool loop = false, noWait = false;
    int32_t emitMode = 0;
    int32_t eventCount = 1;
    float eventJitter = 0;
    bool randomEventCount = false;
    int32_t eventCountBound = 0;
    int32_t shotCount = 1;
    int32_t shotCountBound = 0;
    bool randomShotCount = false;
    std::vector<std::pair<int32_t, int32_t>> timings;  // time, shots
    stXclbTrack translation, rotation, scale;
    int32_t childCount = 0;
    bool emitChildren = false, emitParticles = true;
    std::vector<int32_t> particleList;
    std::string batchKey;
};

struct stXclbColorKey {
    int32_t time = 0;
    float base[4] = {255, 255, 255, 255};  // alpha, red, green, blue on 0..255
    float range[4] = {0, 0, 0, 0};
};

struct stXclbAnimKey {
    int32_t time = 0, x = 0, y = 0, width = 0, height = 0;
};

struct stXclbParticle {
    int32_t drawKind = 2;
    float delay = 0, lifeOffset = 0, lifeMin = 1, lifeMax = 1;
    float pivotX = 0.5f, pivotY = 0.5f;
    stXclbTrack translation, rotation, scale;
    int32_t blendMode = 0;
    std::vector<stXclbColorKey> colorKeys;
    std::string textureName;
    int32_t textureMode = 0;
    int32_t scrollStartX = 0, scrollStartY = 0;
    int32_t textureWidth = 64, textureHeight = 64;
    int32_t scrollSpeedX = 0, scrollSpeedY = 0;
    std::vector<stXclbAnimKey> animKeys;
};

struct stXclbDesc {
    std::vector<stXclbEmitter> emitters;
    std::vector<stXclbParticle> particles;
};

// Record sizes of the format.
constexpr size_t kXclbHeaderSize = 16, kXclbEmitterSize = 1152, kXclbParticleSize = 1588;

std::string WriteXclb(const stXclbDesc& desc);

}  // namespace nsMkdata
