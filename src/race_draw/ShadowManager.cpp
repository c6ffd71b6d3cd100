/*
 * Keeps up to eight shadows in slots and draws them as textured polygons or stencil volumes.
 * Handles reach a shadow only through Live, which asks the current manager on each call. SetMatrix
 * and the switches merely store values in the slot; Draw later reads them together with the shared
 * light vector. BuildPolygon turns a stored matrix into triangles resting on the ground and keeps
 * the heights for the next frame, so its result depends on the previous call for the same shadow.
 * Release hands a shadow's stencil volume back before deleting it.
 */
#include "race_draw/ShadowManager.h"

#include <algorithm>
#include <cmath>

#include "common/GroundColl.h"
#include "common/StencilShadow.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

const char* const clShadowManager::TEXTURE_PATH = "data/model/shadow/shadow_car00.dds";

namespace {

constexpr int kGridPoints = clShadow::GRID_POINTS;
constexpr float kGroundLift = 4.0f;              // a ground triangle this far above the car still counts
constexpr float kMaxDrop = 65.0f;                // deeper drops are not ground under the car
constexpr float kAboveGround = 0.5f;             // against z-fighting with the road
constexpr float kMaxStretch = 15.0f;             // units away from the light
constexpr float kDepthTestDistance2 = 40000.0f;  // 200 units: nearer shadows lie over everything
constexpr int kMaxFillPasses = 100;

// The three bands of six triangles, as grid point indices.
constexpr int kOrder[clShadowManager::POLYGON_VERTICES] = {
    3,  7, 2, 7, 2, 6, 2, 6, 1, 6,  1,  5,  1,  5,  0,  5,  0,  4, 7,  11, 6,  11, 6,  10, 6,  10, 5,
    10, 5, 9, 5, 9, 4, 9, 4, 8, 11, 15, 10, 15, 10, 14, 10, 14, 9, 14, 9,  13, 9,  13, 8,  13, 8,  12};
// Neighbours a point without ground borrows from, in this order (flat indices,
// so at a row's end they reach into the next row).
constexpr int kNeighbours[8] = {-4, 4, 1, -1, -3, -5, 5, 3};

// (x, z) over `length`, unchanged when that is 0.
void Planar(const clVector3f& v, float length, float* x, float* z) {
    *x = v.x, *z = v.z;
    // Dividing by the horizontal length gives a unit direction. Dividing by the full 3D length
    // gives a shorter one the steeper the light is.
    if (length != 0.0f) *x /= length, *z /= length;
}

}  // namespace

// ---- handle ----

clShadow* clShadowHandle::Live() const {
    // The manager is looked up each time, so a handle that outlives it yields null instead of a
    // stale pointer.
    const clShadowManager* m = clShadowManager::getInstance();
    return m && m->IsLive(*this) ? m_shadow : nullptr;
}

void clShadowHandle::SetMatrix(const clMatrix44f& m) {
    if (clShadow* s = Live()) s->matrix = m;
}

void clShadowHandle::SetDrawFlag(bool on) {
    if (clShadow* s = Live()) s->drawFlag = on;
}

void clShadowHandle::SetPolygonDraw(bool on) {
    clShadow* s = Live();
    if (!s) return;
    s->polygonFlag = on;
    // Only switching on clears the other kind; switching off leaves the shadow with neither unless
    // the other is turned on.
    if (on) s->stencilFlag = false;
}

void clShadowHandle::SetStencilDraw(bool on) {
    clShadow* s = Live();
    clStencilShadow* stencil = clStencilShadow::getInstance();
    if (!s || !stencil) return;
    s->stencilFlag = on;
    if (!on) return;
    s->polygonFlag = false;
    // The volume is kept when the stencil is switched off and used again later; Release gives it
    // back.
    if (s->stencilIndex == -1) s->stencilIndex = stencil->createShadow(0);
}

void clShadowHandle::SetPolyScale(float x, float z) {
    if (clShadow* s = Live()) {
        s->polyScaleX = x;
        s->polyScaleZ = z;
    }
}

// ---- manager ----

struct clShadowManager::stPimpl {
    std::unique_ptr<clShadow> slot[SLOT_COUNT];
    // Straight up, with no horizontal part: until SetLightVector is called, polygons are not
    // stretched and volumes are not shifted.
    clVector3f light{0.0f, 1.0f, 0.0f};
    int textureSlot = -1;
    tdPolygon polygon;

    void Release(int i) {
        if (!slot[i]) return;
        clStencilShadow* stencil = clStencilShadow::getInstance();
        if (stencil && slot[i]->stencilIndex >= 0) stencil->destroyShadow(slot[i]->stencilIndex);
        slot[i].reset();
    }
};

clShadowManager::clShadowManager(emShadowType, unsigned int, bool) : m_p(new stPimpl) {
    stPimpl& p = *m_p;
    p.textureSlot = clQVTEXCTRL::acquireTexture(TEXTURE_PATH, GL_REPEAT);
    const int name = clQVTEXCTRL::getTexture(p.textureSlot);
    p.polygon.texture = name > 0 ? name : -1;
    p.polygon.type = DrawPolygon::TRIANGLES;
    p.polygon.color = clVector4f(1.0f, 1.0f, 1.0f, 0.8f);
    clDrawShadowBind::set(this);
}

clShadowManager::~clShadowManager() {
    // Clears the binding only if it is still this manager, so one that another object has set
    // since stays in place.
    if (clDrawShadowBind::get() == this) clDrawShadowBind::set(nullptr);
    // Destroying the slots alone would delete the shadows but not return their stencil volumes.
    for (int i = 0; i < SLOT_COUNT; ++i) m_p->Release(i);
    clQVTEXCTRL::releaseTexture(m_p->textureSlot);
}

clShadowHandle clShadowManager::CreateShadow(const char*) {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (m_p->slot[i]) continue;
        m_p->slot[i].reset(new clShadow);
        return clShadowHandle(m_p->slot[i].get(), i);
    }
    return clShadowHandle();
}

void clShadowManager::ReleaseShadow(clShadowHandle* handle) {
    // The handle itself is not changed. It stops being live because its slot is now empty, so
    // releasing it again straight away does nothing.
    if (handle && IsLive(*handle)) m_p->Release(handle->GetSlot());
}

void clShadowManager::ReleaseShadowAll() {
    for (int i = 0; i < SLOT_COUNT; ++i) m_p->Release(i);
}

bool clShadowManager::IsLive(const clShadowHandle& handle) const {
    const int i = handle.GetSlot();
    // The range test comes first because an empty handle has slot -1. The handle's pointer is only
    // compared, not read, so it may point to a deleted shadow.
    return i >= 0 && i < SLOT_COUNT && m_p->slot[i] && m_p->slot[i].get() == handle.GetShadow();
}

void clShadowManager::SetLightVector(int, const clVector3f& light) { m_p->light = light; }
const clVector3f& clShadowManager::GetLightVector() const { return m_p->light; }
const clShadowManager::tdPolygon& clShadowManager::GetPolygon() const { return m_p->polygon; }
int clShadowManager::GetTextureSlot() const { return m_p->textureSlot; }

void clShadowManager::GetBindData(int* texture, clMatrix44f* textureMatrix, clMatrix44f* lightMatrix) const {
    if (texture) *texture = 0;
    if (textureMatrix) textureMatrix->identity();
    if (lightMatrix) lightMatrix->identity();
}

void clShadowManager::Draw() {
    int stencils = 0;
    for (const auto& s : m_p->slot)
        if (s && s->stencilFlag) ++stencils;
    DrawPolygonShadow();
    if (stencils > 0) DrawStencilShadow();
}

void clShadowManager::DrawStencilShadow() {
    clStencilShadow* stencil = clStencilShadow::getInstance();
    if (!stencil) return;
    const clVector3f& light = m_p->light;
    float lx, lz;
    Planar(light, std::sqrt(light.x * light.x + light.z * light.z), &lx, &lz);
    for (const auto& s : m_p->slot) {
        if (!s || !s->stencilFlag) continue;
        // The volume stands one unit along the light's horizontal direction.
        clMatrix44f m = s->matrix;
        // Elements 12 and 14 are the matrix's x and z translation. A light of (3, 5, 4) has
        // horizontal length 5 and shifts the volume by (0.6, 0.8).
        m[12] += lx;
        m[14] += lz;
        stencil->setPostureMatrix(s->stencilIndex, m);
    }
    stencil->drawShadow();
    stencil->fillShadowArea();
}

// Places a 4 by 4 grid under the car, pushes its points away from the light, probes the ground at
// each and expands the grid into triangles. The caller's out must hold POLYGON_VERTICES entries.
bool clShadowManager::BuildPolygon(clShadow& shadow, const clVector3f& light, float cameraX, float cameraZ,
                                   DrawPolygon::stVertex3D* out) {
    const float lightXZ = std::sqrt(light.x * light.x + light.z * light.z);
    float l3x, l3z, l2x, l2z;
    Planar(light, std::sqrt(lightXZ * lightXZ + light.y * light.y), &l3x, &l3z);
    Planar(light, lightXZ, &l2x, &l2z);

    const clMatrix44f& m = shadow.matrix;
    float x[kGridPoints], z[kGridPoints], height[kGridPoints], u[kGridPoints], v[kGridPoints];
    bool grounded[kGridPoints];
    int groundedCount = 0;
    for (int i = 0; i < kGridPoints; ++i) {
        const int r = i / 4, c = i % 4;
        // At scale 1 the columns lie at x = 18, 6, -6, -18 and the rows at z = 25, 8.33, -8.33,
        // -25.
        const float lx = (18.0f - 12.0f * c) * shadow.polyScaleX;
        const float lz = (25.0f - 50.0f * r / 3.0f) * shadow.polyScaleZ;
        u[i] = 1.0f - c / 3.0f;
        v[i] = 1.0f - r / 3.0f;
        const float wx = m[0] * lx + m[8] * lz + m[12];
        const float wy = m[1] * lx + m[9] * lz + m[13];
        const float wz = m[2] * lx + m[10] * lz + m[14];
        float dx = wx - m[12], dz = wz - m[14];
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d != 0.0f) dx /= d, dz /= d;
        // The stretch depends on which side of the car the point is: 15 units directly away from
        // the light, 4.5 at right angles to it, 0 towards it.
        const float offset = kMaxStretch * std::max(0.0f, 0.3f - 0.7f * (dx * l2x + dz * l2z));
        // The 3D-normalised light shortens the shift when the light is high: for a light of (3, 4,
        // 0) the far side moves 15 * 0.6 = 9 units.
        x[i] = wx - l3x * offset;
        z[i] = wz - l3z * offset;

        const stVector3 p = {x[i], wy, z[i]};
        float g = 0.0f;
        bool nearest = false;
        grounded[i] = clGroundColl::chkPointHeightDifference(clGroundColl::emGroundLayerHit, &p, kGroundLift,
                                                             &g, nullptr, nullptr, &nearest) &&
                      !nearest && wy - g < kMaxDrop;
        // Without ground the point takes the car's own height there, which remains only if no
        // point of the grid found ground.
        height[i] = grounded[i] ? g + kAboveGround : wy;
        if (grounded[i]) ++groundedCount;
    }

    // Points without ground follow their grounded neighbours' change since
    // the last frame, so a shadow half over a drop keeps its shape.
    if (groundedCount > 0) {
        int left = kGridPoints - groundedCount;
        // Every pass fills at least one point, since the offsets 1 and -1 link all indices, so 15
        // passes are enough and the cap is not reached.
        for (int pass = 0; pass < kMaxFillPasses && left > 0 && left < kGridPoints; ++pass) {
            left = 0;
            for (int i = 0; i < kGridPoints; ++i) {
                if (grounded[i]) continue;
                float sum = 0.0f;
                int n = 0;
                for (int k : kNeighbours) {
                    const int j = i + k;
                    if (j < 0 || j >= kGridPoints || !grounded[j]) continue;
                    // If this point was at 10 and a neighbour went from 12 to 11.5, that neighbour
                    // suggests 9.5. On a new shadow all last heights are 0, so the suggestion is
                    // the neighbour's height itself.
                    sum += shadow.lastHeight[i] + (height[j] - shadow.lastHeight[j]);
                    ++n;
                }
                if (n == 0) {
                    ++left;
                    continue;
                }
                height[i] = sum / n;
                // Counts as grounded at once, so later points in the same pass can already borrow
                // from it.
                grounded[i] = true;
            }
        }
    }
    // Must follow the fill, which still needs the previous frame's heights.
    std::copy(height, height + kGridPoints, shadow.lastHeight);

    for (int k = 0; k < POLYGON_VERTICES; ++k) {
        const int i = kOrder[k];
        out[k] = {x[i], height[i], z[i], u[i], v[i]};
    }
    const float cx = m[12] - cameraX, cz = m[14] - cameraZ;
    // Compares squares to avoid a root: a car 150 units off in both x and z gives 45000 and gets
    // the depth test.
    return cx * cx + cz * cz > kDepthTestDistance2;
}

void clShadowManager::DrawPolygonShadow() {
    stPimpl& p = *m_p;
    // A missing or damaged texture would draw as white quads.
    if (!clQVTEXCTRL::isLoaded(p.textureSlot) || p.polygon.texture <= 0) return;
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs) return;

    float cameraX = 0.0f, cameraZ = 0.0f;
    if (ms) {
        // The translation of the inverted view matrix is the camera's world position. Without a
        // matrix stack the origin is used.
        const clMatrix44f camera = ms->GetMatrix(MATRIX_VIEW)->inverse();
        cameraX = camera[12];
        cameraZ = camera[14];
    }

    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 1;
    w.cull_face = GL_BACK;
    w.b.is_alpha_test = 1;
    w.alpha_func = GL_NOTEQUAL;
    w.alpha_clamp = 0.0f;
    // Depth is not written, so the slightly raised polygon cannot hide the cars drawn after it.
    w.b.is_depth_mask = 0;
    w.depth_func = GL_LEQUAL;
    w.shade_model = GL_FLAT;
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 1;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    c.blend_equation = GL_FUNC_ADD;
    c.b.is_color_material = 0;
    stTextureState t = rs->GetTextureState();
    t[0].tex_env = GL_MODULATE;
    // Textures left enabled on the other units would otherwise mix into the shadow.
    for (int u = 1; u <= 3; ++u) t[u].enable = false;
    stLightState l = rs->GetLightState();
    l.b.is_lighting = 0;
    // The edits above were made on local copies; they are applied only after Push so that Pop
    // brings back the caller's state.
    rs->Push();
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetTextureState(t);
    rs->SetLightState(l);
    rs->Setup();
    if (ms) ms->SetRenderMatrix();

    for (const auto& s : p.slot) {
        if (!s || !s->drawFlag || !s->polygonFlag) continue;
        // All shadows share this one polygon, so each must be drawn before the next is built.
        p.polygon.depthTest = BuildPolygon(*s, p.light, cameraX, cameraZ, p.polygon.vertex);
        p.polygon.draw();
    }
    rs->Pop();
}
