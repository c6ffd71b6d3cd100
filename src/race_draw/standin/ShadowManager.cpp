/*
 * Logs the requests made to the manager and numbers the shadows it hands out; the handle setters
 * do nothing and leave no log entry.
 */
#include "race_draw/standin/ShadowManager.h"

#include "race_draw/standin/StandinLog.h"

void clShadowHandle::SetDrawFlag(bool) {}
void clShadowHandle::SetMatrix(const clMatrix44f&) {}
void clShadowHandle::SetPolygonDraw(bool) {}
void clShadowHandle::SetPolyScale(float, float) {}
void clShadowHandle::SetStencilDraw(bool) {}

clShadowManager::clShadowManager(emShadowType, unsigned int, bool) {
    nsStandinLog::Add("clShadowManager::clShadowManager");
}

clShadowManager::~clShadowManager() { nsStandinLog::Add("clShadowManager::~clShadowManager"); }

clShadowHandle clShadowManager::CreateShadow(const char*) {
    nsStandinLog::Add("clShadowManager::CreateShadow");
    // Slots count up from 0, so the first three shadows get 0, 1 and 2.
    return clShadowHandle(this, m_next++);
}

void clShadowManager::ReleaseShadowAll() {
    // Handles given out earlier keep their slot, so a new shadow can share a number with an old
    // handle.
    m_next = 0;
    nsStandinLog::Add("clShadowManager::ReleaseShadowAll");
}

void clShadowManager::SetLightVector(int, const clVector3f& v) {
    m_light = v;
    nsStandinLog::Add("clShadowManager::SetLightVector");
}

void clShadowManager::Draw() { nsStandinLog::Add("clShadowManager::Draw"); }
