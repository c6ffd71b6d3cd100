// The showcase's stage under the product car: placed from the attract
// state's product background values, drawn after the demo's own background
// and before the cars, only while the showcase runs.
#include <GL/gl.h>

#include <cmath>

#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/AttractState.h"
#include "seq/AtractGame.h"
#include "seq/RaceScene.h"

// Values: position x, y, z, the turn about the vertical (radians), then the
// tint (red, green, blue, alpha) and the stage's half size in world units.
void clRaceScene::UpdateProductBg() {
    const clAtractGame* a = clAtractGame::getInstance();
    if (!a) return;
    const float* v = a->m_productBg;
    clMatrix44f m;
    const float c = std::cos(v[3]), s = std::sin(v[3]);
    // The stage's own x axis runs along (cos, 0, sin) of the turn.
    m[0] = c, m[2] = s, m[8] = -s, m[10] = c;
    m[12] = v[0], m[13] = v[1], m[14] = v[2];
    m_product_bg.world = m;
    for (int i = 0; i < 4; ++i) m_product_bg.colour[i] = std::fmin(std::fmax(v[4 + i], 0.0f), 1.0f);
    // A size that is not a positive number draws no stage.
    m_product_bg.halfSize = v[8] > 0 ? v[8] : 0;
}

void clRaceScene::DrawProductBg() {
    const stProductBg& bg = m_product_bg;
    if (!nsRaceDrawAttract::ProductDemo() || !(bg.halfSize > 0) || bg.colour[3] <= 0) return;
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;
    ms->PushMatrix(MATRIX_MODEL);
    rs->Push();
    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 0, w.b.is_alpha_test = 0, w.b.is_depth_test = 1, w.b.is_depth_mask = 1;
    w.shade_model = GL_FLAT;
    rs->SetWriteState(w);
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = bg.colour[3] < 1 ? 1 : 0;
    c.blend_func_src = GL_SRC_ALPHA, c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    c.b.is_color_material = 0;
    for (int i = 0; i < 4; ++i) c.color[i] = bg.colour[i];
    rs->SetColorState(c);
    stLightState l = rs->GetLightState();
    l.b.is_lighting = 0;
    rs->SetLightState(l);
    stTextureState t = rs->GetTextureState();
    t.unit[0].enable = false;
    rs->SetTextureState(t);
    rs->Setup();
    ms->MultMatrix(MATRIX_MODEL, bg.world);
    ms->SetRenderMatrix();
    const float h = bg.halfSize;
    glColor4f(bg.colour[0], bg.colour[1], bg.colour[2], bg.colour[3]);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(-h, 0, -h);
    glVertex3f(h, 0, -h);
    glVertex3f(-h, 0, h);
    glVertex3f(h, 0, h);
    glEnd();
    rs->Pop();
    ms->PopMatrix(MATRIX_MODEL);
    rs->Setup();
}
