// clShadowVolume: what a stencil-shadow slot draws, one instance of the
// closed shadow-volume model. Model drawing supplies the instances
// (clDrawShadowVolume, a model object drawn as geometry only), and the race
// scene installs its factory when it creates the stencil shadows; until a
// factory is installed a slot holds none and draws nothing.
#pragma once

#include "common/Matrix.h"

class clShadowVolume {
public:
    virtual ~clShadowVolume() {}
    // The instance's placement, applied by drawMeshOnly.
    virtual void setWorldMatrix(const clMatrix44f& m) = 0;
    // Draws the meshes as geometry only on top of the current view, with dy and
    // dz added to the translation for this draw, and ends with the meshes'
    // client arrays switched off.
    virtual void drawMeshOnly(float dy, float dz) = 0;
};

// Makes a new instance of the model file at path; null when it cannot.
using tdShadowVolumeFactory = clShadowVolume* (*)(const char* path);
