// clDrawShadowVolume: a stencil-shadow slot's volume as a model instance.
// The stencil shadows live below model drawing and see only clShadowVolume;
// whoever creates them installs Make as their volume factory, so that each
// slot holds its own instance of the volume model file.
#pragma once

#include "common/ShadowVolume.h"
#include "draw/DrawObject.h"

class clDrawShadowVolume : public clShadowVolume {
public:
    // No options, no course: the slots draw the geometry only.
    explicit clDrawShadowVolume(const char* path);

    void setWorldMatrix(const clMatrix44f& m) override { *m_object.getMatrix() = m; }
    void drawMeshOnly(float dy, float dz) override { m_object.drawMeshOnly(dy, dz); }

    // The factory for clStencilShadow::setVolumeFactory.
    static clShadowVolume* Make(const char* path) { return new clDrawShadowVolume(path); }

private:
    clDrawObject m_object;
};
