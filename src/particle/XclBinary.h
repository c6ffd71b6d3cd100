// The .xclb effect file: a 16-byte header, the emitter records, their arrays,
// the particle records and their arrays, little-endian, with no gaps. Every
// record and array element is a multiple of 4 bytes, so in a buffer from the
// heap every field is aligned and the records are read in place.
//
// Each array is reached through a 4-byte slot beside its count. The fix-up
// writes into each slot the array's offset from the image start (an address
// does not fit in 4 bytes here), so readers add the image base: XclArray.
// It checks the whole image first; nothing may read a record of an image it
// refused.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct stXCLVec3 {
    float x, y, z;
};

struct stXCLBinaryData {
    uint32_t emitterCount;
    uint32_t emitters;  // slot: offset of the first emitter record
    uint32_t particleCount;
    uint32_t particles;  // slot: offset of the first particle record
};

struct stXCLEmitTiming {
    int32_t time;  // the first: percent of the life; later: hundredths of a second
    int32_t shots;
};

struct stXCLKeyFrameTransform {
    int32_t time;  // percent of the owner's life
    stXCLVec3 value;
};

struct stXCLLoadParamKeyFrame2Value {
    int32_t time;
    float value;
};

struct stXCLColorKey {
    int32_t time;
    float base[4];   // alpha, red, green, blue on 0..255
    float range[4];  // the same order
};

struct stXCLAnimKey {
    int32_t time;
    int32_t x, y, width, height;  // pixels of the texture
};

struct stXCLLoadParamNewtonDynamics2Value {
    uint8_t uniform;
    uint8_t reserved[3];
    stXCLVec3 base, min, max;
};

struct stXCLLoadParamNewtonDynamics2 {
    stXCLLoadParamNewtonDynamics2Value value, velocity, accel;
};

struct stXCLLoadParamKeyFrame2 {
    int32_t count[3];  // x, y, z
    uint32_t keys[3];  // slots of the stXCLLoadParamKeyFrame2Value arrays
};

// Layout T: the translation group of both records.
struct stXCLTransGroup {
    int32_t mode;  // 0 random around a base, 1 keys, 2 random between bounds, 3 axis keys
    uint8_t follow;
    uint8_t reserved[3];
    stXCLVec3 valueBase, valueRange, velocityBase, velocityRange, accelBase, accelRange;
    stXCLLoadParamNewtonDynamics2 bounds;
    int32_t keyCount;
    uint32_t keys;
    stXCLLoadParamKeyFrame2 axisKeys;
};

// Layout R244: particle rotation, emitter and particle scale.
struct stXCLGroup244 {
    int32_t mode;
    uint8_t inherit;
    uint8_t inheritOnce;
    uint8_t reserved0[2];
    uint8_t valueUniform;
    uint8_t reserved1[3];
    stXCLVec3 valueBase, valueRange;
    uint8_t velocityUniform;
    uint8_t reserved2[3];
    stXCLVec3 velocityBase, velocityRange;
    uint8_t accelUniform;
    uint8_t reserved3[3];
    stXCLVec3 accelBase, accelRange;
    stXCLLoadParamNewtonDynamics2 bounds;
    int32_t keyCount;
    uint32_t keys;
    stXCLLoadParamKeyFrame2 axisKeys;
};

// Layout R240: emitter rotation, the fields of R244 four bytes earlier.
struct stXCLGroup240 {
    int32_t mode;
    uint8_t inherit;
    uint8_t inheritOnce;
    uint8_t valueUniform;
    uint8_t reserved0;
    stXCLVec3 valueBase, valueRange;
    uint8_t velocityUniform;
    uint8_t reserved2[3];
    stXCLVec3 velocityBase, velocityRange;
    uint8_t accelUniform;
    uint8_t reserved3[3];
    stXCLVec3 accelBase, accelRange;
    stXCLLoadParamNewtonDynamics2 bounds;
    int32_t keyCount;
    uint32_t keys;
    stXCLLoadParamKeyFrame2 axisKeys;
};

struct stXCLEmitterLoadParam {
    float delay;  // also the time base of the emission schedule
    float lifeOffset, lifeMin, lifeMax;
    int32_t repeatCount;
    uint8_t loop;
    uint8_t noWait;
    uint8_t reserved0[2];
    int32_t emitMode;  // 0 regular events, 1 the timing table, other none
    int32_t eventCount;
    float eventJitter;  // percent of the interval
    uint8_t randomEventCount;
    uint8_t reserved1[3];
    int32_t eventCountBound;
    int32_t shotCount;
    int32_t shotCountBound;
    uint8_t randomShotCount;
    uint8_t reserved2[3];
    int32_t timingCount;
    uint32_t timings;
    uint8_t reserved3[52];
    stXCLVec3 dischargeBase;
    uint8_t reserved4[4];
    stXCLVec3 dischargeSpread;
    uint8_t reserved5[20];
    stXCLTransGroup translation;
    stXCLGroup240 rotation;
    stXCLGroup244 scale;
    int32_t childCount;
    uint8_t emitChildren;
    uint8_t emitParticles;
    uint8_t reserved6[2];
    int32_t particleListCount;
    uint32_t particleList;
    char batchKey[256];
};

struct stXCLParticleLoadParam {
    int32_t drawKind;  // 0 point, 1 free quad, 2 screen-facing, 3 upright, 4 model
    float delay, lifeOffset, lifeMin, lifeMax;
    uint8_t reserved0[4];
    float pivotX, pivotY;
    stXCLTransGroup translation;
    stXCLGroup244 rotation;
    stXCLGroup244 scale;
    int32_t blendMode;
    int32_t colorKeyCount;
    uint32_t colorKeys;
    char textureName[512];
    int32_t textureMode;  // 0 fixed, 1 scrolling, 2 animation keys
    int32_t scrollStartX, scrollStartY;
    int32_t textureWidth, textureHeight;
    int32_t scrollSpeedX, scrollSpeedY;  // pixels per second
    uint8_t reserved1[16];
    int32_t animKeyCount;
    uint32_t animKeys;
    uint8_t reserved2[260];
};

#pragma pack(pop)

static_assert(sizeof(stXCLBinaryData) == 16, "header");
static_assert(sizeof(stXCLLoadParamNewtonDynamics2) == 120, "bounds");
static_assert(sizeof(stXCLLoadParamKeyFrame2) == 24, "axis keys");
static_assert(sizeof(stXCLTransGroup) == 232, "layout T");
static_assert(sizeof(stXCLGroup244) == 244, "layout R244");
static_assert(sizeof(stXCLGroup240) == 240, "layout R240");
static_assert(sizeof(stXCLEmitterLoadParam) == 1152, "emitter record");
static_assert(sizeof(stXCLParticleLoadParam) == 1588, "particle record");
static_assert(offsetof(stXCLGroup240, keyCount) == 0xD0 && offsetof(stXCLGroup244, keyCount) == 0xD4, "keys");
static_assert(offsetof(stXCLEmitterLoadParam, translation) == 0xA4 &&
                  offsetof(stXCLEmitterLoadParam, scale) == 0x27C,
              "emitter groups");
static_assert(offsetof(stXCLEmitterLoadParam, batchKey) == 0x380, "batch key");
static_assert(offsetof(stXCLParticleLoadParam, textureName) == 0x2FC &&
                  offsetof(stXCLParticleLoadParam, animKeyCount) == 0x528,
              "particle fields");

// Results of the fix-up: 0, or the first check the image failed.
enum emXCLCheck {
    XCL_CHECK_OK = 0,
    XCL_CHECK_SHORT_HEADER = -1,     // under 16 bytes
    XCL_CHECK_NEGATIVE_COUNT = -2,   // an i32 array count below 0
    XCL_CHECK_OUT_OF_FILE = -3,      // a record or array past the end
    XCL_CHECK_PARTICLE_INDEX = -4,   // a particle-list entry outside the particle records
    XCL_CHECK_NOT_FINITE = -5,       // a delay or life that is not a number
    XCL_CHECK_COLOR_KEY_COUNT = -6,  // more than kMaxColorKeys on one particle
    XCL_CHECK_COLOR_STORAGE = -7,    // the particles' colour blocks above kMaxColorStorage
    XCL_CHECK_EMITTER_COUNT = -8,    // more emitter records than kXclMaxEmitters
    XCL_CHECK_EVENT_SIZE = -9,       // an event's shots times its particle list above kXclMaxEventCalls
};

constexpr int32_t kXclMaxColorKeys = 8192;
constexpr uint64_t kXclMaxColorStorage = 16u << 20;
// Particle objects per emitter, each with its own colour block.
constexpr int kXclParticlesPerEmitter = 256;
// An effect builds every emitter's particle objects once per placement: 64
// emitters are 16,384 objects (about 8 MB); authored effects have one or two.
constexpr uint32_t kXclMaxEmitters = 64;
// An event shoots at most this often: one emitter object holds 256 particles,
// so more shots could only be dropped.
constexpr int32_t kXclMaxShots = kXclParticlesPerEmitter;
// Particle starts one event may ask for (shots times the particle list): 256
// shots of a list of 16. Every start is a call, also once the pool is full.
constexpr int64_t kXclMaxEventCalls = 4096;

// Checks the image and writes every slot; 0 only when every check holds.
// Applying it twice gives the same image.
int XCL_SetupBinaryFileData(void* data, unsigned int length);
// The check's name for the damaged-file line.
const char* XCL_CheckName(int code);

// Reading a fixed-up image.
inline const unsigned char* XclBase(const stXCLBinaryData* image) {
    return reinterpret_cast<const unsigned char*>(image);
}
template <class T>
const T* XclArray(const stXCLBinaryData* image, uint32_t slot) {
    return reinterpret_cast<const T*>(XclBase(image) + slot);
}
inline const stXCLEmitterLoadParam* XclEmitters(const stXCLBinaryData* image) {
    return XclArray<stXCLEmitterLoadParam>(image, image->emitters);
}
inline const stXCLParticleLoadParam* XclParticles(const stXCLBinaryData* image) {
    return XclArray<stXCLParticleLoadParam>(image, image->particles);
}
// The length of a text field up to its first zero byte, or the whole field.
size_t XclTextLength(const char* field, size_t size);
// The largest colorKeyCount of the image's particle records (0 without any).
int32_t XclMaxColorKeyCount(const stXCLBinaryData* image);
