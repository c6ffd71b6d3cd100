/*
 * Pins down the matrix, colour and vector helpers with small inputs whose results can be worked
 * out by hand. The matrix checks are rows of one table, each a label and a lambda that builds its
 * own matrices, so no row depends on another. The loop at the end runs them in turn and prints the
 * label of a row that fails, then goes on. Results that pass through sine or cosine are mostly
 * compared within a tolerance; whole numbers, copies and packed colours are compared exactly.
 */
#include "particle/XclMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "particle/XclTypes.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

// Treats v as a row vector, so the translation sits in m[12] to m[14] and the left factor of a
// product acts first.
clVector3f Row(const clVector3f& v, const clMatrix44f& m) { return xclMatrix(m).transformVector(v); }

// The comparisons are written as "less than", so a NaN component makes the result false instead of
// slipping through.
bool Near(const clVector3f& a, const clVector3f& b, float tol = 1e-5f) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// Sixteen different values, start to start + 15, so an element that is overwritten or left stale
// shows up.
clMatrix44f Filled(float start) {
    clMatrix44f m;
    for (int i = 0; i < 16; ++i) m.m[i] = start + static_cast<float>(i);
    return m;
}

TEST(XclMatrix, ConventionsTheEffectsWereAuthoredAgainst) {
    struct stCase {
        const char* what;
        std::function<bool()> holds;
    };
    const stCase cases[] = {
        {"Z by 90 degrees takes x to -y",
         [] {
             clMatrix44f m;
             D3DXMatrixIdentity(&m);
             return Near(Row({1, 0, 0}, *D3DXMatrixRotationZ(&m, kHalfPi)), {0, -1, 0});
         }},
        {"Y by 90 degrees takes x to z",
         [] {
             clMatrix44f m;
             // No identity call comes first here: the rotation multiplies into m, so this row also
             // needs a default matrix to be the identity.
             return Near(Row({1, 0, 0}, *D3DXMatrixRotationY(&m, kHalfPi)), {0, 0, 1});
         }},
        {"X by 90 degrees takes y to -z",
         [] {
             clMatrix44f m;
             return Near(Row({0, 1, 0}, *D3DXMatrixRotationX(&m, kHalfPi)), {0, 0, -1});
         }},
        {"the axis rotation about x turns the other way",
         [] {
             clMatrix44f a, x;
             const clVector3f axis(1, 0, 0);
             D3DXMatrixRotationAxis(&a, &axis, 0.3f);
             D3DXMatrixRotationX(&x, 0.3f);
             const float c = std::cos(0.3f), s = std::sin(0.3f);
             return std::fabs(a.m[5] - c) < 1e-6f && std::fabs(a.m[6] - s) < 1e-6f &&
                    std::fabs(a.m[9] + s) < 1e-6f && std::fabs(x.m[6] + s) < 1e-6f && a.m[15] == 1.0f;
         }},
        {"a rotation multiplies what is there, translation included",
         [] {
             clMatrix44f m;
             D3DXMatrixTranslation(&m, 1, 0, 0);
             D3DXMatrixRotationY(&m, kHalfPi);
             // The offset (1, 0, 0) is itself turned from x to z, which gives (0, 0, 1). A
             // rotation that overwrote the matrix would leave m[14] at 0.
             return std::fabs(m.m[12]) < 1e-6f && std::fabs(m.m[14] - 1.0f) < 1e-6f;
         }},
        {"yaw, pitch, roll build Y x X x Z",
         [] {
             clMatrix44f m, w;
             D3DXMatrixRotationYawPitchRoll(&m, 0.1f, 0.2f, 0.3f);
             D3DXMatrixRotationY(&w, 0.1f);
             D3DXMatrixRotationX(&w, 0.2f);
             D3DXMatrixRotationZ(&w, 0.3f);
             // Compared exactly, so the combined call has to round just as the three single ones
             // do.
             return m == w;
         }},
        {"the inverse is zero at a determinant of 9e-6",
         [] {
             // The output starts at 1 to 16, so the zeros below must have been written by the
             // failed inverse.
             clMatrix44f m, out = Filled(1);
             D3DXMatrixScaling(&m, 0.009f, 0.001f, 1.0f);  // determinant 9e-6
             D3DXMatrixInverse(&out, nullptr, &m);
             for (float e : out.m)
                 if (e != 0.0f) return false;
             return true;
         }},
        {"and true at 2e-5",
         [] {
             clMatrix44f m;
             D3DXMatrixScaling(&m, 0.02f, 0.001f, 1.0f);
             D3DXMatrixTranslation(&m, 3, 4, 5);
             clMatrix44f inv;
             D3DXMatrixInverse(&inv, nullptr, &m);
             auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f * std::fabs(b) + 1e-4f; };
             // The scales invert to 1 / 0.02 = 50 and 1 / 0.001 = 1000; the offset becomes -3 * 50
             // = -150, -4 * 1000 = -4000 and -5.
             return near(inv.m[0], 50) && near(inv.m[5], 1000) && near(inv.m[10], 1) && near(inv.m[12], -150) &&
                    near(inv.m[13], -4000) && near(inv.m[14], -5);
         }},
        {"the inverse may be written over its input",
         [] {
             clMatrix44f m, inv;
             D3DXMatrixRotationZ(&m, 0.7f);
             D3DXMatrixTranslation(&m, 1, 2, 3);
             D3DXMatrixInverse(&inv, nullptr, &m);
             // Must follow the separate inverse above, since it destroys the input both are taken
             // from.
             D3DXMatrixInverse(&m, nullptr, &m);
             return m == inv;
         }},
        {"a multiply into its left operand gives A x B",
         [] {
             clMatrix44f a = Filled(1), b = Filled(-3), p;
             D3DXMatrixMultiply(&p, &a, &b);
             D3DXMatrixMultiply(&a, &a, &b);
             // The first row of A is 1, 2, 3, 4 and the first column of B is -3, 1, 5, 9, so the
             // element is 50.
             return a == p && p.m[0] == 1 * -3 + 2 * 1 + 3 * 5 + 4 * 9;
         }},
        {"A x B transforms by A first",
         [] {
             clMatrix44f a, b, p;
             D3DXMatrixTranslation(&a, 1, 0, 0);
             D3DXMatrixRotationZ(&b, kHalfPi);
             D3DXMatrixMultiply(&p, &a, &b);
             // A moves the origin to (1, 0, 0) and B turns that to (0, -1, 0). In the other order
             // the point would end at (1, 0, 0).
             return Near(Row({0, 0, 0}, p), {0, -1, 0});
         }},
        {"scaling and translation touch only their elements",
         [] {
             clMatrix44f s = Filled(1), t = Filled(1);
             D3DXMatrixScaling(&s, -1, -2, -3);
             D3DXMatrixTranslation(&t, -4, -5, -6);
             for (int i = 0; i < 16; ++i) {
                 const bool diagonal = i == 0 || i == 5 || i == 10, row3 = i >= 12 && i <= 14;
                 if (!diagonal && s.m[i] != 1.0f + i) return false;
                 if (!row3 && t.m[i] != 1.0f + i) return false;
             }
             return s.m[5] == -2 && t.m[13] == -5;
         }},
        {"a NaN is no identity",
         [] {
             clMatrix44f m;
             // A test that looks for a difference above some limit is false for NaN and would
             // accept this matrix.
             m.m[7] = std::nanf("");
             return !D3DXMatrixIsIdentity(&m);
         }},
        {"the zero vector normalises to itself and lerp is a + (b - a) t",
         [] {
             const clVector3f zero(0, 0, 0), a(1, 2, 3), b(3, 2, 1);
             clVector3f n(9, 9, 9), l;
             D3DXVec3Normalize(&n, &zero);
             D3DXVec3Lerp(&l, &a, &b, 0.25f);
             return n == zero && Near(l, {1.5f, 2, 2.5f});
         }},
    };
    for (const stCase& c : cases) EXPECT_TRUE(c.holds()) << c.what;
}

TEST(XclColor, PacksAndUnpacksEveryByte) {
    for (unsigned v = 0; v < 256; ++v) {
        // Each channel is a one-to-one function of v, so each one runs through all 256 values.
        const unsigned long argb = (v << 24) | ((255 - v) << 16) | (v << 8) | (v ^ 0x5A);
        EXPECT_EQ(static_cast<unsigned long>(xclColor(argb)), argb) << v;
    }
    const xclColor c(0.5f, -0.2f, 1.7f, 1.0f);  // red, green, blue, alpha
    // 0.5 * 255 = 127.5 is cut to 0x7F, not rounded to 0x80; -0.2 and 1.7 are clamped to 0 and
    // 0xFF.
    EXPECT_EQ(c.packed(), 0xFF7F00FFu);
    const xclColor half(0x80FF0000ul);
    EXPECT_EQ(half.r, 1.0f);
    EXPECT_FLOAT_EQ(half.a, 128.0f / 255.0f);
    EXPECT_EQ(half.g + half.b, 0.0f);
    // Components that are not numbers pack as 0, never as an undefined conversion.
    EXPECT_EQ(xclColor(std::nanf(""), 1e30f, -1e30f, 1.0f).packed(), 0xFF00FF00u);
}

TEST(XclVector3, HasTheLayoutOfTheFoundationVector) {
    xclVector3 v(1, 2, 3);
    const clVector3f& f = v;
    // Equal addresses show that the reference binds to the object itself and not to a converted
    // copy.
    EXPECT_EQ(&f.x, &v.x);
    EXPECT_EQ(-v, xclVector3(-1, -2, -3));
    EXPECT_EQ(v / 2.0f, xclVector3(0.5f, 1, 1.5f));
    EXPECT_EQ(xclVector3::cross(xclVector3(1, 0, 0), xclVector3(0, 1, 0)), xclVector3(0, 0, 1));
    EXPECT_FLOAT_EQ(xclVector3(3, 4, 0).length(), 5.0f);
}

}  // namespace
