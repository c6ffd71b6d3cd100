/*
 * Builds a node tree from model records, walks it in the draw passes and poses it for animated
 * instances. A constructor makes the node's meshes and children and then reports to clDrawObject
 * through link, so a whole subtree stands once its root is constructed. The passes work on the
 * model matrix stack, with a push and a pop around each node. For animation setMotion blends a
 * stored pose, effectMotion turns it into the local matrix, and setBone comes last because it
 * reads other nodes' matrices.
 */
#include "draw/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "draw/DrawMesh.h"
#include "draw/DrawMeshAnim.h"
#include "draw/DrawMeshNorm.h"
#include "draw/DrawNodeAnim.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/QVView.h"
#include "graphics/MatrixStack.h"

using namespace nsDrawTransform;

clDrawNode::clDrawNode(clDrawObject* object, clDrawNode* parent_, const MDLNode* source_, bool animated)
    : parent(parent_), flags(0), sphereRadius(0) {
    if (source_) source = *source_;
    if (!object || !source) return;
    build(object, animated);
}

// Runs inside the base constructor: for a clDrawNodeAnim the rest and pose members are not set yet
// when link receives this, so link may store the pointer but not read the pose.
void clDrawNode::build(clDrawObject* object, bool animated) {
    if (source.visible()) flags |= FLAG_SHOWN;
    baseMatrix = Matrix(source.transform());
    matrix = baseMatrix;
    sphereCenter = source.boundCenter();
    sphereRadius = source.boundRadius() * (animated ? 2.0f : 1.0f);
    for (int i = 0; i < source.meshCount(); ++i) {
        const MDLMesh m = source.mesh(i);
        if (animated)
            meshes.push_back(new clDrawMeshAnim(object, &m));
        else
            meshes.push_back(new clDrawMeshNorm(object, &m));
    }
    // FLAG_SUBTREE means a mesh exists here or somewhere below. A child is complete when its
    // constructor returns, so the flag read from it in the loop is final.
    if (!meshes.empty()) flags |= FLAG_SUBTREE;
    for (int i = 0; i < source.childCount(); ++i) {
        const MDLNode c = source.child(i);
        clDrawNode* child =
            animated ? new clDrawNodeAnim(object, this, &c, true) : new clDrawNode(object, this, &c, false);
        children.push_back(child);
        if (child->flags & FLAG_SUBTREE) flags |= FLAG_SUBTREE;
    }
    // Linking after the children puts the name lists in post-order: a child's entry comes before
    // its parent's.
    object->link(&source, this);
}

clDrawNode::~clDrawNode() {
    for (clDrawMesh* m : meshes) delete m;
    for (clDrawNode* c : children) delete c;
}

// Tests the sphere with the matrix now on the stack, so a pass has to multiply in the node's
// matrix first. With no matrix stack or no active view the node counts as visible.
bool clDrawNode::checkFrustum() {
    const clMatrixStack* ms = clMatrixStack::getInstance();
    if (!ms) return true;
    float M[16];
    ms->GetMatrix(M, MATRIX_MODELVIEW);
    const clVector3f& s = sphereCenter;
    const clVector3f c(M[0] * s.x + M[4] * s.y + M[8] * s.z + M[12],
                       M[1] * s.x + M[5] * s.y + M[9] * s.z + M[13],
                       M[2] * s.x + M[6] * s.y + M[10] * s.z + M[14]);
    const clQVVIEW* view = clQVVIEW::active;
    // The longest axis column scales the radius: axis lengths 1, 2 and 1 give s2 = 4, and a radius
    // of 3 is tested as 6. With all axes zero the node is culled.
    if (GetCalcPostureMatrix()) {
        float s2 = 0.0f;
        for (int col = 0; col < 3; ++col) {
            const float* a = M + 4 * col;
            s2 = std::max(s2, a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        }
        if (s2 == 0.0f) return false;
        return !view || view->chkFrustum(c, std::sqrt(s2) * sphereRadius);
    }
    return !view || view->chkFrustumX2(c, sphereRadius * sphereRadius);
}

// Recurses to the root and multiplies on the way back, parent on the left. The instance's own
// placement matrix is not included.
void clDrawNode::getModelMatrix(clMatrix44f* out) const {
    if (!out) return;
    if (!parent) {
        *out = matrix;
        return;
    }
    clMatrix44f p;
    parent->getModelMatrix(&p);
    *out = AffineProduct(p, matrix);
}

void clDrawNode::getModelPosition(clVector3f* out) const {
    if (!out) return;
    clMatrix44f m;
    getModelMatrix(&m);
    *out = clVector3f(m[12], m[13], m[14]);
}

// Children get this node's own shown flag, not the combined state of its ancestors: a hidden node
// also silences its direct children, but a shown grandchild under a shown child is drawn. A failed
// cull drops this node's meshes alone.
void clDrawNode::draw(bool queueAlpha, float alpha, const clVector3f& offsetColor, bool parentShown) {
    if (!(flags & FLAG_SUBTREE)) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    ms->PushMatrix(MATRIX_MODEL);
    if (GetCalcPostureMatrix()) ms->MultMatrix(MATRIX_MODEL, matrix);
    const bool shown = (flags & FLAG_SHOWN) != 0;
    if (shown && parentShown && checkFrustum())
        for (clDrawMesh* m : meshes)
            if (m) m->draw(queueAlpha, alpha, offsetColor);
    for (clDrawNode* c : children) c->draw(queueAlpha, alpha, offsetColor, shown);
    ms->PopMatrix(MATRIX_MODEL);
}

void clDrawNode::drawShadow(bool parentShown) {
    if (!(flags & FLAG_SUBTREE)) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    ms->PushMatrix(MATRIX_MODEL);
    ms->MultMatrix(MATRIX_MODEL, matrix);
    const bool shown = (flags & FLAG_SHOWN) != 0;
    if (shown && parentShown)
        for (clDrawMesh* m : meshes)
            if (m) m->drawShadow();
    for (clDrawNode* c : children) c->drawShadow(shown);
    ms->PopMatrix(MATRIX_MODEL);
}

void clDrawNode::drawMeshOnly(bool parentShown) {
    if (!(flags & FLAG_SUBTREE)) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    ms->PushMatrix(MATRIX_MODEL);
    ms->MultMatrix(MATRIX_MODEL, matrix);
    const bool shown = (flags & FLAG_SHOWN) != 0;
    if (shown && parentShown)
        for (clDrawMesh* m : meshes)
            if (m) m->drawMeshOnly();
    for (clDrawNode* c : children) c->drawMeshOnly(shown);
    ms->PopMatrix(MATRIX_MODEL);
}

void clDrawNode::drawAlpha(const clVector3f& offsetColor) {
    if (!(flags & FLAG_SUBTREE)) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    ms->PushMatrix(MATRIX_MODEL);
    ms->MultMatrix(MATRIX_MODEL, matrix);
    if ((flags & FLAG_SHOWN) && checkFrustum())
        for (clDrawMesh* m : meshes)
            if (m) m->drawAlpha(offsetColor);
    for (clDrawNode* c : children) c->drawAlpha(offsetColor);
    ms->PopMatrix(MATRIX_MODEL);
}

// ---- animated nodes

clDrawNodeAnim::clDrawNodeAnim(clDrawObject* object, clDrawNode* parent_, const MDLNode* source_,
                               bool animated)
    : clDrawNode(object, parent_, source_, animated), poseRotation{1, 0, 0, 0}, poseScale(1, 1, 1) {
    if (!source) return;
    const MDLTransform t = source.transform();
    restMatrix = Matrix(t);
    invRestMatrix = Inverse(restMatrix);
    invBindMatrix = Inverse(Matrix(source.bindTransform()));
    poseRotation = Quaternion(t.rotation);
    poseScale = clVector3f(t.scale[0], t.scale[1], t.scale[2]);
    poseTranslation = clVector3f(t.translation[0], t.translation[1], t.translation[2]);
}

void clDrawNodeAnim::getModelMatrix(float* out) const {
    if (!out) return;
    clMatrix44f m;
    clDrawNode::getModelMatrix(&m);
    std::copy(m.data(), m.data() + 16, out);
}

void clDrawNodeAnim::setMotion(float weight) {
    if (source) setMotion(source.transform(), weight);
}

// Moves the current pose toward the target, so successive calls layer and their order matters.
// Scale 1 toward 3 at weight 0.25 gives 1.5; 1 or more replaces the pose, 0 or less leaves it.
void clDrawNodeAnim::setMotion(const MDLTransform& t, float weight) {
    if (weight <= 0.0f) return;
    const stQuat target = Quaternion(t.rotation);
    const clVector3f ts(t.scale[0], t.scale[1], t.scale[2]);
    const clVector3f tt(t.translation[0], t.translation[1], t.translation[2]);
    if (weight >= 1.0f) {
        poseRotation = target;
        poseScale = ts;
        poseTranslation = tt;
        return;
    }
    const stQuat& q = poseRotation;
    const float d = target.w * q.w + target.x * q.x + target.y * q.y + target.z * q.z;
    if (1.0f - d * d != 0.0f) {
        // q and -q are the same rotation, so a negative dot product flips the old one to blend the
        // shorter way: d = -0.5 with weight 0.25 gives s = -0.75.
        const float s = (d < 0.0f ? -1.0f : 1.0f) * (1.0f - weight);
        stQuat n{target.w * weight + q.w * s, target.x * weight + q.x * s, target.y * weight + q.y * s,
                 target.z * weight + q.z * s};
        const float l = n.w * n.w + n.x * n.x + n.y * n.y + n.z * n.z;
        if (l > 0.0f) {
            float r = 1.0f / std::sqrt(l);
            r = r * (3.0f - l * r * r) / 2.0f;
            n.w *= r;
            n.x *= r;
            n.y *= r;
            n.z *= r;
        }
        poseRotation = n;
    }
    poseScale = poseScale + (ts - poseScale) * weight;
    poseTranslation = poseTranslation + (tt - poseTranslation) * weight;
}

void clDrawNodeAnim::effectMotion() { matrix = PoseMatrix(poseRotation, poseScale, poseTranslation); }

// Read right to left, the product takes a vertex through the skin's rest matrix, the bone's
// inverse bind matrix, the bone's current model matrix and the skin's inverse rest matrix. A bone
// standing at its bind matrix gives the identity.
void clDrawNodeAnim::setBone(clDrawNodeAnim* bone, int boneId) {
    if (!bone) return;
    clMatrix44f B;
    bone->clDrawNode::getModelMatrix(&B);
    const clMatrix44f m =
        AffineProduct(AffineProduct(AffineProduct(invRestMatrix, B), bone->invBindMatrix), restMatrix);
    for (clDrawMesh* mesh : meshes)
        if (clDrawMeshAnim* a = dynamic_cast<clDrawMeshAnim*>(mesh)) a->setBone(m.data(), boneId);
}
