// Builders of view and projection matrices and the mapping of 3D points to
// window coordinates and back, with GL conventions: matrices in the element
// order of clMatrix44f (translation in 12-14), the camera looking down -z,
// clip depth -1..1 mapped to window depth 0..1. Angles are in degrees.
#pragma once

#include "common/Matrix.h"

void CreateLookAtMatrix(clMatrix44f* out, float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                        float centerZ, float upX, float upY, float upZ);

// Leaves out untouched for a zero depth range, field of view or aspect.
void CreatePerspectiveMatrix(clMatrix44f* out, float fovY, float aspect, float zNear, float zFar);

void CreateOrthoMatrix(clMatrix44f* out, float left, float right, float bottom, float top, float zNear,
                       float zFar);
void CreateOrtho2DMatrix(clMatrix44f* out, float left, float right, float bottom, float top);

// viewport: x, y, width, height. Any output pointer may be null. Both return
// false, writing nothing, when the homogeneous w comes out as 0.
bool ProjectPosition(float objX, float objY, float objZ, const clMatrix44f& modelView,
                     const clMatrix44f& projection, const int* viewport, float* winX, float* winY,
                     float* winZ);
bool UnProjectPosition(float winX, float winY, float winZ, const clMatrix44f& modelView,
                       const clMatrix44f& projection, const int* viewport, float* objX, float* objY,
                       float* objZ);
