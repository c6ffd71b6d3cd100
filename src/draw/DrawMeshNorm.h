// clDrawMeshNorm: the mesh of a rigid model, culled by its bounding sphere
// and counted in g_draw_count.
#pragma once

#include "draw/DrawMesh.h"

class clDrawMeshNorm : public clDrawMesh {
public:
    clDrawMeshNorm(clDrawObject* object, const MDLMesh* mesh);
    clDrawMeshNorm(clDrawObject* object, const std::vector<const MDLMesh*>& meshes);

    void draw(bool queueAlpha, float alpha, const clVector3f& offsetColor) override;
    void drawShadow() override;
    void drawMeshOnly() override;
    void drawAlpha(const clVector3f& offsetColor) override;
    int checkFrustum();
};
