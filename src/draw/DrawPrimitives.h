// clDrawPrimitives: a model file of exactly one mesh made into a small shape
// drawn many times per frame (exhaust flames, light cones, breakable pieces).
// bind sets the material, program and arrays up once per batch; each draw
// only places the shape, tests it against the view, sets its colour and
// draws; unbind ends the batch.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "draw/DrawNamedNode.h"
#include "graphics/RenderState.h"
#include "graphics/mesh/MeshVBO.h"

class clDrawMaterial;
class clDrawMotion;
class clDrawShader;
class clModel;

class clDrawPrimitives {
public:
    clDrawPrimitives(const char* path, bool envTexture, bool motionEnabled);
    ~clDrawPrimitives();
    clDrawPrimitives(const clDrawPrimitives&) = delete;
    clDrawPrimitives& operator=(const clDrawPrimitives&) = delete;

    // constantColor multiplies the shape by the draw colour through a free
    // texture unit's combiner.
    void bind(bool keepShaderSwitch, bool constantColor);
    void unbind();
    void draw(const clMatrix44f& matrix, const clVector4f& color);
    void draw(const clVector4f& color);
    bool checkFrustum_();

    clDrawMotion* createMotion(const char* path, float frame, float interval);
    void destroyMotion(clDrawMotion* motion);
    void setupMotion(clDrawMotion* motion);  // the motion's first node becomes baseMatrix

    std::unique_ptr<clDrawMaterial> material;
    clDrawShader* shader;
    stColorState savedColorState;
    std::unique_ptr<clModel> model;
    clMeshVBO mesh;
    clMatrix44f baseMatrix;
    float boundRadius;
    bool billboard;
    bool motionEnabled;
    bool invalid;
    bool blendForced;
    bool savedUseShader;
    int combineUnit;
    std::vector<clDrawNamedNode> namedNodes;
};
