/*
 * Supplies the matrices, table reads, lights and drawing steps from which a menu car display is
 * put together. The table readers find a named section, then a key line and a header column inside
 * it, and copy cells from there into values the caller has preset. The drawing helpers change the
 * shared render state: some restore it with Push and Pop, others leave their settings in force for
 * the draws that follow. For a reflection, the target is bound and cleared first, the car is drawn
 * with the mirror matrix, and the result is laid over the picture as a quad.
 */
#include "seq/entry/MenuCarDispCommon.h"

#include <cmath>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "draw/DrawManager.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "graphics/DrawScreen.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/RenderState.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/ShadowManager.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/common/ScreenQuad.h"
#include "system/AppSystem.h"

namespace nsMenuCarDisp {

namespace {

// An empty cell returns before the conversion, so the preset value in `out` survives.
bool Cell(const clCSVObject& csv, int x, int y, float* out) {
    const std::string& cell = csv.getCellOrEmpty(x, y);
    return !cell.empty() && strToFloat(out, cell.c_str(), int(cell.size())) != 0;
}

// The section's first line and its end-marker line (the sheet's end when
// the marker is missing: the section then runs to the end of the file).
bool Section(const clCSVObject& csv, const std::string& name, int* first, int* end) {
    if (!csv.isOpen()) return false;
    *first = csv.getColumnNo("<<" + name + ">>", 0, 0, 0, 0);
    if (*first < 0) return false;
    *end = csv.getColumnNo("<<end_" + name + ">>", 0, unsigned(*first), 0, 0);
    // The end is exclusive: it is the marker's own line, or one past the last line of the sheet.
    if (*end < 0) *end = int(csv.getSheet().size());
    return true;
}

// Line and column of the value block: the key line plus `offset`, and the
// header's column; both inside the section.
bool Locate(const clCSVObject& csv, const std::string& section, const char* key, const char* header,
            int offset, int* line, int* column) {
    int first = 0, end = 0;
    if (!Section(csv, section, &first, &end)) return false;
    const unsigned n = unsigned(end - first);
    // Judging by how the results are used, getColumnNo gives a line and getRowNo a column. Both
    // searches start at the section's first line and are given its length, so that an equal key in
    // another section is not taken.
    const int k = csv.getColumnNo(key, 0, unsigned(first), 0, n);
    const int h = csv.getRowNo(header, 0, unsigned(first), 0, n);
    if (k < 0 || h < 0 || offset < 0 || k + offset >= end) return false;
    *line = k + offset;
    *column = h;
    return true;
}

}  // namespace

float FramePer() {
    const clAppSystem* s = clAppSystem::getInstance();
    return s ? s->getFramePer() : 1.0f;
}

// The shift sits in elements 12 to 14, so each group of four elements is the image of one axis, as
// in OpenGL's memory order.
clMatrix44f Translation(float x, float y, float z) {
    return clMatrix44f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

// A positive angle turns +x towards +z, the opposite sense to glRotatef about the same axis.
clMatrix44f RotY(float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return clMatrix44f(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
}

// A positive angle turns +y towards -z, again opposite to glRotatef.
clMatrix44f RotX(float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return clMatrix44f(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}

float TireOffsetY(int carId) {
    static const float kOffset[8] = {3.1f, 3.1f, 3.1f, 3.1f, 3.4f, 3.1f, 3.1f, 3.1f};
    // Car ids count from 1: id 5 reads element 4 and gets 3.4.
    return carId >= 1 && carId <= 8 ? kOffset[carId - 1] : 3.1f;
}

// Elements 1, 5, 9 and 13 carry the y results. Negating the first three flips the car, and the
// shift places the image on the other side of a floor `tireOffset` below the origin: an origin at
// y 3.1 with offset 3.1 lands at -3.1. The flip also reverses the winding of the triangles, which
// matters for culling.
clMatrix44f MirrorMatrix(const clMatrix44f& m, float tireOffset) {
    clMatrix44f r = m;
    r[1] = -m[1];
    r[5] = -m[5];
    r[9] = -m[9];
    r[13] = m[13] - 2.0f * tireOffset;
    return r;
}

stCarParts ClampParts(const stCarParts& in) {
    // A value too high goes to 1 and not to the nearest limit: vinyl 18 becomes 1, not 17.
    auto hold = [](int32_t v, int32_t hi) { return v >= 1 && v <= hi ? v : 1; };
    stCarParts p;
    p.m_bodyColor = hold(in.m_bodyColor, 8);
    p.m_vinyl = hold(in.m_vinyl, 17);
    p.m_aero = hold(in.m_aero, 2);
    p.m_fin = hold(in.m_fin, 2);
    p.m_wing = hold(in.m_wing, 3);
    p.m_bonnet = hold(in.m_bonnet, 5);
    p.m_wheel = hold(in.m_wheel, 13);
    return p;
}

bool ReadCarMatLine(const char* path, const char* key, int offset, float* out, int n) {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(path) : nullptr;
    int line = 0, column = 0;
    if (!csv || !Locate(*csv, "car_mat_data", key, "AXIS_X", offset, &line, &column)) return false;
    // The result of each cell is ignored, so a line with blank cells still returns true; callers
    // preset `out` with their defaults.
    for (int i = 0; i < n; ++i) Cell(*csv, column + i, line, &out[i]);
    return true;
}

bool ReadCameraLine(const char* path, const char* key, float* out, int n) {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(path) : nullptr;
    int line = 0, column = 0;
    if (!csv || !Locate(*csv, "camera_data", key, "POS_X", 0, &line, &column)) return false;
    for (int i = 0; i < n; ++i) Cell(*csv, column + i, line, &out[i]);
    return true;
}

bool ReadLightLine(const clCSVObject& csv, const char* section, const char* key, int offset, clLight* light) {
    int line = 0, column = 0;
    if (!Locate(csv, section, key, "ambient", offset, &line, &column)) return false;
    // Works on a copy that starts from the caller's light, so blank cells keep the values already
    // there.
    clLight l = *light;
    float* cells[12] = {&l.ambient[0],  &l.ambient[1],  &l.ambient[2],  &l.diffuse[0],
                        &l.diffuse[1],  &l.diffuse[2],  &l.specular[0], &l.specular[1],
                        &l.specular[2], &l.position[0], &l.position[1], &l.position[2]};
    for (int k = 0; k < 12; ++k) Cell(csv, column + k, line, cells[k]);
    l.ambient[3] = l.diffuse[3] = l.specular[3] = 1.0f;
    // In OpenGL a light position with w 0 is a direction, so table lights act as if infinitely far
    // away.
    l.position[3] = 0.0f;
    l.constantAttenuation = 1.0f;
    l.linearAttenuation = l.quadraticAttenuation = 0.0f;
    *light = l;
    return true;
}

clLight DefaultMenuLight(const clVector3f& position) {
    clLight l;
    for (int k = 0; k < 3; ++k) {
        l.ambient[k] = 0.2f;
        l.diffuse[k] = 0.5f;
        l.specular[k] = 1.0f;
    }
    l.ambient[3] = l.diffuse[3] = l.specular[3] = 1.0f;
    l.position[0] = position.x;
    l.position[1] = position.y;
    l.position[2] = position.z;
    // With w 1 this is a light at a point, unlike the directional lights read from a table.
    l.position[3] = 1.0f;
    l.constantAttenuation = 1.0f;
    l.linearAttenuation = l.quadraticAttenuation = 0.0f;
    return l;
}

// The record's colour order is diffuse, ambient, specular, which differs from the order of
// clLight's table cells.
void StoreLight(clLightControl::stLight& out, const clLight& in) {
    for (int k = 0; k < 4; ++k) {
        out.color[0][k] = in.diffuse[k];
        out.color[1][k] = in.ambient[k];
        out.color[2][k] = in.specular[k];
        out.position[k] = in.position[k];
    }
    out.attenuation[0] = in.constantAttenuation;
    out.attenuation[1] = in.linearAttenuation;
    out.attenuation[2] = in.quadraticAttenuation;
}

void ApplyMenuLights(const clLight (&lights)[2]) {
    clLightControl* lc = clLightControl::getInstance();
    if (!lc) return;
    // Writes into whichever set is current at the call, so the set must be chosen beforehand;
    // lights past the first two are not touched.
    clLightControl::stLightSet& set = lc->getSet(lc->getCurrent());
    for (int i = 0; i < 2; ++i) {
        StoreLight(set.light[i], lights[i]);
        set.enable[i] = 1;
    }
    set.lighting = 1;
}

void PrepareMenuDraw(clRenderState& rs) {
    stWriteState w = rs.GetWriteState();
    w.b.is_depth_test = 1;
    w.b.is_depth_mask = 1;
    w.shade_model = GL_SMOOTH;
    rs.SetWriteState(w);
    stColorState c = rs.GetColorState();
    c.b.is_color_material = 1;
    rs.SetColorState(c);
}

void ClearModelScene(clMenuModelScene& scene, clRenderState& rs) {
    stWriteState w = rs.GetWriteState();
    w.b.is_depth_mask = 1;
    rs.SetWriteState(w);
    rs.Setup();
    // glClear leaves the depth buffer alone while depth writes are masked, so the mask is opened
    // before the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    // A target buffer names the planes it has; without one, colour and depth are cleared.
    if (clFrameBufferObject* t = scene.GetTargetBuffer())
        glClear(t->getBufferBit());
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DrawReflectionQuad(const clFrameBufferObject& reflection) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    rs->Push();
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 0;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    rs->SetColorState(c);
    stWriteState w = rs->GetWriteState();
    // With depth test, alpha test and culling off, neither earlier depth values nor the low alpha
    // of 0.2 can reject the quad's pixels.
    w.b.is_depth_test = 0;
    w.b.is_alpha_test = 0;
    w.b.is_cull = 0;
    rs->SetWriteState(w);
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = int(reflection.getColorTexture());
    const float colour[4] = {0, 0, 0, 0.2f};
    for (int k = 0; k < 4; ++k) quad.color[k] = colour[k];
    // GL_ADD keeps the reflection's colours and multiplies its alpha by 0.2.
    DrawMenuScreenQuad(quad, [&quad] {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        quad.drawVertices();
        // The texture mode is set by a direct GL call, so it is put back to GL_MODULATE by hand
        // before the callback ends.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    });
    rs->Pop();
    rs->Setup();
}

// The blend stays in force after the call; a caller that needs the earlier state brackets it with
// Push and Pop, as DrawMenuShadows does.
void SetSeparateBlend(clRenderState& rs, int srcRgb, int dstRgb, int srcAlpha, int dstAlpha) {
    stColorState c = rs.GetColorState();
    c.b.is_color_blend = 1;
    c.is_blend_separate = true;
    c.blend_func_src_rgb = srcRgb;
    c.blend_func_dst_rgb = dstRgb;
    c.blend_func_src_alpha = srcAlpha;
    c.blend_func_dst_alpha = dstAlpha;
    rs.SetColorState(c);
    rs.Setup();
}

void DrawCarPasses(clCarDisp2* car) {
    for (int pass = 0; pass < 3; ++pass) car->Draw(clCarDispInterface::emDrawID(pass));
}

void DrawAlphaMeshes() {
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
}

// The bind comes first because glClear acts on the bound target. The reflection stays bound
// afterwards, so the caller must bind its own target again before drawing the picture.
void BeginReflection(clFrameBufferObject& reflection) {
    reflection.bind(false);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DrawMenuShadows(clRenderState& rs) {
    clShadowManager* shadows = clShadowManager::getInstance();
    if (!shadows) return;
    rs.Push();
    // The alpha factors add to the target's alpha and do not lower it: shadow alpha 0.5 over 0.2
    // gives 0.5 x 0.5 + 0.2 = 0.45.
    SetSeparateBlend(rs, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    shadows->Draw();
    rs.Pop();
    rs.Setup();
}

void DrawMenuSmoke(clRenderState& rs, clDrawObject& smoke, float alpha, const clMatrix44f& matrix) {
    clDrawManager* dm = clDrawManager::getInstance();
    smoke.alpha = alpha;
    *smoke.getMatrix() = matrix;
    // Alpha builds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 x 0.5 = 0.75. There is no Push
    // here, so this blend remains set on return.
    SetSeparateBlend(rs, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const bool shader = SetUseShaderFlag(false);
    const bool ldr = dm ? dm->useLDRScale : false;
    if (dm) dm->useLDRScale = false;
    smoke.draw(false, true, true);
    // Both switches are put back before the queued meshes are drawn, so they cover just the
    // smoke's own draw call.
    if (dm) dm->useLDRScale = ldr;
    SetUseShaderFlag(shader);
    DrawAlphaMeshes();
}

}  // namespace nsMenuCarDisp
