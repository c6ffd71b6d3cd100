/*
 * Computes the four corners, and for sheet cells the texture coordinates, of the sprite entries.
 * Plain entries build their corners from centre, scale, rotation and position, while matrix
 * entries send a local rectangle through mapCorners. Sizes come from the image resource manager,
 * and an unknown size counts as 0 x 0, which collapses the sprite to a point. Setters of plain
 * entries only store values and clear applied; applyUser does the arithmetic.
 */
#include "common/SpriteEntry.h"

#include <cmath>

#include "common/ImageResourceManager.h"
#include "common/SpriteMatrixEntry.h"
#include "common/SpriteRectIndexEntry.h"

namespace {

const float kZero[2] = {0.0f, 0.0f};

// The picture's size; ids outside the table count as 0 x 0.
const float* SizeOf(int image) {
    const clImageResourceManager* m = clImageResourceManager::getInstance();
    const float* s = m ? m->getSize(image) : nullptr;
    return s ? s : kZero;
}

}  // namespace

clSpriteRootEntry::clSpriteRootEntry(int image_) : image(image_) {}

void clSpriteEntry::applyUser() {
    const float* size = SizeOf(image);
    const float w = size[0], h = size[1];
    // The centre is a fraction of the picture and becomes the pivot: width 100, centre 0.5 and
    // scale 2 give x from -100 to 100.
    const float px = center[0] * w, py = center[1] * h;
    const float x0 = -px * scale[0], x1 = (w - px) * scale[0];
    const float y0 = -py * scale[1], y1 = (h - py) * scale[1];
    float c[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (rotate != 0.0f) {
        const float s = std::sin(rotate), k = std::cos(rotate);
        for (auto& p : c) {
            const float x = p[0], y = p[1];
            p[0] = k * x - s * y;
            p[1] = s * x + k * y;
        }
    }
    // Position is added last, so scaling and rotation leave the pivot exactly on it.
    for (int i = 0; i < 4; ++i) {
        corner[i][0] = c[i][0] + position[0];
        corner[i][1] = c[i][1] + position[1];
        corner[i][2] = position[2];
    }
}

void clSpriteEntry::setCenter(nsSprite::emCenterMode mode) {
    static const float center_list[9][2] = {{0, 0},    {0.5f, 0}, {1, 0},    {0, 0.5f}, {0.5f, 0.5f},
                                            {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
    // An unknown mode keeps the current centre.
    if (mode < 0 || mode > 8) return;
    center[0] = center_list[mode][0];
    center[1] = center_list[mode][1];
    applied = false;
}

void clSpriteEntry::setPosition(float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
    applied = false;
}

void clSpriteEntry::setScale(float x, float y) {
    scale[0] = x;
    scale[1] = y;
    applied = false;
}

void clSpriteEntry::setRotate(float radians) {
    rotate = radians;
    applied = false;
}

clSpriteRectIndexEntry::clSpriteRectIndexEntry(int image_, int columns_, int rows_, float cellWidth,
                                               float cellHeight)
    : clSpriteEntry(image_), columns(columns_), rows(rows_), cellSize{cellWidth, cellHeight} {
    const clImageResourceManager* m = clImageResourceManager::getInstance();
    const float* real = m ? m->getRealSize(image) : nullptr;
    // Guards the divisions; without a usable size cellUv keeps its initial value.
    if (real && real[0] > 0.0f && real[1] > 0.0f) {
        cellUv[0] = cellWidth / real[0];
        cellUv[1] = cellHeight / real[1];
    }
    setIndex(0);
}

void clSpriteRectIndexEntry::setIndex(int cell) {
    // Also keeps a zero column count away from the division below.
    if (cell < 0 || columns <= 0) return;
    // Cells run row by row: with 4 columns, cell 6 is row 1, column 2.
    const int row = cell / columns, column = cell % columns;
    // A cell outside the grid leaves the previous one showing.
    if (row >= rows || column >= columns) return;
    const float left = origin[0] + column * cellUv[0], top = origin[1] + row * cellUv[1];
    const float u[4][2] = {
        {left, top}, {left + cellUv[0], top}, {left + cellUv[0], top + cellUv[1]}, {left, top + cellUv[1]}};
    for (int i = 0; i < 4; ++i) {
        uv[i][0] = u[i][0];
        uv[i][1] = u[i][1];
    }
    applied = false;
}

void clSpriteMatrixEntry::mapCorners(const float local[4][2]) {
    for (int i = 0; i < 4; ++i) {
        const float x = local[i][0], y = local[i][1];
        corner[i][0] = matrix[0] * x + matrix[1] * y + matrix[4];
        corner[i][1] = matrix[2] * x + matrix[3] * y + matrix[5];
        corner[i][2] = depth;
    }
}

void clSpriteMatrixEntry::applyUser() {
    const float* size = SizeOf(image);
    // The local origin is the picture's left top corner, so the matrix alone sets pivot, size and
    // place.
    const float local[4][2] = {{0, 0}, {size[0], 0}, {size[0], size[1]}, {0, size[1]}};
    mapCorners(local);
}

void clSpriteMatrixEntryUV::applyUser() {
    const float* size = SizeOf(image);
    // rectScale cuts the picture's size down to the rectangle: width 200, scale 0.25 and centre
    // 0.5 give x from -25 to 25.
    const float x0 = -center[0] * size[0] * rectScale[0], x1 = (1 - center[0]) * size[0] * rectScale[0];
    const float y0 = -center[1] * size[1] * rectScale[1], y1 = (1 - center[1]) * size[1] * rectScale[1];
    const float local[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    mapCorners(local);
}
