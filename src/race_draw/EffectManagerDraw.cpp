// The effect hub's four drawing steps: the scene target, the particle layers,
// the end of the scene with the depth of field, and the composite.
#include <algorithm>
#include <cmath>

#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3D.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "particle/XclManager.h"
#include "race_draw/Bloom.h"
#include "race_draw/Blur.h"
#include "race_draw/Dashline.h"
#include "race_draw/EffectFrameBufferObject.h"
#include "race_draw/EffectManager.h"
#include "race_draw/EffectScreen.h"
#include "race_draw/LensFlare.h"
#include "race_draw/MultiSampling.h"
#include "race_draw/ReductionBuffer.h"
#include "race_draw/ToneMapping.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "stage_effect/LeavesManager.h"
#include "stage_effect/SnowEffect3D.h"
#include "stage_effect/StageSteamer.h"

namespace {

// Expands the 4x4 determinant into 2x2 minors: the s terms come from the first eight floats, the c
// terms from the last eight. A transposed matrix has the same determinant, so row or column
// storage makes no difference here. For the identity only s0 and c5 are non-zero, both 1, and the
// result is 1.
float Determinant(const clMatrix44f& m) {
    const float* a = m.data();
    const float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2],
                s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2], s4 = a[1] * a[7] - a[5] * a[3],
                s5 = a[2] * a[7] - a[6] * a[3];
    const float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10], c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// One observer for the whole process, shared by every step below; null means no one is told.
clEffectManager::tdStepObserver s_observer = nullptr;
void* s_observer_data = nullptr;

void Step(const char* name) {
    if (s_observer) s_observer(name, s_observer_data);
}

}  // namespace

// Replaces the observer set before; a null observer turns the reports off. Only the data pointer
// is kept, so whatever it points to has to outlive its use by the observer.
void clEffectManager::SetStepObserver(tdStepObserver observer, void* data) {
    s_observer = observer;
    s_observer_data = data;
}

void clEffectManager::NotifyStep(const char* step) { Step(step); }

// Each of the four steps asks this before using the targets, so a frame that isn't ready falls
// back in BeginScene and skips the work of the others.
bool clEffectManager::IsReady() const {
    return clShaderManager::getInstance() && GetSceneTarget() && GetCompositeTarget() &&
           nsEffectScreen::Ready();
}

void clEffectManager::BeginScene() {
    Step("clEffectManager::BeginScene");
    clFrameBufferObject* s = GetSceneTarget();
    clRenderState* rs = clRenderState::getInstance();
    if (!IsReady()) {
        // Without its targets or programs the hub composites nothing: the
        // scene draws straight into the bound target, cleared here.
        if (!rs) return;
        // glClear obeys the depth write mask. The mask is set and applied first, since the old
        // depth would survive the clear if the last draw had left depth writes off.
        stWriteState w = rs->GetWriteState();
        w.b.is_depth_mask = 1;
        rs->SetWriteState(w);
        rs->Setup();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    s->swap();
    // The scene target is bound here and released in EndScene, so the two calls have to come as a
    // pair around the scene's drawing.
    s->bind(false);
    stWriteState w = rs->GetWriteState();
    w.b.is_depth_mask = 1;
    rs->SetWriteState(w);
    rs->Setup();
    glClear(s->getBufferBit());
}

void clEffectManager::DrawParticle() {
    Step("clEffectManager::DrawParticle");
    clFrameBufferObject* s = GetSceneTarget();
    if (!IsReady()) return;
    float rate = 1.0f;
    m_tone->GetRate(&rate);
    // The reduced buffer is opened first and closed by Unbind below; draws between the two belong
    // to it, draws after it go to the scene. The rate starts at 1 and is the tone mapper's, as in
    // the composite.
    m_reduction->Bind(*s, rate);
    // The pools draw with the draw program off, so the tint program stays bound.
    const bool shader = SetUseShaderFlag(false);
    m_smoke->Draw(clSmokeManager::LAYER_START);
    m_smoke->Draw(clSmokeManager::LAYER_TIRE);
    // The snow layer belongs to course index 4 alone. The smoke test below repeats this condition,
    // so a layer added here has to be added there too, or its particles alone would not trigger
    // the overlay.
    if (m_course_index == 4) m_smoke->Draw(clSmokeManager::LAYER_SNOW);
    m_destroy->DrawReductionBuffer();
    m_nitro_fire->DrawReductionParticle();
    SetUseShaderFlag(shader);
    // Only the smoke layers draw into the reduced buffer: while they hold no
    // particle its blur and overlay would leave the scene as it is.
    const bool smoke = m_smoke->GetBufferUsed(clSmokeManager::LAYER_START) > 0 ||
                       m_smoke->GetBufferUsed(clSmokeManager::LAYER_TIRE) > 0 ||
                       (m_course_index == 4 && m_smoke->GetBufferUsed(clSmokeManager::LAYER_SNOW) > 0);
    m_reduction->Unbind(smoke);
    if (smoke) m_reduction->Flip();

    // Drawn after Unbind, so this layer of course index 3 bypasses the reduced buffer and has no
    // part in the smoke test above.
    if (m_course_index == 3) m_smoke->Draw(clSmokeManager::LAYER_FULL);
    m_nitro_fire->DrawParticle();
    m_steamer->Draw();
    m_snow->Draw();
    m_spark->Draw();
    m_leaves->Draw();
    m_destroy->Draw();
    if (clXclManager* xcl = clXclManager::getInstance()) xcl->Draw();
}

void clEffectManager::EndScene() {
    Step("clEffectManager::EndScene");
    const bool dof = IsDOFOn();
    clFrameBufferObject* s = GetSceneTarget();
    clRenderState* rs = clRenderState::getInstance();
    if (!IsReady()) return;
    m_lens_flare->Check();
    m_car_light->DrawTailLight();
    // With all four colour masks at 0 the object can change the depth but no colour. It has to be
    // drawn while the scene target is still bound, because the composite later reads that target's
    // depth texture for the depth of field.
    if (dof && m_other_depth) {
        stWriteState w = rs->GetWriteState();
        w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 0;
        rs->Push();
        rs->SetWriteState(w);
        rs->Setup();
        m_other_depth->object->draw(true, true, true);
        rs->Pop();
        // Pop brings back the saved state and this Setup applies it; without it the colour masks
        // could stay at 0 for later draws.
        rs->Setup();
    }
    // The blur below samples the scene's colour texture, and OpenGL leaves sampling a texture that
    // is also being drawn into undefined, so the target is released first.
    s->unbind();
    if (!dof) return;
    clFrameBufferObject* d = m_dof_result->GetShared();
    clFrameBufferObject* i = m_dof_middle->GetShared();
    if (!d || !i) return;
    // One texel of the result's width, in texture coordinates: a target 512 wide gives 1/512 =
    // 0.001953125.
    const float sample = 1.0f / static_cast<float>(d->getWidth());
    // The binds nest: the result first, the middle target on top. The first pass goes from the
    // scene to the middle; once that is unbound, the second reads it and lands in the result,
    // which DrawFrameBuffer puts on texture unit 2.
    d->bind(false);
    i->bind(false);
    m_dof_blur->RunPass(true, s->getColorTexture(), sample);
    i->unbind();
    m_dof_blur->RunPass(false, i->getColorTexture(), sample);
    d->unbind();
}

// Has to run after EndScene, which releases the scene target and fills the depth-of-field result
// read here.
void clEffectManager::DrawFrameBuffer() {
    Step("clEffectManager::DrawFrameBuffer");
    clFrameBufferObject* s = GetSceneTarget();
    clFrameBufferObject* d = GetCompositeTarget();
    if (!IsReady()) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    const clFrameBufferObject* bound = clFrameBufferObject::sm_Current;
    // True when the composite target is smaller than its destination in either dimension: 1280x720
    // against 1920x1080 needs the stretch at the end. Otherwise the composite is drawn straight
    // into the destination. It is worked out before any bind below changes sm_Current.
    const bool resize = bound ? (d->getWidth() < bound->getWidth() || d->getHeight() < bound->getHeight())
                              : (d->getWidth() < nsPixelScale::ToPixels(SCREEN_W) ||
                                 d->getHeight() < nsPixelScale::ToPixels(SCREEN_H));
    const bool dof = IsDOFOn(), blur = IsBlurOn(), tone = IsToneOn(), bloom = m_bloom_enable;
    int screen = 0;
    // A negative screen number becomes 0, as the number picks the bloom and blur results further
    // down; without stereo it stays 0.
    if (clMonitor3D* m = nsEffectView::StereoInUse()) screen = std::max(0, m->GetActiveScreenNo());

    m_view_matrix = *ms->GetMatrix(MATRIX_VIEW);
    // A view matrix close to singular has no usable inverse, so the camera matrix becomes all
    // zeros. A rotation with translation has determinant 1 and passes; a uniform scale of 0.02
    // gives 0.000008 and does not.
    if (std::fabs(Determinant(m_view_matrix)) < 1e-5f) {
        for (int k = 0; k < 16; ++k) m_camera_matrix[k] = 0.0f;
    } else {
        m_camera_matrix = m_view_matrix.inverse();
    }

    const unsigned sceneColour = s->getColorTexture();
    const unsigned sceneDepth = s->getDepthTexture();
    if (!m_post_effect) {
        nsEffectScreen::stPassState st = nsEffectScreen::ScreenState();
        nsEffectScreen::SetUnit(st.texture, 0, sceneColour);
        nsEffectScreen::Enter(st);
        nsEffectScreen::PushMatrices();
        nsEffectScreen::DrawQuad(sceneColour);
        nsEffectScreen::PopMatrices();
        nsEffectScreen::Leave();
    } else {
        // Each combination of effects has its own program: depth of field with tone mapping is 8 +
        // 2 = 10, all four together 15, so m_composites needs 16 entries in this bit order.
        const int index = 8 * dof + 4 * bloom + 2 * tone + blur;
        // Uniform values belong to a program, so after a switch the new one may hold old values;
        // changed forces them to be sent again.
        const bool changed = index != m_last_composite;
        m_last_composite = index;
        clShader& shader = *m_composites[index];

        if (blur) {
            // With blur on, the two effects take turns: blur is redrawn on even frames, bloom on
            // odd ones, and the composite uses the last result of the one that rested.
            if ((m_frame & 1) == 0)
                m_blur->Draw(static_cast<int>(sceneColour), screen);
            else if (bloom)
                m_bloom->Draw(static_cast<int>(sceneColour), static_cast<int>(sceneDepth), screen);
        } else {
            if (bloom) m_bloom->Draw(static_cast<int>(sceneColour), static_cast<int>(sceneDepth), screen);
            // Clears the blur's buffers once after it has faded.
            if (m_blur->IsOff()) m_blur->Draw(0, screen);
        }

        if (resize) d->bind(false);
        // Bound before the uniforms are set, as they go to the program in use.
        shader.bind();
        if (tone) {
            float rate = 1.0f;
            m_tone->GetRate(&rate);
            // The clamped tone decides whether to send again: a move from 0.4 to 0.5 leaves x at
            // 0.3, so with the same rate and program nothing is recomputed.
            const float x = std::min(std::max(m_tone->GetTone(), 0.01f), 0.3f);
            if (rate != m_last_tone_rate || x != m_last_tone_x || changed) {
                float l[2];
                Luminance(rate, m_tone->GetTone(), l);
                shader.setUniform2f(2, l[0], l[1]);
                m_last_tone_rate = rate;
                m_last_tone_x = x;
            }
        }
        if (m_color_dirty || changed) {
            // A gamma of 0 or below is no curve: it draws as 1.
            const float g = m_use_color_control && m_gamma > 0.0f ? 1.0f / m_gamma : 1.0f;
            // Sends the inverse gamma and half the contrast: gamma 2 and contrast 0.4 give 0.5 and
            // 0.2. With colour control off the pair is 1 and 0.
            shader.setUniform2f(1, g, m_use_color_control ? 0.5f * m_contrast : 0.0f);
            m_color_dirty = false;
        }
        if (dof) {
            float p[8];
            DOFParam(p);
            shader.setUniform1fv(4, 8, p);
        }

        nsEffectScreen::stPassState st = nsEffectScreen::ScreenState();
        nsEffectScreen::SetUnit(st.texture, 0, sceneColour);
        // Units are packed without gaps, so the same effect can sit on different units: with depth
        // of field, bloom takes 3 and blur 4; without it they take 1 and 2. The samplers of each
        // composite program have to follow this order.
        int unit = 1;
        if (dof) {
            const clFrameBufferObject* r = m_dof_result->GetShared();
            nsEffectScreen::SetUnit(st.texture, 1, sceneDepth);
            nsEffectScreen::SetUnit(st.texture, 2, r ? r->getColorTexture() : 0u);
            unit = 3;
        }
        if (bloom) nsEffectScreen::SetUnit(st.texture, unit++, m_bloom->GetResultTexture(screen));
        nsEffectScreen::SetUnit(st.texture, unit, blur ? m_blur->GetResultTexture(screen) : 0u);
        nsEffectScreen::Enter(st);
        nsEffectScreen::PushMatrices();
        m_quad.texture = static_cast<int>(sceneColour);
        nsEffectScreen::DrawQuad(m_quad);
        nsEffectScreen::PopMatrices();
        nsEffectScreen::Leave();
        shader.unbind();
        if (resize) {
            // The composite at render size, stretched to the target bound before.
            d->unbind();
            nsEffectScreen::stPassState c = nsEffectScreen::ScreenState();
            nsEffectScreen::SetUnit(c.texture, 0, d->getColorTexture());
            nsEffectScreen::Enter(c);
            nsEffectScreen::PushMatrices();
            nsEffectScreen::DrawQuad(d->getColorTexture());
            nsEffectScreen::PopMatrices();
            nsEffectScreen::Leave();
        }
    }
    // Flare and dashlines are drawn outside the branch, so they also appear with the post effects
    // off, and on top of the finished picture.
    m_lens_flare->Draw(static_cast<int>(sceneDepth));
    if (Active().Pattern == 1) m_dashline->Draw();
}
