// clDrawMeshAnim: the mesh of an animated model. It carries its vertices' bone
// weights and one matrix per bone slot, and is never culled.
#pragma once

#include <vector>

#include "common/Matrix.h"
#include "draw/DrawMesh.h"

class clDrawMeshAnim : public clDrawMesh {
public:
    clDrawMeshAnim(clDrawObject* object, const MDLMesh* mesh);
    ~clDrawMeshAnim() override;

    void draw(bool queueAlpha, float alpha, const clVector3f& offsetColor) override;
    void drawShadow() override;
    void drawMeshOnly() override;
    void drawAlpha(const clVector3f& offsetColor) override;
    // Stores the 16 floats for the slot of boneId, when the mesh has one.
    void setBone(const float* matrix, int boneId);
    int checkFrustum();

    int boneCount;
    std::vector<int> boneIds;
    std::vector<clMatrix44f> boneMatrix;
};
