/*
 * Holds the state that successive mesh draws share, and replays queued blended meshes.
 * addAlphaMesh() copies the matrices, light set, mask and flags in force at queueing time into an
 * entry; drawAlphaMesh() puts them back entry by entry, draws, and empties the queue.
 * clDrawMaterial::setup() keeps currentMaterial, currentAlpha and currentShader up to date, and a
 * current material has render state pushed until endMaterial() pops it. getRoadReflectMatrix()
 * stands apart and derives a rotation from the view matrix and reflectDirection.
 */
#include "draw/DrawManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/Config.h"
#include "common/UseProgram.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawMesh.h"
#include "draw/DrawShader.h"
#include "draw/Monitor3DMeshManager.h"
#include "draw/DrawSwitch.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "graphics/mesh/MeshVBO.h"
#include "draw/DrawHost.h"

clDrawManager::clDrawManager()
    : currentMaterial(nullptr),
      currentAlpha(1.0f),
      currentShader(nullptr),
      useShader(false),
      useLDRScale(false),
      shadow(true),
      mirror(false),
      fog(false),
      fixedFog(false),
      reflectDirection(0, 1, 0),
      alphaCount(0) {
    std::memset(alphaFlags, 0, sizeof alphaFlags);
    for (stAlphaMesh& a : alphaMesh) {
        a.mesh = nullptr;
        a.alpha = 1.0f;
        a.lightSet = 0;
        a.mirror = false;
        a.materialMask = 0;
    }
    const clConfig* config = clConfig::getInstance();
    // Without draw shaders shaderMap stays empty. A missing config counts as enabled, as it does
    // in DrawMaterial.cpp.
    if (config && !config->USE_DRAW_SHADER) return;
    for (int mask = 0; mask < MASK_COUNT; ++mask) {
        if (!isBuiltMask(mask)) continue;
        char vert[16], frag[16];
        // The mask itself names the files: 0x91 loads 0091.vert and 0091.frag.
        std::snprintf(vert, sizeof vert, "%04X.vert", mask);
        std::snprintf(frag, sizeof frag, "%04X.frag", mask);
        shaderMap[mask] = new clDrawShader(vert, nullptr, frag, mask);
    }
}

clDrawManager::~clDrawManager() {
    endMaterial();
    currentShader = nullptr;
    for (auto& e : shaderMap) delete e.second;
    shaderMap.clear();
}

// Bit 0x2 needs 0x1, and 0x40 and 0x800 need 0x80; masks with 0x4, 0x8, 0x100 or 0x200 are refused
// outright. So 0x91 passes, while 0x51 fails for having 0x40 without 0x80. Of the 8192 masks 240
// remain, and the constructor creates a shader for each.
bool clDrawManager::isBuiltMask(int mask) {
    if ((mask & 0x2) && !(mask & 0x1)) return false;
    if ((mask & 0x100) && (mask & 0x200)) return false;
    if ((mask & 0x2) && (mask & 0x4)) return false;
    if (!(mask & 0x80) && (mask & (0x40 | 0x800))) return false;
    if (mask & (0x4 | 0x8 | 0x100 | 0x200)) return false;
    return mask >= 0 && mask < MASK_COUNT;
}

void clDrawManager::endMaterial() {
    if (!currentMaterial) return;
    clDrawMaterial* m = currentMaterial;
    currentMaterial = nullptr;
    m->cancel(true);
}

void clDrawManager::endShader() {
    if (!currentShader) return;
    glpackUseProgramObjectARB(0);
    currentShader = nullptr;
}

void clDrawManager::clrAlphaMesh() { alphaCount = 0; }

void clDrawManager::addAlphaMesh(clDrawMesh* mesh, const clVector3f& offsetColor, float alpha,
                                 unsigned long materialMask) {
    // The stereoscopic depth pass keeps its own copy, also of a mesh this queue drops.
    if (clMonitor3DMeshManager* depth = clMonitor3DMeshManager::getInstance())
        depth->AddAlphaMesh(mesh, alpha, materialMask);
    // Entries past 1024 are dropped without notice. The queue stores the bare mesh pointer, so a
    // mesh has to outlive the drawAlphaMesh() or clrAlphaMesh() that empties the queue.
    if (alphaCount >= ALPHA_MAX) return;
    const int i = alphaCount++;
    unsigned flags = 0;
    if (useShader && GetUseShaderFlag()) flags |= ALPHA_SHADER;
    if (clRenderState* rs = clRenderState::getInstance())
        if (rs->GetLightState().b.is_lighting) flags |= ALPHA_LIGHTING;
    alphaFlags[i] = flags;
    stAlphaMesh& a = alphaMesh[i];
    a.mesh = mesh;
    a.offsetColor = offsetColor;
    a.alpha = alpha;
    a.materialMask = materialMask;
    a.mirror = mirror;
    if (clMatrixStack* ms = clMatrixStack::getInstance()) {
        // The combined model-view is kept, since the view may have changed by the time the queue
        // is drawn.
        ms->GetMatrix(a.modelView, MATRIX_MODELVIEW);
        ms->GetMatrix(a.matrix3, MATRIX_TEXTURE0);
    }
    const clDrawLights* lc = clDrawLights::get();
    a.lightSet = lc ? lc->getCurrent() : 0;
}

void clDrawManager::drawAlphaMesh() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawLights* lc = clDrawLights::get();
    if (!rs || !ms) {
        alphaCount = 0;
        return;
    }
    const int savedSet = lc ? lc->getCurrent() : 0;
    const bool savedMirror = mirror;
    const bool savedLighting = rs->GetLightState().b.is_lighting;
    ms->PushMatrix(MATRIX_VIEW);
    ms->PushMatrix(MATRIX_MODEL);
    ms->PushMatrix(MATRIX_TEXTURE0);
    stColorState cs = rs->GetColorState();
    for (float& c : cs.color) c = 1.0f;
    rs->SetColorState(cs);
    const unsigned long savedMask = GetMaterialMask();

    bool lighting = savedLighting;
    int lightSet = savedSet;
    for (int i = 0; i < alphaCount; ++i) {
        const stAlphaMesh& a = alphaMesh[i];
        const bool lit = (alphaFlags[i] & ALPHA_LIGHTING) != 0;
        if (lit != lighting) {
            // The material's pushed state has to go first; lighting set on top of it would be lost
            // at the next Pop().
            endMaterial();
            rs->SetLighting(lit);
            lighting = lit;
        }
        if (a.lightSet != lightSet) {
            endMaterial();
            lightSet = a.lightSet;
            if (lc && lightSet >= 0 && lightSet < clDrawLights::SET_COUNT) lc->setCurrent(lightSet);
            if (lc) lc->setup();
        }
        mirror = a.mirror;
        SetMaterialMask(a.materialMask);
        useShader = (alphaFlags[i] & ALPHA_SHADER) != 0;
        if (!useShader) endShader();
        ms->LoadMatrix(MATRIX_TEXTURE0, a.matrix3);
        // modelView already contains the view, so the view is identity here; a real one would be
        // applied twice.
        ms->LoadIdentity(MATRIX_VIEW);
        ms->LoadMatrix(MATRIX_MODEL, a.modelView);
        if (a.mesh) a.mesh->draw(false, a.alpha, a.offsetColor);
    }

    useShader = false;
    endShader();
    endMaterial();
    clMeshVBO::forcibly_cancel();
    ms->PopMatrix(MATRIX_TEXTURE0);
    ms->PopMatrix(MATRIX_MODEL);
    ms->PopMatrix(MATRIX_VIEW);
    ms->SetType(MATRIX_MODEL);
    mirror = savedMirror;
    if (lc) {
        if (savedSet >= 0 && savedSet < clDrawLights::SET_COUNT) lc->setCurrent(savedSet);
        lc->setup();
    }
    alphaCount = 0;
    SetMaterialMask(savedMask);
}

// The angle between the view and reflectDirection, both flattened to x and z, becomes a rotation
// about Y. The result lives in a member, so the next call overwrites what an earlier pointer
// shows.
clMatrix44f* clDrawManager::getRoadReflectMatrix() {
    clMatrix44f view;
    if (const clMatrixStack* ms = clMatrixStack::getInstance()) ms->GetMatrix(view.data(), MATRIX_VIEW);
    // Inverse by cofactors; a nearly singular view gives the zero matrix.
    const float* m = view.data();
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    float a = 0.0f, b = 0.0f;
    if (std::fabs(det) >= 0.00001f) {
        // Elements 8 and 10 are the x and z of the inverse's third column, the camera's backward
        // axis in world space.
        a = inv[8] / det;
        b = inv[10] / det;
    }
    const float ab = std::sqrt(a * a + b * b);
    if (ab != 0.0f) {
        a /= ab;
        b /= ab;
    }
    float x = reflectDirection.x, z = reflectDirection.z;
    const float xz = std::sqrt(x * x + z * z);
    if (xz != 0.0f) {
        x /= xz;
        z /= xz;
    }
    // Linear in the cosine, not an arc cosine: dot products of -1, 0 and 1 give 0, 90 and 180
    // degrees. The next line takes the sign from the cross product. With an identity view (a = 0,
    // b = 1) and direction (1, 0, 0) the dot is 0 and the cross is -1, giving -90. The default
    // direction (0, 1, 0) has no x or z and gives 90 for every view.
    float angle = 90.0f * (1.0f + x * a + z * b);
    if (z * a - x * b < 0.0f) angle = -angle;
    const float rad = static_cast<float>(angle * 3.14159265358979323846 / 180.0);
    const float s = std::sin(rad), c = std::cos(rad);
    float* r = roadReflectMatrix.data();
    for (int i = 0; i < 16; ++i) r[i] = 0.0f;
    r[0] = r[10] = c;
    r[2] = s;
    r[8] = -s;
    r[5] = r[15] = 1.0f;
    return &roadReflectMatrix;
}
