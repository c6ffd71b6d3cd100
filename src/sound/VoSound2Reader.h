// Little-endian field reads from registered images. The callers check the
// bounds of a record once (bank registration, configuration reader); these
// only assemble bytes, so no image is ever read through a cast struct.
#pragma once

#include <cstdint>
#include <cstring>

namespace nsVoSound2Reader {

inline uint32_t U32(const void* base, uint64_t off) {
    const uint8_t* p = static_cast<const uint8_t*>(base) + off;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t S32(const void* base, uint64_t off) { return int32_t(U32(base, off)); }
inline uint16_t U16(const void* base, uint64_t off) {
    const uint8_t* p = static_cast<const uint8_t*>(base) + off;
    return uint16_t(p[0] | p[1] << 8);
}
inline uint8_t U8(const void* base, uint64_t off) { return static_cast<const uint8_t*>(base)[off]; }
inline float F32(const void* base, uint64_t off) {
    const uint32_t u = U32(base, off);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void PutU32(void* base, uint64_t off, uint32_t v) {
    uint8_t* p = static_cast<uint8_t*>(base) + off;
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void PutF32(void* base, uint64_t off, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(base, off, u);
}

}  // namespace nsVoSound2Reader
