/*
 * Draws the quads of the player's marker one at a time and works out the camera orientation that
 * turns them towards the viewer. DrawPlayerMarker scales the result of CameraRotation, adds the
 * car's position and passes that matrix to Draw with a row of PlayerPixcamData. Draw changes the
 * shared render state and model matrix and puts both back before it returns, so the caller's order
 * of calls alone decides which quad lies on top.
 */
#include "seq/attract/PlayerMarker.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

#include "common/ImageResourceManager.h"
#include "common/PixcamImageResourceManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

const stPlayerPixcamData PlayerPixcamData[3] = {
    {0.3f, 80.0f, 100.0f, 0.0f},
    {1.05f, float(PIXCAM_SIZE_W / 2), float(PIXCAM_SIZE_H / 2), 0.1f},
    {0.65f, 76.8f, 101.46f, 0.0f},
};

clPlayerMarker::clPlayerMarker() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int id : {kPhoto, kFrame, kOverlay}) images->load(id, false);
}

void clPlayerMarker::Draw(int imageId, const stPlayerPixcamData& place, const clMatrix44f& markerMatrix) const {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    const clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!rs || !ms) return;
    const int texture = images ? images->getTextureHandle(imageId) : 0;
    // Row 0 as an example: width 80 gives a half width of 0.5 * 0.045 * 80 = 1.8, and bottom 0.3
    // with height 100 gives y from 0.3 to 4.8. The vertices run top left, bottom left, top right,
    // bottom right, the order a triangle strip needs to fill the rectangle.
    const float a = 0.5f * kPixel * place.width, y0 = place.bottom, y1 = y0 + kPixel * place.height, z = place.depth;
    const float v[4][5] = {{-a, y1, z, 0, 1}, {-a, y0, z, 0, 0}, {a, y1, z, 1, 1}, {a, y0, z, 1, 0}};

    ms->PushMatrix(MATRIX_MODEL);
    rs->Push();
    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 0, w.b.is_alpha_test = 1, w.alpha_func = GL_NOTEQUAL, w.alpha_clamp = 0, w.b.is_depth_mask = 0;
    w.b.is_depth_test = 0, w.shade_model = GL_FLAT;
    rs->SetWriteState(w);
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 1, c.blend_func_src = GL_SRC_ALPHA, c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    c.b.is_color_material = 0;
    c.color[0] = c.color[1] = c.color[2] = c.color[3] = 1;
    rs->SetColorState(c);
    stLightState l = rs->GetLightState();
    l.b.is_lighting = 0;
    rs->SetLightState(l);
    if (texture != 0) {
        stTextureState t = rs->GetTextureState();
        t.unit[0].enable = true, t.unit[0].bind_type = GL_TEXTURE_2D, t.unit[0].bind_id = texture;
        t.unit[0].tex_env = GL_MODULATE;
        rs->SetTextureState(t);
    }
    rs->Setup();
    ms->MultMatrix(MATRIX_MODEL, markerMatrix);
    ms->SetRenderMatrix();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    for (const auto& p : v) {
        if (texture != 0) glTexCoord2f(p[3], p[4]);
        glVertex3f(p[0], p[1], p[2]);
    }
    glEnd();
    rs->Pop();
    ms->PopMatrix(MATRIX_MODEL);
    // Pop only brings the saved state values back; this second Setup applies them for whatever is
    // drawn next.
    rs->Setup();
}

namespace nsAttractDemo {

namespace {
float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

float Determinant(const clMatrix44f& m) {
    const float* a = m.m;
    // Expansion along the first column (elements 0..3).
    return a[0] * Det3(a[5], a[9], a[13], a[6], a[10], a[14], a[7], a[11], a[15]) -
           a[1] * Det3(a[4], a[8], a[12], a[6], a[10], a[14], a[7], a[11], a[15]) +
           a[2] * Det3(a[4], a[8], a[12], a[5], a[9], a[13], a[7], a[11], a[15]) -
           a[3] * Det3(a[4], a[8], a[12], a[5], a[9], a[13], a[6], a[10], a[14]);
}
}  // namespace

clMatrix44f CameraRotation(const clMatrix44f& view) {
    clMatrix44f r;
    // A view of pure rotation and translation has determinant 1. Near 0 its axes have collapsed
    // and there is no usable inverse, so the zero matrix shrinks the marker to a point instead.
    if (std::fabs(Determinant(view)) < 0.00001f) {
        for (float& e : r.m) e = 0.0f;
        return r;
    }
    r = view.inverse();
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    return r;
}

}  // namespace nsAttractDemo
