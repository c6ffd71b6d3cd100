// The tail-light streaks: each lit node keeps its last screen positions,
// bends a curve through them in screen space and draws it back in the world
// as a tapering strip; a glow model at the node follows the movement.
#include <algorithm>
#include <cmath>

#include "common/FastMath.h"
#include "common/MatrixBuilder.h"
#include "draw/DrawPrimitives.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/CarLightDrawPimpl.h"
#include "stage_effect/EffectMath.h"
#include "system/ProgramEntry.h"

using namespace nsEffectMath;

void clCarLightDrawManager::Update() {
    for (const std::unique_ptr<clCarLightDrawObject>& o : m_pimpl->carLights) {
        if (!o || !o->tailDrawFlag) continue;
        for (int n = 0; n < clCarLightDrawObject::TAIL_NODE_COUNT; ++n) {
            if (!o->tailNodeFlag[n]) continue;
            for (stTailPoint& p : o->tailTrail[n]) {
                // Without this skip an empty point would rise to age 0 and be given full intensity
                // by the last branch.
                if (p.age < 0) continue;
                const int a = ++p.age;
                if (a >= 10) {
                    p.intensity = 0.0f;
                } else if (p.intensity > 0.0f && a >= 7) {
                    // Up to age 6 a point stays at full strength. Then the sine shifted by a
                    // quarter turn acts as a cosine: age 7 gives 30 degrees and about 0.87, age 8
                    // gives 0.5, age 9 about 0.
                    float angle = static_cast<float>(a - 6) * 30.0f;
                    if (angle > 90.0f) angle = 90.0f;
                    p.intensity = fsin(angle * 3.14159265f / 180.0f + 1.5707964f);
                } else {
                    p.intensity = 1.0f;
                }
                if (p.intensity <= 0.0f) p.screenPos = clVector3f();
            }
            // Closes 5% of the gap per call, so a glow starting at 0 with target 1 goes 0.05, then
            // 0.0975. The speed depends on how often Update runs.
            o->tailGlow[n] += (o->tailGlowTarget[n] - o->tailGlow[n]) * 0.05f;
        }
    }
}

// Recording the trail and drawing it are one step: with draw false the position and glow target
// are still updated, so this should run once per node and frame.
void clCarLightDrawObject::DrawTailLight(int node, bool draw) {
    if (!tailDrawFlag || node < 0 || node >= TAIL_NODE_COUNT || !tailNodeFlag[node]) return;
    const clMatrixStack* ms = clMatrixStack::getInstance();
    if (!ms) return;
    const clMatrix44f view = *ms->GetMatrix(MATRIX_VIEW);
    const clMatrix44f mv = Mul(view, tailMatrix[node]);
    clMatrix44f proj = *ms->GetMatrix(MATRIX_PROJECTION);
    // Removes the projection's off-centre shift. The inverse further down uses this same changed
    // matrix, so the way to the screen and back stays consistent.
    proj[8] = proj[9] = 0.0f;
    const int viewport[4] = {0, 0, SCREEN_RENDER_W, SCREEN_RENDER_H};
    float x = 0, y = 0, z = 0;
    if (!ProjectPosition(0, 0, 0, mv, proj, viewport, &x, &y, &z)) x = y = z = 0.0f;

    stTailPoint* trail = tailTrail[node];
    float& target = tailGlowTarget[node];
    if (z > 1.0f || z < 0.0f) {
        // Outside the depth range no point is added; the existing ones fade through Update while
        // the glow target sinks.
        target = std::max(target - 0.1f, 0.0f);
    } else {
        const float dx = x - tailLastScreenPos[node].x, dy = y - tailLastScreenPos[node].y;
        // The limit is a squared distance, about 3.6 pixels, measured from the last pushed point
        // and not the last frame. Slow movement therefore adds up: at 2 pixels a frame, the second
        // frame reaches 16 and pushes a point.
        if (dx * dx + dy * dy < 13.0f) {
            // While the lamp is nearly still, the newest point follows it and is kept young as
            // long as the point behind it is alive. Once that one has faded, the head is emptied
            // too, which also switches off the glow model.
            if (trail[1].intensity <= 0.0f) {
                trail[0].intensity = 0.0f;
                trail[0].age = -1;
            } else {
                trail[0].screenPos = clVector3f(x, y, z);
                trail[0].intensity = 1.0f;
                trail[0].age = 0;
            }
            target = std::max(target - 0.1f, 0.0f);
        } else {
            // Copies from the end so that no point is overwritten before it has moved on; the
            // oldest drops out.
            for (int i = TRAIL_LENGTH - 1; i > 0; --i) trail[i] = trail[i - 1];
            trail[0].screenPos = clVector3f(x, y, z);
            trail[0].intensity = 1.0f;
            trail[0].age = 0;
            tailLastScreenPos[node] = clVector3f(x, y, z);
            target = std::min(target + 0.1f, 1.0f);
        }
    }

    int n = 0;
    while (n < TRAIL_LENGTH && trail[n].intensity > 0.0f) ++n;
    // The curve takes n - 1 control points, so three live points are the least that give it two. A
    // full trail of 10 uses 9, within the capacity set at construction.
    if (n <= 2 || !draw) return;
    tailCurve.SetPointCount(n - 1);
    float control[3 * TRAIL_LENGTH];
    for (int i = 0; i < n - 1; ++i) {
        control[3 * i] = trail[i].screenPos.x;
        control[3 * i + 1] = trail[i].screenPos.y;
        control[3 * i + 2] = trail[i].screenPos.z;
    }
    tailCurve.SetControlPoints(control);
    // The samples go back into the world through one inverse of the same
    // product, taken once per node rather than once per sample.
    const clMatrix44f inv = InverseOrZero(Mul(proj, view));
    clVector3f screen[TRAIL_LENGTH], world[TRAIL_LENGTH];
    for (int j = 0; j < n; ++j) {
        float s[3];
        // The parameter stops short of 1: for n = 5 the samples lie at 0, 0.2, 0.4, 0.6 and 0.8.
        tailCurve.GetPoint(static_cast<float>(j) / static_cast<float>(n), s);
        screen[j] = clVector3f(s[0], s[1], s[2]);
        // Undoes the viewport mapping, taking window x from 0..width and depth from 0..1 back to
        // -1..1. The division by r[3] then undoes the perspective.
        const float ndc[4] = {2.0f * (s[0] - static_cast<float>(viewport[0])) / static_cast<float>(viewport[2]) - 1.0f,
                              2.0f * (s[1] - static_cast<float>(viewport[1])) / static_cast<float>(viewport[3]) - 1.0f,
                              2.0f * s[2] - 1.0f, 1.0f};
        float r[4];
        for (int i = 0; i < 4; ++i)
            r[i] = inv[i] * ndc[0] + inv[4 + i] * ndc[1] + inv[8 + i] * ndc[2] + inv[12 + i] * ndc[3];
        if (r[3] != 0.0f) world[j] = clVector3f(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
    }
    const clVector3f a = Normalised(Column(view, 1)), b = Normalised(Column(view, 0));
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j < n; ++j) {
        const float i = trail[j].intensity;
        // Alpha falls evenly from the lamp to the tip: for n = 5 at full intensity it is 0.5, 0.4,
        // 0.3, 0.2, 0.1.
        glColor4f(1, 1, 1, i * (0.5f / static_cast<float>(n)) * static_cast<float>(n - j));
        if (j < n - 1) {
            float dx = screen[j + 1].x - screen[j].x, dy = screen[j + 1].y - screen[j].y;
            const float l = std::sqrt(dx * dx + dy * dy);
            // Two samples on the same spot leave a zero direction instead of dividing by zero.
            if (l != 0.0f) {
                dx /= l;
                dy /= l;
            }
            // The offset goes to both sides, so tailWidth is half the strip's width, and fading
            // points grow narrower as well as dimmer.
            const clVector3f o = Normalised(a * dx - b * dy) * (tailWidth[node] * i);
            const float u = j == 0 ? 0.0f : 0.5f;
            glTexCoord2f(u, 0);
            glVertex3f(world[j].x + o.x, world[j].y + o.y, world[j].z + o.z);
            glTexCoord2f(u, 1);
            glVertex3f(world[j].x - o.x, world[j].y - o.y, world[j].z - o.z);
        } else {
            // The last sample has no successor to take a direction from, so it adds one vertex and
            // closes the strip in a point.
            glTexCoord2f(1, 0.5f);
            glVertex3f(world[j].x, world[j].y, world[j].z);
        }
    }
    glEnd();
}

void clCarLightDrawManager::DrawTailLight() {
    const clGame* game = clGame::getInstance();
    // During the countdown no trail points are recorded and no glow models are drawn.
    if (game && game->m_playState.eState == ek::EPlayState_CountDown) return;
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    // Without its picture the streaks are not drawn; the trails still follow the lights.
    const int tex = BindableTexture(m_pimpl->tailTexture);
    // Kept for its colour: the strips call glColor4f directly, so the GL colour is put back by
    // hand after the pass.
    const stColorState saved = rs->GetColorState();
    stTextureState t = rs->GetTextureState();
    stColorState c = saved;
    stWriteState w = rs->GetWriteState();
    rs->Push();
    t[0].enable = true;
    t[0].bind_type = GL_TEXTURE_2D;
    t[0].bind_id = tex;
    t[0].tex_env = GL_MODULATE;
    c.b.is_color_blend = 1;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE;
    c.blend_equation = GL_FUNC_ADD;
    w.b.is_cull = 1;
    w.b.is_alpha_test = 1;
    w.b.is_depth_test = 1;
    w.b.is_depth_mask = 0;
    w.alpha_func = GL_NOTEQUAL;
    w.alpha_clamp = 0.0f;
    rs->SetTextureState(t);
    rs->SetColorState(c);
    rs->SetWriteState(w);
    rs->Setup();
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    // Must come before the glow loop, which reads the newest trail point that this pass has just
    // written.
    for (const std::unique_ptr<clCarLightDrawObject>& o : m_pimpl->carLights) {
        if (!o || !o->tailDrawFlag) continue;
        for (int n = 0; n < clCarLightDrawObject::TAIL_NODE_COUNT; ++n)
            if (o->tailNodeFlag[n]) o->DrawTailLight(n, tex > 0);
    }
    rs->Pop();
    rs->Setup();
    glColor4f(saved.color[0], saved.color[1], saved.color[2], saved.color[3]);

    clDrawPrimitives& glowModel = *m_pimpl->tailModel;
    glowModel.bind(true, true);
    // A half turn about the y axis. The elements not set here, as in the scale matrix below, rely
    // on a new clMatrix44f being the identity.
    const float cp = std::cos(3.14159265f), sp = std::sin(3.14159265f);
    clMatrix44f r;
    r[0] = cp;
    r[2] = -sp;
    r[8] = sp;
    r[10] = cp;
    for (const std::unique_ptr<clCarLightDrawObject>& o : m_pimpl->carLights) {
        if (!o || !o->tailDrawFlag) continue;
        for (int n = 0; n < clCarLightDrawObject::TAIL_NODE_COUNT; ++n) {
            if (!o->tailNodeFlag[n]) continue;
            const float i0 = o->tailTrail[n][0].intensity, g = o->tailGlow[n];
            if (!(i0 > 0.0f && g > 0.0f)) continue;
            clMatrix44f s;
            s[0] = s[5] = s[10] = 2.0f * i0;
            // The model is scaled first, then turned, then placed at the node. The newest point's
            // intensity sets the size, while the eased glow sets colour and alpha.
            glowModel.draw(Mul(Mul(o->tailMatrix[n], r), s), clVector4f(g, g, g, 0.6f * g));
        }
    }
    glowModel.unbind();
}
