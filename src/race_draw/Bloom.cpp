/*
 * Builds a blurred glow of the sky for each view. Draw copies the scene's depth into the source
 * buffer, draws the sky dome against it with the glow shader, and blurs the picture in two passes
 * by way of the intermediate buffer into the result, whose mipmaps it then generates. SetParam and
 * SetSunVector only store values and raise a flag, and the next Draw that uses the glow shader
 * uploads them. The buffers are held per view, so ResetMultiBuffer must follow a change in the
 * number or size of the views.
 */
#include "race_draw/Bloom.h"

#include <algorithm>
#include <cmath>

#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "race_draw/EffectScreen.h"
#include "race_draw/Map.h"
#include "system/ProgramEntry.h"

namespace {
// (3, 0, 4) becomes (0.6, 0, 0.8); a zero vector comes back unchanged, which avoids a division by
// zero.
clVector3f Normalised(const clVector3f& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? clVector3f(v.x / l, v.y / l, v.z / l) : v;
}
}  // namespace

clBloom::clBloom(enGameCourseId course)
    : m_glow(SHADER_BLOOM_SKYDOOM),
      m_blur(16),
      m_source(FBO_512x256),
      m_result(FBO_128x64),
      m_intermediate(FBO_BLOOM),
      m_depth_copy(SHADER_DEPTH_COPY) {
    if (m_glow.isOpen()) {
        // A uniform is set on the bound program and stays with it, so doing this once in the
        // constructor is enough.
        m_glow.bind();
        m_glow.setUniform1i(0, 0);
        m_glow.unbind();
    }
    if (m_depth_copy.isOpen()) {
        m_depth_copy.bind();
        m_depth_copy.setUniform1i(0, 0);
        m_depth_copy.unbind();
    }
    int w = 0, h = 0;
    nsEffectView::FirstViewSize(&w, &h);
    ResetMultiBuffer(nsEffectView::ViewCount(), w, h);
    const clMapData data(course, false);
    const char* sky = data.GetSkyModelPath();
    // Only with a render-target manager: without one nothing is drawn.
    if (sky && *sky && m_source.GetMain())
        m_sky.reset(new clDrawObject(sky, false, false, false, COURSE_NONE));
}

clBloom::~clBloom() { m_sky.reset(); }

// A dome object without a root node counts as no sky.
bool clBloom::HasSky() const { return m_sky && m_sky->root; }

void clBloom::ResetMultiBuffer(int screens, int width, int height) {
    // Sizes the three sets for at least one view and keeps them alike, as Draw looks up the same
    // view index in each.
    const int n = std::max(1, screens);
    for (clEffectFrameBufferObject* set : {&m_source, &m_result, &m_intermediate})
        set->ResetViews(n, width, height);
}

void clBloom::SetParam(float dispersion, float skyMinRate, float skyMaxRate, float skyAttenuation,
                       float brightRate, const clVector3f& skyColor) {
    m_dispersion = dispersion;
    m_sky_min = skyMinRate;
    m_sky_max = skyMaxRate;
    m_sky_attenuation = skyAttenuation;
    m_bright = brightRate;
    m_sky_color = skyColor;
    // Stays raised while Draw skips the glow, so the values are not lost and go up when it next
    // runs.
    m_param_changed = true;
}

void clBloom::SetSunVector(const clVector3f& sun) {
    m_sun = Normalised(sun);
    m_sun_changed = true;
}

// The exclusive or turns index 0 into 1 and 1 into 0, giving the texture of the pair that is not
// current. A view without a buffer gives 0.
unsigned clBloom::GetResultTexture(int view) const {
    const clFrameBufferObject* t = m_result.GetPerView(view);
    return t ? t->getColorTexture(t->getCurrentIndex() ^ 1) : 0u;
}

void clBloom::Draw(int, int sceneDepth, int view) {
    clFrameBufferObject* source = m_source.GetPerView(view);
    clFrameBufferObject* result = m_result.GetPerView(view);
    clFrameBufferObject* middle = m_intermediate.GetPerView(view);
    // Leaves before the first Push, so the render state stack stays balanced.
    if (!source || !result || !middle || !nsEffectScreen::Ready()) return;
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    rs->Push();
    {
        stWriteState w = rs->GetWriteState();
        w.b.is_alpha_test = 0;
        // glClear leaves depth alone while depth writes are off, so this state has to be applied
        // by Setup before the clear below.
        w.b.is_depth_mask = 1;
        stColorState c = rs->GetColorState();
        c.b.is_color_blend = 0;
        rs->SetWriteState(w);
        rs->SetColorState(c);
    }
    source->bind(false);
    rs->Setup();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The scene's depth, so the dome glows only where the sky is seen.
    {
        nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
        // Only depth is written. The depth test stays on with GL_ALWAYS because GL writes no depth
        // while the test is disabled.
        s.write.b.is_color_mask_r = s.write.b.is_color_mask_g = s.write.b.is_color_mask_b =
            s.write.b.is_color_mask_a = 0;
        s.write.b.is_depth_mask = 1;
        s.write.b.is_depth_test = 1;
        s.write.depth_func = GL_ALWAYS;
        nsEffectScreen::SetUnit(s.texture, 0, static_cast<unsigned>(sceneDepth));
        nsEffectScreen::Enter(s);
        nsEffectScreen::PushMatrices();
        m_depth_copy.bind();
        nsEffectScreen::DrawQuad(static_cast<unsigned>(sceneDepth));
        m_depth_copy.unbind();
        nsEffectScreen::PopMatrices();
        nsEffectScreen::Leave();
    }
    {
        stWriteState w = rs->GetWriteState();
        // From here on the copied scene depth is only tested against, not changed by the dome.
        w.b.is_depth_mask = 0;
        rs->SetWriteState(w);
        rs->Setup();
    }

    // With both rates at 0 or a black sky colour the dome is skipped, but the blur still runs on
    // the cleared buffer, so the result goes black instead of keeping an old glow.
    const bool rates = m_sky_min > 0.0f || m_sky_max > 0.0f;
    const bool colour = m_sky_color.x > 0.0f || m_sky_color.y > 0.0f || m_sky_color.z > 0.0f;
    if (rates && colour && m_glow.isOpen()) {
        m_glow.bind();
        // The translation of the inverted view matrix, elements 12 to 14, is the eye's position in
        // the world.
        const clMatrix44f eye = ms->GetMatrix(MATRIX_VIEW)->inverse();
        if (m_param_changed) {
            m_glow.setUniform1f(3, m_sky_min);
            m_glow.setUniform1f(4, m_sky_max);
            m_glow.setUniform1f(5, m_sky_attenuation);
            m_glow.setUniform3f(6, m_sky_color.x, m_sky_color.y, m_sky_color.z);
            // The sample count must agree with the 16 that m_blur is constructed with.
            clMultiSampling::ComputeWeights(m_dispersion, 16, m_blur.m_weight);
            m_param_changed = false;
        }
        m_glow.setUniform3f(2, eye[12], eye[13], eye[14]);
        if (m_sun_changed) {
            m_glow.setUniform3f(1, m_sun.x, m_sun.y, m_sun.z);
            m_sun_changed = false;
        }
        if (m_sky) {
            // The dome's materials must not swap the glow program out.
            const bool shader = SetUseShaderFlag(false);
            stWriteState w = rs->GetWriteState();
            w.b.is_depth_test = 1;
            // Dome fragments behind the copied scene depth fail this test, which leaves the glow
            // to the open sky.
            w.depth_func = GL_LEQUAL;
            rs->Push();
            rs->SetWriteState(w);
            rs->Setup();
            // The dome lies beyond the map's cull distance.
            clQVVIEW* camera = clQVVIEW::active;
            // The old distance is put back right after the dome is drawn, so other drawing with
            // this camera keeps its culling.
            const float far = camera ? camera->setCullFar(1e9f) : 0.0f;
            m_sky->draw(false, true, true);
            if (camera) camera->setCullFar(far);
            rs->Pop();
            rs->Setup();
            SetUseShaderFlag(shader);
            m_glow.bind();
        }
        m_glow.unbind();
    }

    result->swap();
    source->change(result);
    // The step of one texel in the result: a width of 128 gives 1/128. Both passes use it.
    const float sample = 1.0f / static_cast<float>(result->getWidth());
    middle->bind(false);
    m_blur.RunPass(true, source->getColorTexture(), sample);
    // The second pass reads this texture, so it must no longer be the render target.
    middle->unbind();
    m_blur.RunPass(false, middle->getColorTexture(), sample);

    // In stereo, blackens the margins around the map picture. A side space of a twentieth of
    // SCREEN_RENDER_W gives sx = 0.05, so the strips from 0 to 0.05 and from 0.95 to 1 are
    // covered.
    if (clMonitor3D* m = nsEffectView::StereoInUse()) {
        const float sx = m->GetMapRenderSideSpace() / static_cast<float>(SCREEN_RENDER_W);
        const float ty = m->GetMapRenderTopSpace() / static_cast<float>(SCREEN_RENDER_H);
        const float by = m->GetMapRenderBottomSpace() / static_cast<float>(SCREEN_RENDER_H);
        nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
        s.color.color[0] = s.color.color[1] = s.color.color[2] = s.color.color[3] = 0.0f;
        nsEffectScreen::Enter(s);
        nsEffectScreen::PushMatrices();
        // Inner and outer corners alternate around the frame, and the last pair repeats the first
        // to close the ring; the middle stays untouched.
        const float v[10][2] = {{sx, 1 - ty}, {0, 1},           {sx, by}, {0, 0},       {1 - sx, by},
                                {1, 0},       {1 - sx, 1 - ty}, {1, 1},   {sx, 1 - ty}, {0, 1}};
        glBegin(GL_TRIANGLE_STRIP);
        for (const auto& p : v) glVertex2f(p[0], p[1]);
        glEnd();
        nsEffectScreen::PopMatrices();
        nsEffectScreen::Leave();
    }
    result->unbind();

    nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
    nsEffectScreen::SetUnit(s.texture, 0, result->getColorTexture());
    nsEffectScreen::Enter(s);
    // glGenerateMipmapEXT works on the texture bound to the active unit, so unit 0, where the
    // result was just set, has to be active. It comes after the last drawing into the result, so
    // that the smaller levels include the black margins.
    rs->SetActiveTexture(GL_TEXTURE0);
    glGenerateMipmapEXT(GL_TEXTURE_2D);
    nsEffectScreen::Leave();
    rs->Pop();
    rs->Setup();
}
