// A car's visible effects packed into two 16-bit words. The words travel in
// recorded runs and race packets, so the bit layout is a shared format.
#pragma once

#include <cstdint>

namespace ek {

namespace nsEffectBits {
// Limits to [0, 1], stores trunc(v * 7) in the three bits from `shift`.
inline uint16_t SetLevel(uint16_t word, int shift, float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    int level = static_cast<int>(v * 7.0f);
    return static_cast<uint16_t>((word & ~(7u << shift)) | ((level & 7u) << shift));
}
inline float GetLevel(uint16_t word, int shift) { return ((word >> shift) & 7u) / 7.0f; }
inline uint16_t SetBit(uint16_t word, int bit, bool on) {
    return static_cast<uint16_t>(on ? (word | (1u << bit)) : (word & ~(1u << bit)));
}
}  // namespace nsEffectBits

struct SEffectFlags {
    uint16_t nFlags = 0;

    void SetBlackMark(float v) { nFlags = nsEffectBits::SetLevel(nFlags, 0, v); }
    void SetFireMark(float v) { nFlags = nsEffectBits::SetLevel(nFlags, 3, v); }
    void SetTireSmoke(float v) { nFlags = nsEffectBits::SetLevel(nFlags, 6, v); }
    void SetAccel(float v) { nFlags = nsEffectBits::SetLevel(nFlags, 9, v); }
    void SetBackFireNitro(bool b) { nFlags = nsEffectBits::SetBit(nFlags, 12, b); }
    void SetBackFireWAccel(bool b) { nFlags = nsEffectBits::SetBit(nFlags, 13, b); }
    void SetBackFire(bool b) { nFlags = nsEffectBits::SetBit(nFlags, 14, b); }
    void SetBrakeLamp(bool b) { nFlags = nsEffectBits::SetBit(nFlags, 15, b); }

    float GetBlackMark() const { return nsEffectBits::GetLevel(nFlags, 0); }
    float GetFireMark() const { return nsEffectBits::GetLevel(nFlags, 3); }
    float GetTireSmoke() const { return nsEffectBits::GetLevel(nFlags, 6); }
    float GetAccel() const { return nsEffectBits::GetLevel(nFlags, 9); }
    int GetBackFireNitro() const { return (nFlags >> 12) & 1; }
    int GetBackFireWAccel() const { return (nFlags >> 13) & 1; }
    int GetBackFire() const { return (nFlags >> 14) & 1; }
    int GetBrakeLamp() const { return (nFlags >> 15) & 1; }
};

struct SEffectFlags2 {
    uint16_t nFlags = 0;  // bits 3-15 stay 0

    void SetBurnOut(float v) { nFlags = nsEffectBits::SetLevel(nFlags, 0, v); }
    float GetBurnOut() const { return nsEffectBits::GetLevel(nFlags, 0); }
};

static_assert(sizeof(SEffectFlags) == 2 && sizeof(SEffectFlags2) == 2, "packed effect words");

}  // namespace ek
