// clDrawMaterialEx: a draw material with its animation: texture coordinates
// that scroll, a flip-book of texture cells, or a phase that scrolls a
// shader's colour texture. update() advances it once per frame.
#pragma once

#include "common/Matrix.h"
#include "draw/DrawMaterial.h"

class clDrawMaterialEx : public clDrawMaterial {
public:
    clDrawMaterialEx(const char* directory, const MDLRoot* root, const MDLMaterial* record,
                     bool materialFlagA, bool materialFlagB, enCourseId course);
    ~clDrawMaterialEx() override;

    void update() override;
    clDrawShader* setup(float alpha, int featureBits, bool hasColors) override;
    void cancel(bool popState) override;
    void clear() override;

    float stepU = 0, stepV = 0;
    int cell = 0;
    int cellCount = 0;
    float cellTimer = 0;
    float cellSpeed = 0;
    float phaseStep = 0;
    float phase = 0;
    clMatrix44f textureMatrix;  // elements 12 and 13: the U and V offsets
};
