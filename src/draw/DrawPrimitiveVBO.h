// clDrawPrimitiveVBO: many copies of one small mesh in one vertex buffer,
// drawn with a single call (smoke puffs, sparks, leaves, debris). Each copy
// is placed and tinted by rewriting its vertices on the processor; only the
// lists that changed are uploaded at the next draw, and draw takes the first
// n copies.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "graphics/mesh/MeshVBO.h"

class clDrawMaterial;
class clModel;

class clDrawPrimitiveVBO {
public:
    clDrawPrimitiveVBO(const char* path, int count, bool colorPerInstance, bool withNormals, bool alphaBlend);
    ~clDrawPrimitiveVBO();
    clDrawPrimitiveVBO(const clDrawPrimitiveVBO&) = delete;
    clDrawPrimitiveVBO& operator=(const clDrawPrimitiveVBO&) = delete;

    // index must lie in 0..instanceCount-1; others are ignored.
    void setMatrix(int index, const clMatrix44f& matrix);
    void setModulateColor(int index, const clVector4f& color);
    void setModulateAlpha(int index, float alpha);
    void setOffsetColor(int index, const clVector4f& color);
    void setOffsetColor(int index, const clVector3f& color);
    void setUVOffset(int index, const clVector2f& offset);
    void draw(bool keepShaderSwitch, int count);

    bool isIndexed() const { return indexed; }

    bool invalid;
    bool billboard;
    bool hasBaseMatrix;
    int instanceCount;
    std::unique_ptr<clModel> model;
    clMeshVBO mesh;
    std::unique_ptr<clDrawMaterial> material;
    clMatrix44f baseMatrix;
    int vertsPerInstance;
    int triangleCount;
    // Per list, the instances whose entries changed since their last upload.
    unsigned dirtyMask;
    std::vector<clVector3> basePositions;
    std::vector<clVector3> baseNormals;
    std::vector<clVector2> baseTexCoords;
    std::vector<clVector4> baseColors;

private:
    bool live(int index) const { return !invalid && index >= 0 && index < instanceCount; }
    void mark(unsigned bit, int index);
    template <class F>
    void writeColors(int index, F byteOf);

    bool indexed;
    // Lowest and one past the highest instance changed, per list bit.
    int dirtyLow[4], dirtyHigh[4];
};
