// clSpriteMatrixEntry: a picture placed by a 2 x 3 matrix (m00, m01, m10,
// m11, tx, ty); clSpriteMatrixEntryUV also covers only a part of the picture
// (rectScale) about a pivot.
#pragma once

#include "common/SpriteRootEntry.h"

class clSpriteMatrixEntry : public clSpriteRootEntry {
public:
    explicit clSpriteMatrixEntry(int image = -1) : clSpriteRootEntry(image) {}
    void applyUser() override;

    float matrix[6] = {1, 0, 0, 1, 0, 0};

protected:
    void mapCorners(const float local[4][2]);
};

class clSpriteMatrixEntryUV : public clSpriteMatrixEntry {
public:
    explicit clSpriteMatrixEntryUV(int image = -1) : clSpriteMatrixEntry(image) {}
    void applyUser() override;

    float rectScale[2] = {1, 1};
    float center[2] = {0, 0};
};
