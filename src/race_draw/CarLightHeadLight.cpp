// The head-light passes: fog cones at the lit nodes, one road spot per side
// of each raced car, and camera-facing glows for raced and traffic cars.
#include "common/GroundColl.h"
#include "draw/DrawPrimitives.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/CarLightDrawPimpl.h"
#include "stage_effect/EffectMath.h"

using namespace nsEffectMath;

namespace {

// The spot is a strip of four rows of two vertices, from the far row (0, 1) to the near row (6,
// 7); even indices lie on the xR edge and odd ones on xL. UPPER is the lift added above the
// computed ground height, larger for the farther rows.
const float kLayoutZ[8] = {250, 250, 175.54f, 175.54f, 86.46f, 86.46f, 12, 12};
const float UPPER[8] = {3, 3, 2.4f, 2.4f, 2, 2, 1.2f, 1.2f};
// For each vertex, the one across its row and one along its edge, or both along the edge for the
// middle rows.
const int kNeighbour[8][2] = {{1, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 7}, {5, 6}};
const float kSpotUV[8][2] = {{1, 1}, {0, 1}, {1, 0.67f}, {0, 0.67f}, {1, 0.33f}, {0, 0.33f}, {1, 0}, {0, 0}};

// The ground height at p when found and not marked approximate.
bool Ground(const clVector3f& p, float* h) {
    stVector3 q{p.x, p.y, p.z};
    float y = -100000.0f;
    bool approximate = false;
    // On failure *h is left untouched; y's starting value never reaches the caller.
    if (!clGroundColl::chkPointHeightDifference(0, &q, 4.0f, &y, nullptr, nullptr, &approximate)) return false;
    if (approximate) return false;
    *h = y;
    return true;
}

}  // namespace

// ---- the road spot ----

clLightProject::clLightProject()
    : texture(clQVTEXCTRL::acquireTexture(TEXTURE_PATH, GL_REPEAT)),
      groundHeight(0.0f),
      leftGroundFound(0),
      rightGroundFound(0) {
    for (float& h : vertexHeight) h = 0.0f;
    polygon.texture = clCarLightDrawManager::BindableTexture(texture);
    polygon.type = DrawPolygon::TRIANGLE_STRIP;
    polygon.color = clVector4f(0.4f, 0.4f, 0.43f, 1.0f);
    polygon.depthTest = true;
    for (int i = 0; i < 8; ++i) {
        polygon.vertex[i].u = kSpotUV[i][0];
        polygon.vertex[i].v = kSpotUV[i][1];
    }
}

clLightProject::~clLightProject() { clQVTEXCTRL::releaseTexture(texture); }

void clLightProject::Draw(bool left, bool draw) {
    // Both spots are 90 units wide, with their centres shifted 9 units to opposite sides: -54 to
    // 36 is centred on -9, -36 to 54 on 9.
    const float xL = left ? -54.0f : -36.0f, xR = left ? 36.0f : 54.0f;
    const clVector3f base = TransformPoint(matrix, clVector3f(0, 0, 12));
    float h0 = base.y, h = 0.0f;
    int& found = left ? leftGroundFound : rightGroundFound;
    const int other = left ? rightGroundFound : leftGroundFound;
    // h0 is the height that slopes are measured from. Without ground under the base point it falls
    // back to the last height found by either side, provided the other side's latest search
    // succeeded, and otherwise to the light's own height.
    if (Ground(base, &h)) {
        h0 = h;
        groundHeight = h;
        found = 1;
    } else {
        if (other) h0 = groundHeight;
        found = 0;
    }
    bool vertexFound[8] = {};
    // Runs from the near row to the far one, which decides who can lend a height below: vertex 2
    // lists 0 and 4, but 0 has not been searched yet, so only 4 can count. Vertex 7 comes first
    // and has no one to borrow from, so without ground it keeps its placed height.
    for (int i = 7; i >= 0; --i) {
        const float xi = (i % 2 == 0) ? xR : xL, zi = kLayoutZ[i];
        const clVector3f placed = TransformPoint(matrix, clVector3f(xi, 0, zi));
        polygon.vertex[i].x = placed.x;
        polygon.vertex[i].y = placed.y;
        polygon.vertex[i].z = placed.z;
        float x = xi, z = zi;
        for (int attempt = 0; attempt < 5 && !vertexFound[i]; ++attempt) {
            // Each probe moves x 20% of the way to the opposite edge and z 30% of the way to 12,
            // so the corner itself is never probed. For vertex 0 of the left spot, (36, 250) gives
            // (18, 178.6) first and (3.6, 128.6) next.
            x = x + (((i % 2 == 0) ? xL : xR) - x) * 0.2f;
            z = z + (12.0f - z) * 0.3f;
            const clVector3f q = TransformPoint(matrix, clVector3f(x, 0, z));
            float g = 0.0f;
            if (!Ground(q, &g)) continue;
            const clVector3f rise(q.x - base.x, g - h0, q.z - base.z);
            const float d = rise.calcLength();
            // The slope from the base to the probe is extended to the vertex's full distance. If
            // the ground rises 2 over a length of 100, s is 0.02; vertex 0 of the left spot has a
            // reach of about 240.7, so it ends near h0 + 4.8 + 3.
            const float s = d != 0.0f ? (g - h0) / d : g - h0;
            const float reach = clVector3f(xi, 0, zi - 12.0f).calcLength();
            const float y = s * reach + h0 + UPPER[i];
            polygon.vertex[i].y = y;
            vertexHeight[i] = y;
            vertexFound[i] = true;
        }
        if (vertexFound[i]) continue;
        // Only neighbours found in this draw count; an averaged height is not passed on.
        float sum = 0.0f;
        int n = 0;
        for (int k : kNeighbour[i])
            if (vertexFound[k]) {
                sum += vertexHeight[k];
                ++n;
            }
        if (n > 0) {
            polygon.vertex[i].y = sum / static_cast<float>(n);
            vertexHeight[i] = polygon.vertex[i].y;
        }
    }
    if (!draw) return;
    // Looked up again at every draw, so the polygon follows the texture table's present state and
    // not that of construction time.
    polygon.texture = clCarLightDrawManager::BindableTexture(texture);
    if (polygon.texture > 0) polygon.draw();
}

// ---- the passes ----

void clCarLightDrawManager::DrawFog() {
    clDrawPrimitives& fog = *m_pimpl->fogModel;
    fog.bind(true, false);
    for (const std::unique_ptr<clCarLightDrawObject>& o : m_pimpl->carLights) {
        // The fog flag stops the cones alone, while headDrawFlag also stops the car's spots and
        // glows.
        if (!o || !o->headDrawFlag || !o->headFogDrawFlag) continue;
        for (int n = 0; n < clCarLightDrawObject::HEAD_NODE_COUNT; ++n)
            if (o->headNodeFlag[n]) fog.draw(o->headMatrix[n], clVector4f(1, 1, 1, 1));
    }
    fog.unbind();
}

void clCarLightDrawManager::DrawSpots() {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    stWriteState w = rs->GetWriteState();
    stColorState c = rs->GetColorState();
    w.b.is_cull = 1;
    w.b.is_alpha_test = 1;
    // Depth is tested but not written, so the spot does not hide what is drawn after it.
    w.b.is_depth_mask = 0;
    w.alpha_func = GL_NOTEQUAL;
    w.alpha_clamp = 0.0f;
    w.depth_func = GL_LEQUAL;
    w.shade_model = GL_FLAT;
    c.b.is_color_blend = 1;
    c.b.is_color_material = 0;
    c.is_blend_separate = false;
    // With these factors a source channel is multiplied by itself and added: 0.5 adds 0.25, and
    // black adds nothing.
    c.blend_func_src = GL_SRC_COLOR;
    c.blend_func_dst = GL_ONE;
    c.blend_equation = GL_FUNC_ADD;
    rs->Push();
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetLighting(false);
    rs->Setup();
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    for (const std::unique_ptr<clCarLightDrawObject>& o : m_pimpl->carLights) {
        if (!o || !o->headDrawFlag) continue;
        for (int side = 0; side < 2; ++side)
            for (int n = side * 5; n < side * 5 + 5; ++n) {
                if (!o->headNodeFlag[n]) continue;
                o->spot.matrix = o->headMatrix[n];
                o->spot.Draw(side == 0);
                break;
            }
    }
    rs->Pop();
    rs->Setup();
}

void clCarLightDrawManager::DrawGlows() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;
    const int tex[2] = {BindableTexture(m_pimpl->headTexture[0]), BindableTexture(m_pimpl->headTexture[1])};
    if (tex[0] == 0 && tex[1] == 0) return;
    // The inverse view matrix holds the camera's axes in its columns and the eye position in its
    // translation, all in world space like the head matrices.
    const clMatrix44f vi = InverseOrZero(*ms->GetMatrix(MATRIX_VIEW));
    const clVector3f up = Normalised(Column(vi, 1)), back = Normalised(Column(vi, 2)), eye = Translation(vi);
    stWriteState w = rs->GetWriteState();
    stColorState c = rs->GetColorState();
    w.b.is_cull = 1;
    w.cull_face = GL_BACK;
    w.b.is_depth_mask = 0;
    c.b.is_color_blend = 1;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE;
    c.blend_equation = GL_FUNC_ADD;
    rs->Push();
    rs->SetWriteState(w);
    rs->SetColorState(c);
    ms->PushMatrix(MATRIX_MODEL);
    clDrawPolygonFixed<4, DrawPolygon::stVertex3D> quad;
    quad.type = DrawPolygon::TRIANGLE_STRIP;
    quad.depthTest = true;
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        // z and the texture coordinates are the same for all glows; x and y are set for each lamp.
        quad.vertex[i].z = 4.0f;
        quad.vertex[i].u = uv[i][0];
        quad.vertex[i].v = uv[i][1];
    }
    auto glow = [&](const clMatrix44f& m) {
        const float d = Normalised(Column(m, 2)).dot(back);
        // d is the cosine between the lamp's z axis and the camera's backward axis. Lamps below
        // 0.3 are skipped, and the factor 1/0.7 spreads the rest over 0 to 1: d = 0.65 gives t =
        // 0.5 and a quad 8 units wide.
        if (d < 0.3f) return;
        const float t = (d - 0.3f) * 1.4285715f, s = 8.0f * t;
        const float xy[4][2] = {{-s, s}, {-s, -s}, {s, s}, {s, -s}};
        for (int i = 0; i < 4; ++i) {
            quad.vertex[i].x = xy[i][0];
            quad.vertex[i].y = xy[i][1];
        }
        // t is both colour and alpha, and the blend multiplies them, so brightness falls with the
        // square of t.
        quad.color = clVector4f(t, t, t, t);
        const clVector3f l = Translation(m);
        const clVector3f dc = Normalised(eye - l);
        // Overwrites the model matrix for each lamp; the single push above and pop below cover the
        // whole pass.
        ms->LoadMatrix(MATRIX_MODEL, FromAxes(Cross(dc, up), up, dc, l));
        for (int layer = 0; layer < 2; ++layer) {
            if (tex[layer] == 0) continue;
            quad.texture = tex[layer];
            quad.draw();
        }
    };
    for (const std::unique_ptr<clCarLightDrawObject>& o : m_pimpl->carLights) {
        if (!o || !o->headDrawFlag) continue;
        for (int n = 0; n < clCarLightDrawObject::HEAD_NODE_COUNT; ++n)
            if (o->headNodeFlag[n]) glow(o->headMatrix[n]);
    }
    for (const std::unique_ptr<clOtherCarLightDrawObject>& o : m_pimpl->otherCarLights) {
        if (!o || !o->headDrawFlag) continue;
        for (int n = 0; n < 2; ++n)
            if (o->headNodeFlag[n]) glow(o->headMatrix[n]);
    }
    ms->PopMatrix(MATRIX_MODEL);
    ms->SetRenderMatrix();
    rs->Pop();
    rs->Setup();
}
