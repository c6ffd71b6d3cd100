/*
 * Loads a model file into a drawable instance, poses it from motions and draws it pass by pass.
 * The constructor makes the materials and bone link slots before the nodes, since the nodes call
 * back into link, which fills the slots and both name lists. A motion frame is one or more
 * setMotion calls, then effectMotion, then the draw. The passes place the instance on the model
 * matrix stack and hand it to the root nodes. mergeMesh rewrites the trees of instances without
 * animation in place.
 */
#include "draw/DrawObject.h"

#include <cstring>

#include "common/Config.h"
#include "common/UseProgram.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterialEx.h"
#include "draw/DrawMeshNorm.h"
#include "draw/DrawMotion.h"
#include "draw/DrawNodeAnim.h"
#include "draw/DrawSwitch.h"
#include "draw/Model.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "graphics/mesh/MeshVBO.h"
#include "draw/DrawHost.h"

namespace {

const uint32_t kAnimFlags =
    MDLMaterial::FLAG_UV_SCROLL | MDLMaterial::FLAG_CELL_ANIME | MDLMaterial::FLAG_COLOR_UV_SCROLL;

// "body.arm.L" gives "L"; a name without a dot is returned whole. The result points into name and
// lives no longer than it.
const char* AfterDot(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name;
}

// The first match wins, so of two nodes with one name the earlier linked is found. The name asked
// for is compared as given, without cutting it at a dot.
clDrawNode* Find(const std::vector<clDrawNamedNode>& list, const char* name, bool afterDot) {
    if (!name) return nullptr;
    for (const clDrawNamedNode& e : list) {
        if (!e.name) continue;
        if (std::strcmp(afterDot ? AfterDot(e.name) : e.name, name) == 0) return e.node;
    }
    return nullptr;
}

bool UseIndexMesh() {
    const clConfig* c = clConfig::getInstance();
    return !c || c->USE_INDEX_MESH;
}

bool SameSlots(const clDrawMaterial* a, const clDrawMaterial* b) {
    return a->difSlot == b->difSlot && a->spcSlot == b->spcSlot && a->refSlot == b->refSlot &&
           a->envSlot == b->envSlot && a->nmlSlot == b->nmlSlot && a->colSlot == b->colSlot;
}

bool SameMatrix(const clMatrix44f& a, const clMatrix44f& b) {
    for (int i = 0; i < 16; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

// When the model yields no root the instance stays empty with flags at 0: there are no nodes to
// draw, and setMotion and effectMotion return at once.
clDrawObject::clDrawObject(const char* path, bool animated, bool materialFlagA, bool materialFlagB,
                           enCourseId course)
    : root(nullptr), flags(0), billboard(false), alpha(1.0f) {
    // Long model loads keep coins, sound and the link served.
    if (clDrawKeepAlive* app = clDrawKeepAlive::get()) app->SyncSystems();
    char directory[256] = "";
    if (path) {
        if (const char* slash = std::strrchr(path, '/')) {
            // The count includes the slash: in "data/a.mdl" it is at 4, so n is 5 and directory
            // becomes "data/". An n of 255 still leaves room for the terminator.
            const size_t n = static_cast<size_t>(slash - path) + 1;
            if (n < sizeof directory) {
                std::memcpy(directory, path, n);
                directory[n] = '\0';
            } else {
                path = nullptr;  // a directory beyond 255 characters is refused
            }
        }
    }
    model.reset(new clModel(path));
    root = model->getRoot();
    if (!root) return;
    if (animated) flags |= FLAG_ANIMATED;
    for (int i = 0; i < root->materialCount(); ++i) {
        const MDLMaterial rec = root->material(i);
        if (rec.flags() & kAnimFlags)
            materials.push_back(
                new clDrawMaterialEx(directory, root, &rec, materialFlagA, materialFlagB, course));
        else
            materials.push_back(
                new clDrawMaterial(directory, root, &rec, materialFlagA, materialFlagB, course));
    }
    // One slot per bone link record, at the same index, because link finds the record by the
    // slot's index. The node pointers stay null until the matching nodes are built.
    if (animated)
        for (int i = 0; i < root->boneLinkCount(); ++i)
            boneLinks.push_back({nullptr, nullptr, root->boneLink(i).boneId()});
    // Building a root builds its whole subtree, whose nodes call link on this half-built object,
    // so root and boneLinks have to be ready by now.
    for (int i = 0; i < root->rootNodeCount(); ++i) {
        const MDLNode n = root->rootNode(i);
        if (animated)
            nodes.push_back(new clDrawNodeAnim(this, nullptr, &n, true));
        else
            nodes.push_back(new clDrawNode(this, nullptr, &n, false));
    }
}

// Deleting the roots deletes their subtrees. The name lists go before the nodes they point at, and
// the model that holds the names goes last. Motions from createMotion are not tracked here and
// need destroyMotion.
clDrawObject::~clDrawObject() {
    namedNodes.clear();
    motionNodes.clear();
    for (clDrawNode* n : nodes) delete n;
    for (clDrawMaterial* m : materials) delete m;
    boneLinks.clear();
    model.reset();
}

clDrawNode* clDrawObject::getRootNode(int i) const {
    return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(i)] : nullptr;
}

// A node enters each name list at most once, under the first record that refers to it. Bone links
// are searched to the end, because one node can serve several of them.
void clDrawObject::link(const MDLNode* source, clDrawNode* node) {
    if (!root || !source) return;
    for (int i = 0; i < root->namedNodeCount(); ++i) {
        const MDLNamedNode e = root->namedNode(i);
        if (e.node() == *source) {
            namedNodes.push_back({e.name(), node});
            break;
        }
    }
    for (int i = 0; i < root->motionNodeCount(); ++i) {
        const MDLNamedNode e = root->motionNode(i);
        if (e.node() == *source) {
            motionNodes.push_back({e.name(), node});
            break;
        }
    }
    for (size_t i = 0; i < boneLinks.size(); ++i) {
        const MDLBoneLink rec = root->boneLink(static_cast<int>(i));
        if (rec.skinNode() == *source) boneLinks[i].skinNode = node;
        if (rec.boneNode() == *source) boneLinks[i].boneNode = node;
    }
}

void clDrawObject::update() {
    for (clDrawMaterial* m : materials)
        if (m->flags & clDrawMaterial::FLAG_ANIMATED) m->update();
}

void clDrawObject::clearMaterialAnim() {
    for (clDrawMaterial* m : materials)
        if (m->flags & clDrawMaterial::FLAG_ANIMATED) m->clear();
}

clDrawMaterial* clDrawObject::getMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(materials.size())) return nullptr;
    return materials[static_cast<size_t>(index)];
}

clDrawNode* clDrawObject::getNamedNode(const char* name) const { return Find(namedNodes, name, false); }
clDrawNode* clDrawObject::getNamedNode2(const char* name) const { return Find(namedNodes, name, true); }
clDrawNode* clDrawObject::getNode(const char* name) const { return Find(motionNodes, name, false); }
clDrawNode* clDrawObject::getNode2(const char* name) const { return Find(motionNodes, name, true); }
clMatrix44f* clDrawObject::getMatrix(const char* name) const {
    clDrawNode* n = getNamedNode(name);
    return n ? n->getMatrix() : nullptr;
}
clMatrix44f* clDrawObject::getMatrix2(const char* name) const {
    clDrawNode* n = getNamedNode2(name);
    return n ? n->getMatrix() : nullptr;
}

// Multiplies onto the top of the model stack, so callers push first. A billboard takes its
// position, then the transposed view rotation, which cancels the camera's turn, then its own
// rotation and scale. The translation is cleared in the last two factors so that the position is
// applied once.
void clDrawObject::place(bool applyMatrix) {
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!billboard) {
        if (applyMatrix) ms->MultMatrix(MATRIX_MODEL, matrix);
        return;
    }
    clMatrix44f v = *ms->GetMatrix(MATRIX_VIEW);
    v[12] = v[13] = v[14] = 0.0f;
    if (applyMatrix) {
        clMatrix44f t;
        t[12] = matrix[12];
        t[13] = matrix[13];
        t[14] = matrix[14];
        ms->MultMatrix(MATRIX_MODEL, t);
    }
    ms->MultTransposeMatrix(MATRIX_MODEL, v);
    if (applyMatrix) {
        clMatrix44f r = matrix;
        r[12] = r[13] = r[14] = 0.0f;
        ms->MultMatrix(MATRIX_MODEL, r);
    }
}

void clDrawObject::closePass() {
    clDrawManager* dm = clDrawManager::getInstance();
    if (dm) {
        if (GetUseShaderFlag()) {
            dm->useShader = false;
            dm->endShader();
        }
        dm->endMaterial();
    }
    clMeshVBO::forcibly_cancel();
}

void clDrawObject::draw(bool queueAlpha, bool applyMatrix, bool) {
    clDrawManager* dm = clDrawManager::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!ms || !rs) return;
    // The manager's shader is switched on only while no GL program is in use, so a program the
    // caller has bound is not overridden.
    if (dm && GetGLUseProgram() == 0 && GetUseShaderFlag()) dm->useShader = true;
    ms->PushMatrix(MATRIX_MODEL);
    place(applyMatrix);
    stColorState c = rs->GetColorState();
    for (float& f : c.color) f = 1.0f;
    rs->SetColorState(c);
    for (clDrawNode* n : nodes) n->draw(queueAlpha, alpha, offsetColor, true);
    ms->PopMatrix(MATRIX_MODEL);
    closePass();
}

void clDrawObject::drawAlpha(bool applyMatrix) {
    clDrawManager* dm = clDrawManager::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!ms || !rs) return;
    if (dm && GetGLUseProgram() == 0 && GetUseShaderFlag()) dm->useShader = true;
    ms->PushMatrix(MATRIX_MODEL);
    place(applyMatrix);
    stColorState c = rs->GetColorState();
    for (float& f : c.color) f = 1.0f;
    rs->SetColorState(c);
    for (clDrawNode* n : nodes) n->drawAlpha(offsetColor);
    ms->PopMatrix(MATRIX_MODEL);
    closePass();
}

void clDrawObject::drawShadow(float offsetY, float offsetZ) {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!ms || !rs) return;
    stWriteState w = rs->GetWriteState();
    stColorState c = rs->GetColorState();
    stTextureState t = rs->GetTextureState();
    rs->Push();
    ms->PushMatrix(MATRIX_MODEL);
    // place reads the matrix member, so the offsets are written into it for that one call. Putting
    // back saved values avoids the rounding of a subtraction: y = 2 with offset 0.5 is placed at
    // 2.5 and returns to exactly 2.
    const float y = matrix[13], z = matrix[14];
    matrix[13] += offsetY;
    matrix[14] += offsetZ;
    place(true);
    matrix[13] = y;
    matrix[14] = z;
    c.b.is_color_blend = 0;
    for (float& f : c.color) f = 1.0f;
    w.b.is_cull = 1;
    w.b.is_alpha_test = 0;
    w.b.is_depth_test = 1;
    w.b.is_depth_mask = 1;
    w.cull_face = GL_BACK;
    w.shade_model = GL_FLAT;
    t[0].enable = false;
    if (rs->GetLightState().b.is_lighting) rs->SetLighting(false);
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetTextureState(t);
    rs->Setup();
    for (clDrawNode* n : nodes) n->drawShadow(true);
    ms->PopMatrix(MATRIX_MODEL);
    clMeshVBO::forcibly_cancel();
    rs->Pop();
}

// Uses the same temporary offset as drawShadow, but sets up no render state: the meshes are drawn
// with what the caller has set.
void clDrawObject::drawMeshOnly(float offsetY, float offsetZ) {
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!ms) return;
    ms->PushMatrix(MATRIX_MODEL);
    const float y = matrix[13], z = matrix[14];
    matrix[13] += offsetY;
    matrix[14] += offsetZ;
    place(true);
    matrix[13] = y;
    matrix[14] = z;
    for (clDrawNode* n : nodes) n->drawMeshOnly(true);
    ms->PopMatrix(MATRIX_MODEL);
    clMeshVBO::forcibly_cancel();
}

// The caller owns the motion until destroyMotion. Its node indices are positions in this
// instance's motionNodes.
clDrawMotion* clDrawObject::createMotion(const char* path, float frame, float interval) {
    return new clDrawMotion(motionNodes, path, frame, interval);
}

void clDrawObject::destroyMotion(clDrawMotion* motion) { delete motion; }

// Driven nodes blend toward the motion, the others toward their rest pose at the same weight.
// Calls layer in order: one motion at 1, then a second at 0.3, leaves scale and translation at 70
// percent of the first and 30 percent of the second.
void clDrawObject::setMotion(clDrawMotion* motion, float weight) {
    if (!(flags & FLAG_ANIMATED) || !motion) return;
    for (size_t i = 0; i < motionNodes.size(); ++i) {
        clDrawNodeAnim* n = dynamic_cast<clDrawNodeAnim*>(motionNodes[i].node);
        if (!n) continue;
        MDLTransform t;
        if (motion->getTransform(static_cast<int>(i), &t))
            n->setMotion(t, weight);
        else
            n->setMotion(weight);
    }
}

// The node matrices are renewed before the first setBone, which multiplies a bone's whole chain up
// to the root. In a single loop a skin could be given a parent matrix from the previous frame.
// Links that lack a node are skipped.
void clDrawObject::effectMotion() {
    if (!(flags & FLAG_ANIMATED)) return;
    for (const clDrawNamedNode& e : motionNodes)
        if (clDrawNodeAnim* n = dynamic_cast<clDrawNodeAnim*>(e.node)) n->effectMotion();
    for (const stBoneLink& l : boneLinks) {
        clDrawNodeAnim* skin = dynamic_cast<clDrawNodeAnim*>(l.skinNode);
        clDrawNodeAnim* bone = dynamic_cast<clDrawNodeAnim*>(l.boneNode);
        if (skin && bone) skin->setBone(bone, l.boneId);
    }
}

void getMeshList(std::vector<clDrawObject::stMeshList>* list, clDrawNode* node, bool onlyShown) {
    if (!list || !node) return;
    // With onlyShown a hidden node's own meshes stay out of the list, but its children are still
    // searched.
    if (!onlyShown || (node->flags & clDrawNode::FLAG_SUBTREE))
        for (clDrawNode* c : node->children) getMeshList(list, c, onlyShown);
    if (!onlyShown || (node->flags & clDrawNode::FLAG_SHOWN))
        for (clDrawMesh* m : node->meshes)
            if (m) list->push_back({node, m});
}

void clDrawObject::mergeMesh(bool onlyShown) {
    if (flags & FLAG_ANIMATED) return;  // skinned meshes keep their own buffers
    std::vector<stMeshList> list;
    list.reserve(50);
    for (clDrawNode* n : nodes) getMeshList(&list, n, onlyShown);
    const bool limited = UseIndexMesh();
    // Grouping is greedy: the first unmarked mesh becomes the head and takes in later ones that
    // fit. A marked mesh is a head already tried or a member already taken.
    std::vector<bool> marked(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        if (marked[i]) continue;
        marked[i] = true;
        stMeshList& head = list[i];
        if (!head.mesh || !head.node || !head.mesh->mdlMesh || !head.mesh->material) continue;
        clMatrix44f headModel;
        head.node->getModelMatrix(&headModel);
        std::vector<size_t> group = {i};
        long vertices = head.mesh->mdlMesh.vertexCount();
        for (size_t j = i + 1; j < list.size(); ++j) {
            stMeshList& e = list[j];
            if (marked[j] || !e.mesh || !e.node || !e.mesh->mdlMesh || !e.mesh->material) continue;
            if (!SameSlots(e.mesh->material, head.mesh->material)) continue;
            clMatrix44f model;
            e.node->getModelMatrix(&model);
            // A member is drawn under the head's node: only meshes placed
            // exactly like it may join.
            if (!SameMatrix(model, headModel)) continue;
            // A 16-bit index reaches vertices 0 to 65535. With 40000 in the group, 20000 more make
            // 60000 and join; a further 10000 would make 70000, so the search for this head ends
            // there.
            const long total = vertices + e.mesh->mdlMesh.vertexCount();
            if (limited && total > 65536) break;  // 16-bit indices: the rest start a group of their own
            vertices = total;
            group.push_back(j);
            marked[j] = true;
        }
        if (group.size() < 2) continue;
        // The records point into the old meshes, so the merged mesh has to be built before any of
        // them is deleted.
        std::vector<const MDLMesh*> records;
        for (size_t k : group) records.push_back(&list[k].mesh->mdlMesh);
        clDrawMesh* merged = new clDrawMeshNorm(this, records);
        for (size_t k = 1; k < group.size(); ++k) {
            stMeshList& e = list[group[k]];
            for (clDrawMesh*& slot : e.node->meshes)
                if (slot == e.mesh) {
                    // The slot stays in the vector as null, which the passes test for. Clearing
                    // e.mesh below keeps the list from holding a deleted mesh.
                    slot = nullptr;
                    delete e.mesh;
                    break;
                }
            e.mesh = nullptr;
        }
        bool placed = false;
        for (clDrawMesh*& slot : head.node->meshes)
            if (slot == head.mesh) {
                slot = merged;
                delete head.mesh;
                placed = true;
                break;
            }
        if (!placed) {
            delete merged;
            continue;
        }
        head.mesh = merged;
        clDrawNode* n = head.node;
        // The new sphere encloses both: with centres 4 apart and radii 3 and 1, the centre moves
        // halfway, 2 from each, and the radius becomes 2 + 3 = 5.
        const clVector3f d = merged->boundCenter - n->sphereCenter;
        const float r = std::max(n->sphereRadius, merged->boundRadius);
        n->sphereCenter = n->sphereCenter + d * 0.5f;
        n->sphereRadius = 0.5f * d.calcLength() + r;
    }
}
