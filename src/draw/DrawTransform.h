// The node transforms of model drawing: a scale, three rotations in radians
// and a translation make T * Rz * Ry * Rx * S (column-major, column vectors);
// animated nodes keep the rotation as a quaternion and blend it.
#pragma once

#include "common/Matrix.h"
#include "draw/ModelFormat.h"

namespace nsDrawTransform {

struct stQuat {
    float w, x, y, z;
};

clMatrix44f Matrix(const MDLTransform& t);
stQuat Quaternion(const float rotation[3]);
clMatrix44f PoseMatrix(const stQuat& q, const clVector3f& scale, const clVector3f& translation);
// The adjugate of m into *adjugate; returns the determinant.
float Adjugate(const clMatrix44f& m, clMatrix44f* adjugate);
// Adjugate over determinant; the undivided adjugate when it is exactly 0.
clMatrix44f Inverse(const clMatrix44f& m);
// a * b with the bottom row forced to (0, 0, 0, 1).
clMatrix44f AffineProduct(const clMatrix44f& a, const clMatrix44f& b);

}  // namespace nsDrawTransform
