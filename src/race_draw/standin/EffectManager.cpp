#include "race_draw/standin/EffectManager.h"

#include <cmath>

#include "graphics/GL.h"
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

clEffectManager::~clEffectManager() { nsStandinLog::Add("clEffectManager::~clEffectManager"); }

void clEffectManager::SetPostEffectEnable(bool on) {
    m_post_effect = on;
    nsStandinLog::Add(on ? "clEffectManager::SetPostEffectEnable(1)" : "clEffectManager::SetPostEffectEnable(0)");
}

void clEffectManager::SetSunVector(const clVector3f& v) {
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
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
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clEffectManager::EndScene() { nsStandinLog::Add("clEffectManager::EndScene"); }
void clEffectManager::DrawFrameBuffer() { nsStandinLog::Add("clEffectManager::DrawFrameBuffer"); }
void clEffectManager::DrawParticle() { nsStandinLog::Add("clEffectManager::DrawParticle"); }
void clEffectManager::SetBlurParameter(float, float) { nsStandinLog::Add("clEffectManager::SetBlurParameter"); }

void clEffectManager::SetNitroFlag(bool on) {
    nsStandinLog::Add(on ? "clEffectManager::SetNitroFlag(1)" : "clEffectManager::SetNitroFlag(0)");
}

void clEffectManager::EraseNitroEffect() {
    m_nitro_offset[0] = m_nitro_offset[1] = m_nitro_offset[2] = 0.0f;
    nsStandinLog::Add("clEffectManager::EraseNitroEffect");
}
