/*
 * Holds a camera's projection settings and turns them into GL state and culling planes. The
 * setters only store values, and those that affect the depth clear value mark it dirty. The setup
 * calls make the view active, recompute that depth when dirty and load the projection with model
 * and view reset. The sphere tests read the planes, which change only in setFrustum, while cullFar
 * and clipNear are read directly and take effect at once.
 */
#include "draw/QVView.h"

#include <cmath>
#include <initializer_list>

#include "common/MatrixBuilder.h"
#include "draw/Monitor3D.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"

clQVVIEW* clQVVIEW::active = nullptr;

namespace {
constexpr float kPi = 3.14159265358979f;

// The normal gets unit length so that its dot product with a point is a distance comparable to a
// radius. A zero normal stays zero and then rejects no sphere.
void SetPlane(float* plane, float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len != 0.0f) {
        x /= len;
        y /= len;
        z /= len;
    }
    plane[0] = x;
    plane[1] = y;
    plane[2] = z;
    plane[3] = -0.0f;  // every side plane passes through the eye
}
}  // namespace

// The height must not be 0, as aspect divides by it. A clearDepth of 1 matches clearDepthZ equal
// to farClip, so nothing is dirty yet.
clQVVIEW::clQVVIEW(int x, int y, int width, int height, float fovy_, float nearClip, float farClip)
    : viewX(x),
      viewY(y),
      viewWidth(width),
      viewHeight(height),
      perspectiveCenterX(0.0f),
      perspectiveCenterY(0.0f),
      aspect(static_cast<float>(width) / static_cast<float>(height)),
      fovy(fovy_),
      clearDepthZ(farClip),
      clearDepth(1.0f),
      dirty(false),
      clipFar(farClip),
      clipNear(nearClip),
      cullFar(farClip),
      frustumCheck(true),
      planes{},
      clearColor{0.0f, 0.0f, 0.0f, 0.0f} {
    setFrustum();
}

void clQVVIEW::setClearColor(float r, float g, float b, float a) {
    clearColor[0] = r;
    clearColor[1] = g;
    clearColor[2] = b;
    clearColor[3] = a;
}

void clQVVIEW::setClearDepthZ(float z) {
    if (z != clearDepthZ) dirty = true;
    clearDepthZ = z;
}

void clQVVIEW::setProjection(float f) {
    if (f != fovy) dirty = true;
    fovy = f;
}

// Position affects neither depth nor planes, so nothing becomes dirty.
void clQVVIEW::setViewPos(int x, int y) {
    viewX = x;
    viewY = y;
}

void clQVVIEW::setViewSize(int width, int height) {
    if (width != viewWidth || height != viewHeight) dirty = true;
    viewWidth = width;
    viewHeight = height;
    aspect = static_cast<float>(width) / static_cast<float>(height);
}

// Takes the far distance first, unlike the constructor. cullFar is separate and keeps its value,
// so a longer clip range alone does not make distant spheres pass.
void clQVVIEW::setClip(float farClip, float nearClip) {
    if (farClip != clipFar || nearClip != clipNear) dirty = true;
    clipFar = farClip;
    clipNear = nearClip;
}

void clQVVIEW::getClip(float* farClip, float* nearClip) const {
    if (farClip) *farClip = clipFar;
    if (nearClip) *nearClip = clipNear;
}

float clQVVIEW::setCullFar(float distance) {
    const float old = cullFar;
    cullFar = distance;
    return old;
}

void clQVVIEW::setFrustum() {
    const float t = std::tan(fovy * kPi / 180.0f / 2.0f);
    const float d = cullFar;  // cancels out, except that 0 gives zero planes
    const float cx = perspectiveCenterX, cy = perspectiveCenterY, a = aspect;
    SetPlane(planes[PLANE_TOP], 0.0f, d, (1.0f - cy) * t * d);
    SetPlane(planes[PLANE_BOTTOM], 0.0f, -d, (1.0f + cy) * t * d);
    SetPlane(planes[PLANE_LEFT], -d, 0.0f, (1.0f + cx) * t * a * d);
    SetPlane(planes[PLANE_RIGHT], d, 0.0f, (1.0f - cx) * t * a * d);
}

bool clQVVIEW::chkFrustum(const clVector3f& c, float r) const {
    if (!frustumCheck) return true;
    // With cullFar 100 and radius 5, a centre at z -104 still reaches into range, while one at
    // -106 is dropped.
    if (-cullFar > c.z + r) return false;
    if (c.z - r > clipNear) return false;
    for (int p : {PLANE_LEFT, PLANE_RIGHT})
        if (planes[p][0] * c.x + planes[p][2] * c.z > r) return false;
    for (int p : {PLANE_TOP, PLANE_BOTTOM})
        if (planes[p][1] * c.y + planes[p][2] * c.z > r) return false;
    return true;
}

// Compares squares to avoid a square root. Squaring loses the sign, so each test first checks that
// the centre is on the outer side; otherwise a centre 10 units inside would fail against a squared
// radius of 4.
bool clQVVIEW::chkFrustumX2(const clVector3f& c, float s) const {
    if (!frustumCheck) return true;
    float e = c.z + cullFar;
    if (e < 0.0f && e * e > s) return false;
    e = c.z + clipNear;
    if (e > 0.0f && e * e > s) return false;
    for (int p : {PLANE_LEFT, PLANE_RIGHT}) {
        e = planes[p][0] * c.x + planes[p][2] * c.z;
        if (e > 0.0f && e * e > s) return false;
    }
    for (int p : {PLANE_TOP, PLANE_BOTTOM}) {
        e = planes[p][1] * c.y + planes[p][2] * c.z;
        if (e > 0.0f && e * e > s) return false;
    }
    return true;
}

void clQVVIEW::setupView() { setup(false); }
void clQVVIEW::setupViewMonitor3D() { setup(true); }

// Sets the clear values but clears nothing. Model and view are reset, so the camera transform has
// to be loaded after this call.
void clQVVIEW::setup(bool monitor3D) {
    active = this;
    LayoutViewport(viewX, viewY, viewWidth, viewHeight);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);

    clMatrix44f p;
    CreatePerspectiveMatrix(&p, fovy, aspect, clipNear, clipFar);
    if (monitor3D) {
        if (const clMonitor3D* monitor = GetGraphicsMonitor3D()) {
            if (monitor->Use3D()) {
                monitor->GetActivePerspectiveMatrix(&p);
            } else {
                p.identity();
                // The factor is 180 / pi, as the projection is built from degrees.
                CreatePerspectiveMatrix(&p,
                                        monitor->GetFovy(clMonitor3D::SWITCH_CURRENT) * 57.29577951308232f,
                                        aspect, clipNear, clipFar);
            }
        }
    }
    clMatrix44f shift;
    // Multiplied in front of the projection, this translation is scaled by w and so survives the
    // perspective divide as a constant screen offset.
    shift[12] = perspectiveCenterX;
    shift[13] = perspectiveCenterY;

    if (dirty) {
        const float range = clipFar - clipNear;
        // This is the window depth of a point at distance clearDepthZ. With near 1, far 101 and
        // distance 2 it is 101 * (0.01 - 0.005) = 0.505; at the far distance it is 1.
        const float depth = clipFar * (1.0f / range - clipNear / (range * clearDepthZ));
        // A degenerate range or clear distance keeps the last good depth.
        if (std::isfinite(depth)) clearDepth = depth;
        dirty = false;
    }
    glClearDepth(clearDepth);

    if (clMatrixStack* ms = clMatrixStack::getInstance()) {
        ms->LoadMatrix(MATRIX_PROJECTION, shift);
        ms->MultMatrix(MATRIX_PROJECTION, p);
        ms->LoadIdentity(MATRIX_MODEL);
        ms->LoadIdentity(MATRIX_VIEW);
        ms->SetType(MATRIX_VIEW);
    }
}
