// clDrawPolygonVBO: a vertex buffer of fixed capacity that its owner refills
// and draws every batch with a material of its own (the particle quads).
// Vertices are appended all or nothing; Draw uploads only what was appended
// since the last upload and always draws through the fixed pipeline.
#pragma once

#include <memory>

#include "common/Vector.h"
#include "draw/DrawMaterial.h"
#include "draw/ModelFormat.h"
#include "graphics/mesh/MeshVBO.h"

class clDrawPolygonVBO {
public:
    clDrawPolygonVBO(unsigned capacity, int primitiveType, bool useTexture, bool useColor, bool useNormal);
    ~clDrawPolygonVBO();
    clDrawPolygonVBO(const clDrawPolygonVBO&) = delete;
    clDrawPolygonVBO& operator=(const clDrawPolygonVBO&) = delete;

    // False, nothing appended, for 0 vertices or more than GetFreeSize.
    bool AddVertex(unsigned count, const clVector3f* positions, const clVector2f* uvs,
                   const clVector4f* colors, const clVector3f* normals);
    // Makes the texture-table slot the material's diffuse texture, holding one
    // reference on it; with setBlend, picks blending or the cut-out alpha
    // test for it (result 1 or 0). Without, the GL texture or -1.
    int SetTexture(int textureIndex, bool setBlend);
    void SetUseMaterial(bool use) { useMaterial = use; }
    void Draw();
    void Clear();
    unsigned GetFreeSize() const { return capacity - count; }

    unsigned capacity;
    clMeshVBO mesh;
    std::unique_ptr<clDrawMaterial> material;
    unsigned count;
    unsigned long attribute;
    bool dirty;
    bool useMaterial;
};

// The first mesh of a model (a node's own meshes before its children) with
// its node, stored only while *mesh is a null view; the result counts every
// mesh below start (GetMeshNode) or in the whole model (GetMesh).
int GetMesh(const MDLRoot* root, MDLNode* node, MDLMesh* mesh);
int GetMeshNode(const MDLNode* start, MDLNode* node, MDLMesh* mesh);
