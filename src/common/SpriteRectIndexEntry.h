// clSpriteRectIndexEntry: a picture cut into a grid of equal cells (a font
// page); selecting a cell sets the texture coordinates to it.
#pragma once

#include "common/SpriteEntry.h"

class clSpriteRectIndexEntry : public clSpriteEntry {
public:
    clSpriteRectIndexEntry(int image, int columns, int rows, float cellWidth, float cellHeight);
    void setIndex(int cell);  // a cell outside the grid changes nothing

    int columns;
    int rows;
    float origin[2] = {0, 0};
    float cellSize[2];
    float cellUv[2] = {0, 0};
};
