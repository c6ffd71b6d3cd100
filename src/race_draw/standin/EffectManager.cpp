#include "race_draw/standin/EffectManager.h"

#include <cmath>

#include "common/MatrixBuilder.h"
#include "common/UseProgram.h"
#include "graphics/DrawScreen.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/standin/BlackMarkManager.h"
#include "race_draw/standin/CarLightDrawManager.h"
#include "race_draw/standin/StandinLog.h"
#include "race_draw/standin/VaporManager.h"

clEffectManager::clEffectManager(enGameCourseId course)
    : m_course(course),
      m_black_mark(new clBlackMarkManager),
      m_vapor(new clVaporManager),
      m_car_light(new clCarLightDrawManager) {
    nsStandinLog::Add("clEffectManager::clEffectManager");
}

clEffectManager::~clEffectManager() {
    // A scene may still be open here; unbinding keeps the target from staying bound once no
    // EndScene can follow.
    if (m_scene_target) m_scene_target->unbind();
    nsStandinLog::Add("clEffectManager::~clEffectManager");
}

void clEffectManager::SetPostEffectEnable(bool on) {
    m_post_effect = on;
    nsStandinLog::Add(on ? "clEffectManager::SetPostEffectEnable(1)" : "clEffectManager::SetPostEffectEnable(0)");
}

void clEffectManager::SetSunVector(const clVector3f& v) {
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector would divide by zero, so it is stored unchanged; (0, 3, 4) has length 5 and
    // becomes (0, 0.6, 0.8).
    m_sun = l > 0 ? clVector3f(v.x / l, v.y / l, v.z / l) : v;
    nsStandinLog::Add("clEffectManager::SetSunVector");
}

void clEffectManager::GetFogParameter(bool* on, float* start, float* end, clVector3f* colour) const {
    if (on) *on = false;
    if (start) *start = 0.0f;
    if (end) *end = 0.0f;
    if (colour) *colour = clVector3f();
}

void clEffectManager::Update(int coursePoint, const clVector3f&) {
    m_course_point = coursePoint;
    nsStandinLog::Add("clEffectManager::Update");
}

void clEffectManager::BeginScene() {
    nsStandinLog::Add("clEffectManager::BeginScene");
    // Drops a frame that was finished but not composited, so an old picture cannot appear later.
    m_scene_frame = nullptr;
    clFrameBufferObject* target = nullptr;
    if (const clFrameBufferObjectManager* targets = clFrameBufferObjectManager::getInstance()) {
        target = targets->get(FBO_RACE_RENDER);
        // The target must have its own depth and must not be bound already; otherwise the scene is
        // drawn into the current buffer.
        if (!target->getParam().depth || target->isBound()) target = nullptr;
    }
    if (target) {
        // The view the scene set up stays; the composite takes the part it covers.
        glGetIntegerv(GL_VIEWPORT, m_scene_view);
        target->bind(false);
        glViewport(m_scene_view[0], m_scene_view[1], m_scene_view[2], m_scene_view[3]);
        m_scene_target = target;
    }
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    // glClear obeys the depth write mask: with writes off, the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clEffectManager::EndScene() {
    nsStandinLog::Add("clEffectManager::EndScene");
    // No target was bound, so m_scene_frame stays null and DrawFrameBuffer returns early.
    if (!m_scene_target) return;
    m_scene_target->unbind();
    m_scene_frame = m_scene_target;
    m_scene_target = nullptr;
}

void clEffectManager::DrawFrameBuffer() {
    nsStandinLog::Add("clEffectManager::DrawFrameBuffer");
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clFrameBufferObject* frame = m_scene_frame;
    // Cleared before the checks, so a frame is composited at most once even when one of them
    // fails.
    m_scene_frame = nullptr;
    if (!frame || !rs || !ms) return;
    const float w = static_cast<float>(frame->getWidth()), h = static_cast<float>(frame->getHeight());
    if (w <= 0 || h <= 0) return;

    // These copies are edited and set only after Push, so the Pop at the end gives the caller's
    // state back.
    stWriteState ws = rs->GetWriteState();
    stTextureState ts = rs->GetTextureState();
    stColorState cs = rs->GetColorState();
    stLightState ls = rs->GetLightState();
    ws.b.is_cull = 0;
    ws.b.is_alpha_test = 0;
    // The picture covers the view whatever depth is there, and with the mask off it leaves no
    // depth of its own.
    ws.b.is_depth_test = 0;
    ws.b.is_depth_mask = 0;
    ws.shade_model = GL_FLAT;
    // Textures the scene left on the higher units would otherwise mix into the picture; GL_REPLACE
    // on unit 0 keeps the vertex colour out as well.
    for (int u = 1; u < stTextureState::UNIT_COUNT; ++u) ts[u].enable = false;
    ts[0].enable = true;
    ts[0].bind_type = GL_TEXTURE_2D;
    ts[0].bind_id = static_cast<int>(frame->getColorTexture());
    ts[0].tex_env = GL_REPLACE;
    ts[0].b.is_gen_s = ts[0].b.is_gen_t = ts[0].b.is_gen_r = 0;
    cs.b.is_color_blend = 0;
    cs.b.is_color_material = 0;
    ls.b.is_lighting = 0;
    rs->Push();
    rs->SetWriteState(ws);
    rs->SetTextureState(ts);
    rs->SetColorState(cs);
    rs->SetLightState(ls);
    rs->Setup();
    // Program 0 selects the fixed pipeline, which the texture environment set above needs; the
    // caller's program is put back at the end.
    const unsigned program = GetGLUseProgram();
    glpackUseProgram(0);

    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    ms->LoadMatrix(MATRIX_VIEW, ortho);
    ms->LoadIdentity(MATRIX_MODEL);
    ms->SetRenderMatrix();
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = ts[0].bind_id;
    // Pixels become texture coordinates: a view at x = 0 and 640 wide in a 1280 wide target gives
    // u0 = 0 and u1 = 0.5.
    const float u0 = m_scene_view[0] / w, v0 = m_scene_view[1] / h;
    const float u1 = (m_scene_view[0] + m_scene_view[2]) / w, v1 = (m_scene_view[1] + m_scene_view[3]) / h;
    for (clDrawScreen::stVertex& v : quad.vertex) {
        v.u = v.x > 0 ? u1 : u0;
        v.v = v.y > 0 ? v1 : v0;
    }
    quad.drawVertices();
    ms->PopAll();
    ms->SetRenderMatrix();
    glpackUseProgram(program);
    rs->Pop();
}
void clEffectManager::DrawParticle() { nsStandinLog::Add("clEffectManager::DrawParticle"); }
void clEffectManager::SetBlurParameter(float, float) { nsStandinLog::Add("clEffectManager::SetBlurParameter"); }

void clEffectManager::SetNitroFlag(bool on) {
    nsStandinLog::Add(on ? "clEffectManager::SetNitroFlag(1)" : "clEffectManager::SetNitroFlag(0)");
}

void clEffectManager::EraseNitroEffect() {
    m_nitro_offset[0] = m_nitro_offset[1] = m_nitro_offset[2] = 0.0f;
    nsStandinLog::Add("clEffectManager::EraseNitroEffect");
}
