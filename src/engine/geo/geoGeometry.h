// The engine's geometry: 2D and 3D float vectors, an affine matrix whose rows
// are the images of the axes (row vectors, translation in elements 12-14) and
// Euler angles with an axis order. Plain values; nothing allocates.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/geo/geoMath.h"

// Records of a foreign layout, kept for the compatibility overloads.
struct RwV2d {
    float x, y;
};
struct RwV3d {
    float x, y, z;
};
struct RwMatrix {
    RwV3d right;
    uint32_t flags;
    RwV3d up;
    uint32_t pad1;
    RwV3d at;
    uint32_t pad2;
    RwV3d pos;
    uint32_t pad3;
};

namespace geo {

struct CVector2 {
    float x = 0, y = 0;
    CVector2() = default;
    constexpr CVector2(float ax, float ay) : x(ax), y(ay) {}
    CVector2 operator+(const CVector2& o) const { return {x + o.x, y + o.y}; }
    CVector2 operator-(const CVector2& o) const { return {x - o.x, y - o.y}; }
    CVector2 operator-() const { return {-x, -y}; }
    CVector2 operator*(float s) const { return {x * s, y * s}; }
    CVector2& operator+=(const CVector2& o) { return *this = *this + o; }
    CVector2& operator-=(const CVector2& o) { return *this = *this - o; }
    CVector2& operator*=(float s) { return *this = *this * s; }
    float Dot(const CVector2& o) const { return x * o.x + y * o.y; }
    // x1 y2 - y1 x2: positive when o lies counter-clockwise of this.
    float Cross(const CVector2& o) const { return x * o.y - y * o.x; }
    float Length() const { return sqrtf(x * x + y * y); }
    CVector2 Normal() const {
        float l = Length();
        return {x / l, y / l};
    }
};

struct CVector3 {
    float x = 0, y = 0, z = 0;
    CVector3() = default;
    constexpr CVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    CVector3 operator+(const CVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    CVector3 operator-(const CVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    CVector3 operator-() const { return {-x, -y, -z}; }
    CVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    CVector3& operator+=(const CVector3& o) { return *this = *this + o; }
    CVector3& operator-=(const CVector3& o) { return *this = *this - o; }
    CVector3& operator*=(float s) { return *this = *this * s; }
    float Dot(const CVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    CVector3 Cross(const CVector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const { return sqrtf(x * x + y * y + z * z); }
    CVector3 Normal() const {
        float l = Length();
        return {x / l, y / l, z / l};
    }
};

class CEuler;

// Rows 0-2 (elements 0-2, 4-6, 8-10) are the images of X, Y, Z; row 3 the
// translation. Elements 3, 7, 11, 15 are spare and kept at 0, 0, 0, 1.
class CMatrix {
public:
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int r, int c) { return m[4 * r + c]; }
    float At(int r, int c) const { return m[4 * r + c]; }
    CVector3 Row(int r) const { return {m[4 * r], m[4 * r + 1], m[4 * r + 2]}; }
    void SetRow(int r, const CVector3& v) {
        m[4 * r] = v.x;
        m[4 * r + 1] = v.y;
        m[4 * r + 2] = v.z;
    }

    void Set(CAngle a, int axis, const CVector3& trans);
    void Set(const CEuler& e, const CVector3& trans);
    void Set(const CVector3& axis, CAngle a, const CVector3& trans);
    void Set(const RwMatrix* rw);
    void LookAt(const CVector3& eye, const CVector3& target, const CVector3& up);

    void Transpose();
    void Orthogonize();
    CMatrix GetMul(const CMatrix& b) const;
    CVector3 GetMul(const CVector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    CVector2 GetMul(const CVector2& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8], m[1] * p.x + m[5] * p.y + m[9]};
    }

private:
    void SetRotIdentity();
};

class CEuler {
public:
    enum Eorder : int32_t { XYZ = 0, XZY = 1, YZX = 2, YXZ = 3, ZXY = 4, ZYX = 5 };
    static const int eul_order[6][3];

    CAngle a[3];  // by axis: about X, Y, Z
    int32_t eOrder = ZXY;

    CEuler() = default;
    CEuler(CAngle ax, CAngle ay, CAngle az, Eorder o) : a{ax, ay, az}, eOrder(o) {}
    void Set(const CMatrix& mat, Eorder order);
    static bool IsOdd(int32_t order) { return (order & 1) != 0; }
};

}  // namespace geo
