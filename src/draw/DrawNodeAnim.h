// clDrawNodeAnim: the node of an animated instance. Motions blend its pose
// (quaternion, scale, translation), effectMotion turns the pose into its
// matrix, and setBone hands its skinned meshes their bone matrices. Animated
// nodes are never culled.
#pragma once

#include "draw/DrawNode.h"
#include "draw/DrawTransform.h"

class clDrawNodeAnim : public clDrawNode {
public:
    clDrawNodeAnim(clDrawObject* object, clDrawNode* parent, const MDLNode* source, bool animated);

    bool checkFrustum() override { return true; }
    void getModelMatrix(float* out) const;

    void setMotion(float weight);  // toward the rest pose
    void setMotion(const MDLTransform& transform, float weight);
    void effectMotion();
    void setBone(clDrawNodeAnim* bone, int boneId);

    clMatrix44f restMatrix;
    clMatrix44f invRestMatrix;
    clMatrix44f invBindMatrix;
    nsDrawTransform::stQuat poseRotation;
    clVector3f poseScale;
    clVector3f poseTranslation;
};
