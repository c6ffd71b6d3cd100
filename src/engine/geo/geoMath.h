// The engine's binary angle: a signed 16-bit value, 65536 units per turn, with
// wrap-around arithmetic and the float and angle constants the engine uses.
#pragma once

#include <cmath>
#include <cstdint>

namespace geo {

class CAngle {
public:
    static constexpr float PIF = 3.1415927f;
    static constexpr float PIF2 = 6.2831855f;
    static constexpr float PIFHALF = 1.5707964f;
    static constexpr float INVPIF = 0.31830987f;
    static constexpr float INVPIF2 = 0.15915494f;
    static constexpr float INVPIFHALF = 0.63661975f;
    static constexpr float MAXANG = 32768.0f;
    static constexpr float INVMAXANG = 3.0517578e-05f;
    static constexpr float ANG2RAD = 9.5873802e-05f;
    static constexpr float RAD2ANG = 10430.378f;
    static constexpr float ANG2DEG = 0.0054931641f;
    static constexpr float DEG2ANG = 182.04445f;
    static constexpr float RAD2DEG = 57.295776f;
    static constexpr float DEG2RAD = 0.017453292f;

    static const CAngle aPIF;
    static const CAngle aPIF2;
    static const CAngle aPIFHALF;
    static const CAngle aZERO;

    constexpr CAngle() : nAng(0) {}
    // Any integer keeps its low 16 bits, so sums wrap instead of saturating.
    constexpr CAngle(int units) : nAng(static_cast<int16_t>(static_cast<uint16_t>(units))) {}

    // Radians truncated toward zero; the low 16 bits are kept (+pi is -32768).
    static CAngle FromRad(float rad) { return CAngle(static_cast<int>(static_cast<int64_t>(rad * RAD2ANG))); }
    float Rad() const { return nAng * ANG2RAD; }
    float Sin() const { return sinf(Rad()); }
    float Cos() const { return cosf(Rad()); }
    int16_t Get() const { return nAng; }

    CAngle operator+(CAngle o) const { return CAngle(nAng + o.nAng); }
    CAngle operator-(CAngle o) const { return CAngle(nAng - o.nAng); }
    CAngle operator-() const { return CAngle(-nAng); }
    CAngle& operator+=(CAngle o) { return *this = *this + o; }
    CAngle& operator-=(CAngle o) { return *this = *this - o; }
    bool operator==(CAngle o) const { return nAng == o.nAng; }
    bool operator!=(CAngle o) const { return nAng != o.nAng; }

    int16_t nAng;
};

inline const CAngle CAngle::aPIF{0x8000};
inline const CAngle CAngle::aPIF2{0};
inline const CAngle CAngle::aPIFHALF{0x4000};
inline const CAngle CAngle::aZERO{0};

}  // namespace geo
