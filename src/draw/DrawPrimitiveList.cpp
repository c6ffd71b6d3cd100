/*
 * Collects debug road quads as plain vertices and draws them as one lit, textured GL_QUADS batch.
 * entryRoad splits each quad twice through SubdividMesh and appends the result to road. draw
 * leaves the list as it is, so quads pile up until clear is called.
 */
#include "draw/DrawPrimitiveList.h"

#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {
const char kRoadTexture[] = "data/model/test/debug_menu/road_sample.dds";

clDrawPrimitiveList::stVertex Mid(const clDrawPrimitiveList::stVertex& a,
                                  const clDrawPrimitiveList::stVertex& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, (a.u + b.u) * 0.5f,
            (a.v + b.v) * 0.5f};
}
}  // namespace

clDrawPrimitiveList::clDrawPrimitiveList(int capacity)
    : texture(clQVTEXCTRL::acquireTexture(kRoadTexture, GL_REPEAT)) {
    if (capacity > 0) {
        road.reserve(static_cast<size_t>(capacity));
        wall.reserve(static_cast<size_t>(capacity));
    }
}

// The road texture's reference stays with the table: debug screens come and go.
clDrawPrimitiveList::~clDrawPrimitiveList() = default;

// The centre is the midpoint of two opposite edge midpoints: corners (0,0), (2,0), (2,2), (0,2)
// give (1,1). Each small quad runs round in the same direction as q, which matters because draw
// turns culling on. The results are complete in a local array before out is written.
void clDrawPrimitiveList::SubdividMesh(stVertex* out, const stVertex* q) {
    const stVertex m01 = Mid(q[0], q[1]), m12 = Mid(q[1], q[2]), m23 = Mid(q[2], q[3]), m03 = Mid(q[0], q[3]);
    const stVertex c = Mid(m01, m23);
    const stVertex quads[16] = {q[0], m01, c, m03, m03, c, m23, q[3], m01, q[1], m12, c, c, m12, q[2], m23};
    for (int i = 0; i < 16; ++i) out[i] = quads[i];
}

bool clDrawPrimitiveList::entryRoad(const stVector3* p, const stVector2* uv) {
    if (!p || !uv) return true;
    stVertex quad[4], first[16], second[16];
    for (int i = 0; i < 4; ++i) quad[i] = {p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y};
    SubdividMesh(first, quad);
    for (int k = 0; k < 4; ++k) {
        // Each of the four quads takes 4 entries in first and becomes 16 vertices here, so one
        // road quad adds 64 vertices to road.
        SubdividMesh(second, first + 4 * k);
        road.insert(road.end(), second, second + 16);
    }
    return true;
}

bool clDrawPrimitiveList::entryWall(const stVector3* p) {
    if (!p) return true;
    // Two triangles, 0-1-2 and 2-3-0, share the diagonal between corners 0 and 2.
    for (int i : {0, 1, 2, 2, 3, 0}) wall.push_back({p[i].x, p[i].y, p[i].z, 0.0f, 0.0f});
    return true;
}

void clDrawPrimitiveList::clear() {
    road.clear();
    wall.clear();
}

void clDrawPrimitiveList::draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;
    stRenderState s = rs->GetRenderState();
    s.write.b.is_cull = 1;
    s.write.b.is_depth_test = 1;
    s.write.b.is_depth_mask = 1;
    const int gl = clQVTEXCTRL::getTexture(texture);
    s.texture[0].enable = true;
    s.texture[0].bind_type = GL_TEXTURE_2D;
    s.texture[0].bind_id = gl > 0 ? gl : 0;  // no texture: white, lit
    s.color.b.is_color_material = 0;
    for (float& c : s.color.color) c = 1.0f;
    s.light.b.is_lighting = 1;
    rs->Push();
    rs->SetRenderState(s);
    rs->Setup();
    ms->SetRenderMatrix();
    glBegin(GL_QUADS);
    for (const stVertex& v : road) {
        glTexCoord2f(v.u, v.v);
        // Every vertex gets the same upward normal, so slopes are lit like flat ground.
        glNormal3f(0, 1, 0);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    // Applied by a second Setup, so texture unit 0 is switched off before the pushed level is
    // dropped.
    s.texture[0].enable = false;
    rs->SetRenderState(s);
    rs->Setup();
    rs->Pop();
}
