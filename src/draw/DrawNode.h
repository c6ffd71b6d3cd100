// clDrawNode: one node of a model instance's tree: its local matrix, its
// bounding sphere, its meshes and children. The passes walk the subtree,
// cull each node by its sphere and draw the meshes of shown nodes. Other
// subsystems show and hide parts through the two flag bits.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "draw/ModelFormat.h"

class clDrawObject;
class clDrawMesh;

class clDrawNode {
public:
    enum { FLAG_SHOWN = 0x1, FLAG_SUBTREE = 0x2 };

    clDrawNode(clDrawObject* object, clDrawNode* parent, const MDLNode* source, bool animated);
    virtual ~clDrawNode();
    clDrawNode(const clDrawNode&) = delete;
    clDrawNode& operator=(const clDrawNode&) = delete;

    virtual bool checkFrustum();

    clMatrix44f* getMatrix() { return &matrix; }
    const clMatrix44f* getBaseMatrix() const { return &baseMatrix; }
    // The product of the local matrices from the root down to this node.
    void getModelMatrix(clMatrix44f* out) const;
    void getModelPosition(clVector3f* out) const;

    void draw(bool queueAlpha, float alpha, const clVector3f& offsetColor, bool parentShown);
    void drawShadow(bool parentShown);
    void drawMeshOnly(bool parentShown);
    void drawAlpha(const clVector3f& offsetColor);

    MDLNode source;
    clDrawNode* parent;
    uint32_t flags;
    clMatrix44f baseMatrix;
    clMatrix44f matrix;
    clVector3f sphereCenter;
    float sphereRadius;
    std::vector<clDrawMesh*> meshes;    // owned; a merged-away slot is null
    std::vector<clDrawNode*> children;  // owned

protected:
    // Builds meshes, children and links; the animated class calls it too.
    void build(clDrawObject* object, bool animated);
};
