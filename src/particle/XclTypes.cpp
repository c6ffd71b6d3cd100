#include "particle/XclTypes.h"

uint32_t xclColor::Byte(float c) {
    const float v = c * 255.0f;
    // Compared before the conversion: an out-of-range or NaN float has no integer.
    if (!(v >= 1.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(static_cast<int>(v));
}

xclColor::operator unsigned long() const {
    return (static_cast<unsigned long>(Byte(a)) << 24) | (static_cast<unsigned long>(Byte(r)) << 16) |
           (static_cast<unsigned long>(Byte(g)) << 8) | static_cast<unsigned long>(Byte(b));
}
