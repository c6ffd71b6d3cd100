/*
 * Makes an effect image readable in place: it walks the records in file order, writes each array's
 * offset into its slot and stops at the first check that fails. The offsets are summed up from the
 * counts, so one running offset passes through the emitter records, their arrays, the particle
 * records and theirs. A first pass settles that everything fits, and a second follows the slots to
 * check the contents. A refused image may already have some slots written.
 */
#include "particle/XclBinary.h"

#include <cmath>

namespace {

// One array of a record: its count and its slot, with the element size.
struct stArray {
    const int32_t* count;
    uint32_t* slot;
    uint32_t size;
};

template <class G>
int GroupArrays(G& g, stArray* out) {
    out[0] = {&g.keyCount, &g.keys, sizeof(stXCLKeyFrameTransform)};
    for (int a = 0; a < 3; ++a)
        out[1 + a] = {&g.axisKeys.count[a], &g.axisKeys.keys[a], sizeof(stXCLLoadParamKeyFrame2Value)};
    return 4;
}

// The arrays of one emitter record, in file order.
int EmitterArrays(stXCLEmitterLoadParam& e, stArray* out) {
    // One timing table, three groups of four arrays and the particle list make 14 entries, within
    // the caller's array of 16.
    int n = 0;
    out[n++] = {&e.timingCount, &e.timings, sizeof(stXCLEmitTiming)};
    n += GroupArrays(e.translation, out + n);
    n += GroupArrays(e.rotation, out + n);
    n += GroupArrays(e.scale, out + n);
    out[n++] = {&e.particleListCount, &e.particleList, sizeof(int32_t)};
    return n;
}

// The order here is the layout of the file; swapping two non-empty arrays would point their slots
// at the wrong data.
int ParticleArrays(stXCLParticleLoadParam& p, stArray* out) {
    int n = 0;
    n += GroupArrays(p.translation, out + n);
    n += GroupArrays(p.rotation, out + n);
    n += GroupArrays(p.scale, out + n);
    out[n++] = {&p.colorKeyCount, &p.colorKeys, sizeof(stXCLColorKey)};
    out[n++] = {&p.animKeyCount, &p.animKeys, sizeof(stXCLAnimKey)};
    return n;
}

// Lays the arrays out from o on; every count is checked before the sum that uses it.
int Place(const stArray* arrays, int n, uint64_t& o, uint64_t length) {
    // All counts of the record go first, because a negative one cast to uint64_t would become huge
    // and could wrap the sum.
    for (int i = 0; i < n; ++i)
        if (*arrays[i].count < 0) return XCL_CHECK_NEGATIVE_COUNT;
    for (int i = 0; i < n; ++i) {
        *arrays[i].slot = static_cast<uint32_t>(o);
        // In 64 bits this cannot overflow, as o was at most length before. Three transform keys of
        // 16 bytes move o by 48; an empty array moves it by 0 and shares its offset with the next
        // one.
        o += static_cast<uint64_t>(*arrays[i].count) * arrays[i].size;
        if (o > length) return XCL_CHECK_OUT_OF_FILE;
    }
    return XCL_CHECK_OK;
}

// The most shots one event of the emitter can make, as the emitter draws and clamps them.
int64_t MostShots(const stXCLEmitterLoadParam& e, const unsigned char* base) {
    int64_t n = 0;
    if (e.emitMode == 0) {
        // A random count is at most the bound less one: bound 5 gives 4, and a bound of 1 or less
        // gives 1.
        n = !e.randomShotCount ? e.shotCount : e.shotCountBound <= 1 ? 1 : e.shotCountBound - 1;
    } else if (e.emitMode == 1) {
        const stXCLEmitTiming* t = reinterpret_cast<const stXCLEmitTiming*>(base + e.timings);
        for (int32_t k = 0; k < e.timingCount && n < kXclMaxShots; ++k)
            if (t[k].shots > n) n = t[k].shots;
    }
    return n < 0 ? 0 : n > kXclMaxShots ? kXclMaxShots : n;
}

bool Finite(float delay, float lifeOffset, float lifeMin, float lifeMax) {
    return std::isfinite(delay) && std::isfinite(lifeOffset) && std::isfinite(lifeMin) &&
           std::isfinite(lifeMax);
}

}  // namespace

int XCL_SetupBinaryFileData(void* data, unsigned int length) {
    if (!data || length < sizeof(stXCLBinaryData)) return XCL_CHECK_SHORT_HEADER;
    unsigned char* base = static_cast<unsigned char*>(data);
    stXCLBinaryData& h = *reinterpret_cast<stXCLBinaryData*>(base);
    const uint64_t end = length;
    if (h.emitterCount > kXclMaxEmitters) return XCL_CHECK_EMITTER_COUNT;
    uint64_t o =
        sizeof(stXCLBinaryData) + static_cast<uint64_t>(h.emitterCount) * sizeof(stXCLEmitterLoadParam);
    if (o > end) return XCL_CHECK_OUT_OF_FILE;
    h.emitters = sizeof(stXCLBinaryData);
    stXCLEmitterLoadParam* emitters = reinterpret_cast<stXCLEmitterLoadParam*>(base + h.emitters);
    stArray arrays[16];
    for (uint32_t i = 0; i < h.emitterCount; ++i) {
        const int n = EmitterArrays(emitters[i], arrays);
        if (const int r = Place(arrays, n, o, end)) return r;
    }
    // The particle records begin where the last emitter array ended; their slot is written once
    // the whole range has passed the check.
    const uint64_t particles = o;
    o += static_cast<uint64_t>(h.particleCount) * sizeof(stXCLParticleLoadParam);
    if (o > end) return XCL_CHECK_OUT_OF_FILE;
    h.particles = static_cast<uint32_t>(particles);
    stXCLParticleLoadParam* records = reinterpret_cast<stXCLParticleLoadParam*>(base + h.particles);
    int32_t maxKeys = 0;
    for (uint32_t j = 0; j < h.particleCount; ++j) {
        stXCLParticleLoadParam& p = records[j];
        const int n = ParticleArrays(p, arrays);
        for (int i = 0; i < n; ++i)
            if (*arrays[i].count < 0) return XCL_CHECK_NEGATIVE_COUNT;
        if (p.colorKeyCount > kXclMaxColorKeys) return XCL_CHECK_COLOR_KEY_COUNT;
        if (const int r = Place(arrays, n, o, end)) return r;
        if (p.colorKeyCount > maxKeys) maxKeys = p.colorKeyCount;
    }
    // Everything lies within the image: now the contents.
    for (uint32_t i = 0; i < h.emitterCount; ++i) {
        const stXCLEmitterLoadParam& e = emitters[i];
        if (!Finite(e.delay, e.lifeOffset, e.lifeMin, e.lifeMax)) return XCL_CHECK_NOT_FINITE;
        const int32_t* list = reinterpret_cast<const int32_t*>(base + e.particleList);
        // Entries index the particle records from 0, so an image without particle records has any
        // entry refused.
        for (int32_t k = 0; k < e.particleListCount; ++k)
            if (list[k] < 0 || static_cast<uint32_t>(list[k]) >= h.particleCount)
                return XCL_CHECK_PARTICLE_INDEX;
        // At 256 shots a list of 16 makes 4096 and passes, while 17 makes 4352 and fails. Emitters
        // that emit no particles are exempt.
        if (e.emitParticles && MostShots(e, base) * e.particleListCount > kXclMaxEventCalls)
            return XCL_CHECK_EVENT_SIZE;
    }
    for (uint32_t j = 0; j < h.particleCount; ++j) {
        const stXCLParticleLoadParam& p = records[j];
        if (!Finite(p.delay, p.lifeOffset, p.lifeMin, p.lifeMax)) return XCL_CHECK_NOT_FINITE;
    }
    // Every particle object is counted with the longest key list of the image, at 16 bytes a key.
    // Two emitters and 2048 keys give 2 x 256 x 2048 x 16, exactly 16 MiB, which still passes.
    const uint64_t colours = static_cast<uint64_t>(h.emitterCount) * kXclParticlesPerEmitter *
                             static_cast<uint64_t>(maxKeys) * 4 * sizeof(float);
    if (colours > kXclMaxColorStorage) return XCL_CHECK_COLOR_STORAGE;
    return XCL_CHECK_OK;
}

// The texts spell out the limits as numbers, so they must change along with the constants in the
// header.
const char* XCL_CheckName(int code) {
    switch (code) {
        case XCL_CHECK_OK:
            return "ok";
        case XCL_CHECK_SHORT_HEADER:
            return "shorter than its header";
        case XCL_CHECK_NEGATIVE_COUNT:
            return "an array count below 0";
        case XCL_CHECK_OUT_OF_FILE:
            return "a record or array past the end of the file";
        case XCL_CHECK_PARTICLE_INDEX:
            return "a particle-list entry outside the particle records";
        case XCL_CHECK_NOT_FINITE:
            return "a delay or life that is not finite";
        case XCL_CHECK_COLOR_KEY_COUNT:
            return "more than 8192 colour keys";
        case XCL_CHECK_COLOR_STORAGE:
            return "colour keys above 16 MiB for its particles";
        case XCL_CHECK_EMITTER_COUNT:
            return "more than 64 emitters";
        case XCL_CHECK_EVENT_SIZE:
            return "an event of more than 4096 particle starts";
        default:
            return "unknown";
    }
}

// A field filled to its last byte has no zero byte, so the size is tested before the byte is read.
size_t XclTextLength(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return n;
}

int32_t XclMaxColorKeyCount(const stXCLBinaryData* image) {
    if (!image) return 0;
    const stXCLParticleLoadParam* p = XclParticles(image);
    int32_t n = 0;
    for (uint32_t j = 0; j < image->particleCount; ++j)
        if (p[j].colorKeyCount > n) n = p[j].colorKeyCount;
    return n;
}
