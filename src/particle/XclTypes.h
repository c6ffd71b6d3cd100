// The effects' value types: xclVector3, laid out exactly as clVector3f (and
// passed wherever one is expected), and xclColor, four floats in the memory
// order alpha, red, green, blue that pack to 0xAARRGGBB. Plain values: no
// heap, no clamping except when a colour is packed.
#pragma once

#include <cstdint>

#include "common/Vector.h"
#include "particle/XclMath.h"

class xclVector3 : public clVector3f {
public:
    xclVector3() : clVector3f(0, 0, 0) {}
    xclVector3(float x_, float y_, float z_) : clVector3f(x_, y_, z_) {}
    explicit xclVector3(float v) : clVector3f(v, v, v) {}
    xclVector3(const clVector3f& v) : clVector3f(v) {}  // NOLINT: the same three floats

    void initialize(float v) { x = y = z = v; }
    void initialize(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    float length() const { return D3DXVec3Length(this); }
    float lengthSq() const { return D3DXVec3LengthSq(this); }
    xclVector3& normalize() {
        D3DXVec3Normalize(this, this);
        return *this;
    }
    static xclVector3 normalize(const xclVector3& v) {
        xclVector3 r;
        D3DXVec3Normalize(&r, &v);
        return r;
    }
    float dot(const xclVector3& b) const { return D3DXVec3Dot(this, &b); }
    static float dot(const xclVector3& a, const xclVector3& b) { return D3DXVec3Dot(&a, &b); }
    xclVector3& cross(const xclVector3& b) {
        D3DXVec3Cross(this, this, &b);
        return *this;
    }
    static xclVector3 cross(const xclVector3& a, const xclVector3& b) {
        xclVector3 r;
        D3DXVec3Cross(&r, &a, &b);
        return r;
    }
    xclVector3& lerp(const xclVector3& b, float t) {
        D3DXVec3Lerp(this, this, &b, t);
        return *this;
    }

    xclVector3 operator+() const { return *this; }
    xclVector3 operator-() const { return xclVector3(0 - x, 0 - y, 0 - z); }
    xclVector3 operator+(const xclVector3& b) const {
        xclVector3 r;
        D3DXVec3Add(&r, this, &b);
        return r;
    }
    xclVector3 operator-(const xclVector3& b) const {
        xclVector3 r;
        D3DXVec3Subtract(&r, this, &b);
        return r;
    }
    xclVector3 operator*(float s) const {
        xclVector3 r;
        D3DXVec3Scale(&r, this, s);
        return r;
    }
    xclVector3 operator/(float s) const { return *this * (1.0f / s); }
    xclVector3& operator+=(const xclVector3& b) { return *this = *this + b; }
    xclVector3& operator-=(const xclVector3& b) { return *this = *this - b; }
    xclVector3& operator*=(float s) { return *this = *this * s; }
    xclVector3& operator/=(float s) { return *this = *this / s; }
};
static_assert(sizeof(xclVector3) == sizeof(clVector3f), "xclVector3 has the layout of clVector3f");

class xclColor {
public:
    static constexpr float kByte = 0.003921569f;  // 1/255

    float a = 0, r = 0, g = 0, b = 0;  // memory order alpha, red, green, blue

    xclColor() = default;
    xclColor(float r_, float g_, float b_, float a_) : a(a_), r(r_), g(g_), b(b_) {}
    explicit xclColor(unsigned long argb)
        : a(static_cast<float>((argb >> 24) & 255) * kByte),
          r(static_cast<float>((argb >> 16) & 255) * kByte),
          g(static_cast<float>((argb >> 8) & 255) * kByte),
          b(static_cast<float>(argb & 255) * kByte) {}

    xclColor operator+(const xclColor& o) const { return xclColor(r + o.r, g + o.g, b + o.b, a + o.a); }
    xclColor operator-(const xclColor& o) const { return xclColor(r - o.r, g - o.g, b - o.b, a - o.a); }
    xclColor operator*(float s) const { return xclColor(r * s, g * s, b * s, a * s); }
    xclColor operator/(float s) const { return *this * (1.0f / s); }
    xclColor operator-() const { return xclColor(0 - r, 0 - g, 0 - b, 0 - a); }
    xclColor& operator+=(const xclColor& o) { return *this = *this + o; }
    xclColor& operator-=(const xclColor& o) { return *this = *this - o; }
    xclColor& operator*=(float s) { return *this = *this * s; }
    xclColor& operator/=(float s) { return *this = *this / s; }

    // Each component times 255, truncated, clamped to 0..255.
    operator unsigned long() const;  // NOLINT: the renderer takes the packed form
    uint32_t packed() const { return static_cast<uint32_t>(static_cast<unsigned long>(*this)); }

    // The byte of one component: c x 255 truncated and clamped; 0 for NaN.
    static uint32_t Byte(float c);
};
static_assert(sizeof(xclColor) == 4 * sizeof(float), "xclColor is its four floats");
