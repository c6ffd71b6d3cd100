// clDrawMesh: one or more mesh records of a model made into one vertex buffer
// of a triangle list, drawn with its material in the four passes of a model
// instance. clDrawMeshNorm (rigid) and clDrawMeshAnim (skinned) draw it.
#pragma once

#include <vector>

#include "common/Vector.h"
#include "draw/ModelFormat.h"
#include "graphics/mesh/MeshVBO.h"

class clDrawObject;
class clDrawMaterial;

// Calls of clDrawMeshNorm::draw that passed the limit; the limit is off at 0.
extern int g_draw_count;
extern int g_draw_count_max;

class clDrawMesh {
public:
    clDrawMesh(clDrawObject* object, const MDLMesh* mesh, bool skinned);
    clDrawMesh(clDrawObject* object, const std::vector<const MDLMesh*>& meshes, bool skinned);
    virtual ~clDrawMesh();
    clDrawMesh(const clDrawMesh&) = delete;
    clDrawMesh& operator=(const clDrawMesh&) = delete;

    virtual void draw(bool queueAlpha, float alpha, const clVector3f& offsetColor) = 0;
    virtual void drawShadow() = 0;
    virtual void drawMeshOnly() = 0;
    virtual void drawAlpha(const clVector3f& offsetColor) = 0;

    // The material every mesh without one of its own draws with.
    static clDrawMaterial& defaultMaterial();

    int featureBits;
    MDLMesh mdlMesh;  // null view for a merged mesh
    clDrawMaterial* material;
    clMeshVBO vbo;
    clVector3f boundCenter;
    float boundRadius;
    int triangleCount;

protected:
    // Whether the bounding sphere under the composed matrix may be in view.
    bool sphereVisible(const clVector3f& center, float radius) const;
    void drawNow(float alpha, const clVector3f& offsetColor, bool hasColors);

private:
    void build(clDrawObject* object, const std::vector<const MDLMesh*>& meshes, bool skinned);
};
