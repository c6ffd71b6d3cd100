// Small float vector, point and colour value types shared by every subsystem.
// Each holds only its float components in the order named, so arrays of them
// can be handed to GL as packed vertex, colour or texture-coordinate arrays.
#pragma once

#include <cmath>

// Arithmetic returns new values and the compound forms change the object in place. Another data
// member or a virtual function would break the packed layout.
class clVector2f {
public:
    float x, y;

    clVector2f() : x(0.0f), y(0.0f) {}
    clVector2f(float x_, float y_) : x(x_), y(y_) {}

    clVector2f operator+(const clVector2f& o) const { return clVector2f(x + o.x, y + o.y); }
    clVector2f operator-(const clVector2f& o) const { return clVector2f(x - o.x, y - o.y); }
    clVector2f operator-() const { return clVector2f(-x, -y); }
    clVector2f operator*(float s) const { return clVector2f(x * s, y * s); }
    clVector2f& operator+=(const clVector2f& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    clVector2f& operator-=(const clVector2f& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    clVector2f& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison with no tolerance: results that differ by rounding are unequal, 0.0 equals
    // -0.0, and a vector holding a NaN is not even equal to itself.
    bool operator==(const clVector2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const clVector2f& o) const { return !(*this == o); }
    float dot(const clVector2f& o) const { return x * o.x + y * o.y; }
    // The squares are summed as floats, so components above roughly 1.8e19 overflow and give an
    // infinite length.
    float calcLength() const { return std::sqrt(x * x + y * y); }
};

class clVector3f {
public:
    float x, y, z;

    clVector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    clVector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Reads all six inputs before writing, so this vector may be a or b.
    clVector3f& cross(const clVector3f& a, const clVector3f& b) {
        // Right-handed: a = (1, 0, 0) and b = (0, 1, 0) give z = 1 * 1 - 0 * 0 = 1, hence (0, 0,
        // 1). Swapping a and b flips the sign. The result has unit length only when a and b are
        // perpendicular unit vectors or otherwise span an area of 1.
        const float ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
        x = ay * bz - az * by;
        y = az * bx - ax * bz;
        z = ax * by - ay * bx;
        return *this;
    }
    // A zero vector stays as it is.
    clVector3f& normalize() {
        const float len = calcLength();
        // Guards the division. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A vector so short
        // that its squares underflow to 0 also counts as zero and keeps its values, so callers
        // cannot assume a unit result.
        if (len != 0.0f) {
            const float inv = 1.0f / len;
            x *= inv;
            y *= inv;
            z *= inv;
        }
        return *this;
    }
    float calcLength() const { return std::sqrt(x * x + y * y + z * z); }
    float dot(const clVector3f& o) const { return x * o.x + y * o.y + z * o.z; }

    clVector3f operator+(const clVector3f& o) const { return clVector3f(x + o.x, y + o.y, z + o.z); }
    clVector3f operator-(const clVector3f& o) const { return clVector3f(x - o.x, y - o.y, z - o.z); }
    clVector3f operator-() const { return clVector3f(-x, -y, -z); }
    clVector3f operator*(float s) const { return clVector3f(x * s, y * s, z * s); }
    // Each component is read and written on its own, so v += v correctly doubles the vector.
    clVector3f& operator+=(const clVector3f& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    clVector3f& operator-=(const clVector3f& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    clVector3f& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const clVector3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const clVector3f& o) const { return !(*this == o); }
};

// Lets the scale stand on the left; of the types here only clVector3f has this form.
inline clVector3f operator*(float s, const clVector3f& v) { return v * s; }

class clVector4f {
public:
    float x, y, z, w;

    // w starts at 0, not 1, so a default value is not a homogeneous point at the origin.
    clVector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    clVector4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    clVector4f operator+(const clVector4f& o) const { return clVector4f(x + o.x, y + o.y, z + o.z, w + o.w); }
    clVector4f operator-(const clVector4f& o) const { return clVector4f(x - o.x, y - o.y, z - o.z, w - o.w); }
    clVector4f operator*(float s) const { return clVector4f(x * s, y * s, z * s, w * s); }
    bool operator==(const clVector4f& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const clVector4f& o) const { return !(*this == o); }
    // Includes w, so for the 3D product of two vectors at least one w has to be 0.
    float dot(const clVector4f& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

// No conversion to or from clVector2f and no arithmetic, so the compiler rejects a point passed
// where a vector is expected.
class clPoint2f {
public:
    float x, y;

    clPoint2f() : x(0.0f), y(0.0f) {}
    clPoint2f(float x_, float y_) : x(x_), y(y_) {}
    bool operator==(const clPoint2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const clPoint2f& o) const { return !(*this == o); }
};

class clPoint3f {
public:
    float x, y, z;

    clPoint3f() : x(0.0f), y(0.0f), z(0.0f) {}
    clPoint3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const clPoint3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const clPoint3f& o) const { return !(*this == o); }
};

// Channels 0..1.
class clColor4f {
public:
    float r, g, b, a;

    // Alpha starts at 0 as well, so under ordinary alpha blending a default colour is invisible
    // rather than black.
    clColor4f() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    clColor4f(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const clColor4f& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const clColor4f& o) const { return !(*this == o); }
};

// Element types of the mesh arrays.
class clVector2 {
public:
    float x, y;

    // A type of its own beside clVector2f, with no operators: components have to be worked on one
    // by one or copied across.
    clVector2() : x(0.0f), y(0.0f) {}
    clVector2(float x_, float y_) : x(x_), y(y_) {}
};

class clVector3 {
public:
    float x, y, z;

    clVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    clVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

class clVector4 {
public:
    float x, y, z, w;

    clVector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    clVector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// Per-vertex colour, channels 0..1 (the mesh scales them to bytes).
class clColorRGBA {
public:
    float r, g, b, a;

    // Starts at zero in all channels, alpha included; values outside 0..1 are stored unchanged,
    // since nothing here clamps them.
    clColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    clColorRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// Plain records, as they lie in course and ground-collision files.
struct stVector2 {
    // Two 4-byte floats, 8 bytes in all. There is no constructor, so a plain local variable starts
    // undefined, while stVector2 v{} gives zeros.
    float x, y;
};

// 12 bytes with no padding; another field or a different order would no longer match records read
// straight from a file.
struct stVector3 {
    float x, y, z;
};
