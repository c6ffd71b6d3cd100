// clSpriteAnimeDummyBox: stands in for a picture of an animation and only
// stores where the animation would show it (matrix, position, scale, depth,
// colour transform), so a screen can place its own objects there.
#pragma once

#include "common/SpriteAnimeReplace.h"

class clSpriteAnimeDummyBox : public clSpriteAnimeReplace {
public:
    bool isMatrixType() const override { return true; }
    void setMatrix(const float* m) override;  // also sets position and scale
    void setScale(float x, float y) override;
    void setPosition(float x, float y) override;
    void setZ(float z) override { this->z = z; }
    void setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG, int addB,
                           int addA) override;

    float matrix[6] = {};  // m00, m01, tx, m10, m11, ty
    float position[2] = {0, 0};
    float z = 0.0f;
    float scale[2] = {1, 1};
    int colorTransform[8] = {};
};
