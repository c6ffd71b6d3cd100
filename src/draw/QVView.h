// clQVVIEW: the camera frame of one 3D drawing pass: viewport, clear colour
// and depth, a perspective projection with an optional off-axis shift, and
// four side planes for quick bounding-sphere tests. Setting a view up makes
// it the active view whose frustum the drawers test against. Eye space is
// GL's: the eye looks along -z, so visible points have negative z.
#pragma once

#include "common/Vector.h"

class clQVVIEW {
public:
    enum emPlane { PLANE_TOP = 0, PLANE_BOTTOM = 1, PLANE_LEFT = 2, PLANE_RIGHT = 3 };

    clQVVIEW(int x, int y, int width, int height, float fovy, float nearClip, float farClip);
    ~clQVVIEW() {}

    void setClearColor(float r, float g, float b, float a);
    void setClearDepthZ(float z);
    void setProjection(float fovy);  // degrees
    void setViewPos(int x, int y);
    void setViewSize(int width, int height);
    void setClip(float farClip, float nearClip);
    void getClip(float* farClip, float* nearClip) const;
    float setCullFar(float distance);  // returns the previous distance
    float getCullFar() const { return cullFar; }
    void setPerspectiveCenterX(float x) { perspectiveCenterX = x; }
    void setPerspectiveCenterY(float y) { perspectiveCenterY = y; }
    // Recomputes the planes; callers that change the projection, size or
    // shift call it themselves.
    void setFrustum();

    void setupView();
    // As setupView, with the stereoscopic monitor's projection when it is on.
    void setupViewMonitor3D();

    // Sphere centre in eye space; false when the sphere is surely outside.
    bool chkFrustum(const clVector3f& center, float radius) const;
    // The same with the squared radius; this one also drops spheres between
    // the near plane and the eye.
    bool chkFrustumX2(const clVector3f& center, float radiusSquared) const;

    static clQVVIEW* active;  // the view set up last

    int viewX, viewY, viewWidth, viewHeight;
    float perspectiveCenterX, perspectiveCenterY;  // 1 = half the viewport
    float aspect;
    float fovy;
    float clearDepthZ;
    float clearDepth;
    bool dirty;
    float clipFar, clipNear;
    float cullFar;
    bool frustumCheck;   // false: every sphere is visible
    float planes[4][4];  // unit normal pointing out, distance (always -0)
    float clearColor[4];

private:
    void setup(bool monitor3D);
};
