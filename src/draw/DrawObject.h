// clDrawObject: one drawable instance of a pooled model file: its node tree,
// materials and meshes, placed by its matrix, optionally driven by motions
// and bones, and drawn in the opaque, alpha, shadow and bare-mesh passes.
// Two name lists map the file's node names to the instance's nodes: one for
// lookups by other subsystems, one for the nodes motions drive.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawNamedNode.h"
#include "draw/ModelFormat.h"

class clModel;
class clDrawMesh;
class clDrawMotion;
class clDrawNode;

class clDrawObject {
public:
    enum { FLAG_ANIMATED = 0x1 };

    struct stBoneLink {
        clDrawNode* skinNode;  // animated nodes, filled in by link
        clDrawNode* boneNode;
        int boneId;
    };
    struct stMeshList {
        clDrawNode* node;
        clDrawMesh* mesh;
    };

    clDrawObject(const char* path, bool animated, bool materialFlagA, bool materialFlagB, enCourseId course);
    ~clDrawObject();
    clDrawObject(const clDrawObject&) = delete;
    clDrawObject& operator=(const clDrawObject&) = delete;

    void update();
    void draw(bool queueAlpha, bool applyMatrix, bool unused = false);
    void drawAlpha(bool applyMatrix);
    void drawShadow(float offsetY, float offsetZ);
    void drawMeshOnly(float offsetY, float offsetZ);

    clDrawMaterial* getMaterial(int index) const;
    clMatrix44f* getMatrix() { return &matrix; }
    clDrawNode* getNamedNode(const char* name) const;   // exact name
    clDrawNode* getNamedNode2(const char* name) const;  // name after its last '.'
    clDrawNode* getNode(const char* name) const;        // the motion nodes, exact
    clDrawNode* getNode2(const char* name) const;
    clMatrix44f* getMatrix(const char* name) const;
    clMatrix44f* getMatrix2(const char* name) const;

    clDrawMotion* createMotion(const char* path, float frame, float interval);
    void destroyMotion(clDrawMotion* motion);
    void setMotion(clDrawMotion* motion, float weight = 1.0f);
    void effectMotion();
    void clearMaterialAnim();

    void link(const MDLNode* source, clDrawNode* node);
    // Rebuilds the meshes that share their six texture slots (and their
    // node's placement) into one mesh each; nothing for animated instances.
    void mergeMesh(bool onlyShown);

    const MDLRoot* getRoot() const { return root; }
    int getNodeCount() const { return static_cast<int>(nodes.size()); }
    clDrawNode* getRootNode(int i) const;
    const std::vector<clDrawNamedNode>& getNamedNodes() const { return namedNodes; }
    const std::vector<clDrawNamedNode>& getMotionNodes() const { return motionNodes; }

    std::unique_ptr<clModel> model;
    const MDLRoot* root;
    uint32_t flags;
    clMatrix44f matrix;
    std::vector<clDrawMaterial*> materials;  // owned
    std::vector<clDrawNamedNode> namedNodes;
    std::vector<clDrawNamedNode> motionNodes;
    std::vector<clDrawNode*> nodes;  // owned roots
    bool billboard;
    float alpha;
    clVector3f offsetColor;
    std::vector<stBoneLink> boneLinks;

private:
    void place(bool applyMatrix);
    void closePass();
};

// Appends the meshes below node, children first (post-order).
void getMeshList(std::vector<clDrawObject::stMeshList>* list, clDrawNode* node, bool onlyShown);
