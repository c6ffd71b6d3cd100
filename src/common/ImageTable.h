// The image table: every 2D picture of the game is a row of ImageFileList,
// named by its row index (the image id), and ImageUVList cuts rectangles out
// of a few atlas pictures. Both are generated sources. The path fix-up runs
// once at start-up and is undone at tear-down.
#pragma once

#include "common/ImageResourceManager.h"

enum { IMAGE_FILE_COUNT = 2341, IMAGE_UV_COUNT = 407 };

struct stImageUVData {
    int imageId;      // atlas picture holding the rectangle
    float uv[4];      // left, top, right, bottom
    float uvSize[2];  // right - left, bottom - top
    float pivot[2];
};

extern clImageResourceManager::stFileData ImageFileList[IMAGE_FILE_COUNT];
extern const stImageUVData ImageUVList[IMAGE_UV_COUNT];

// Rows naming a "-nitro_nos" file that is missing point at the path without
// that fragment until RestoreImageFileNames.
void ExchangeImageFileNames();
void RestoreImageFileNames();
// The same on any table (tests).
void ExchangeImageFileNames(clImageResourceManager::stFileData* table, int count);
void RestoreImageFileNames(clImageResourceManager::stFileData* table, int count);
