#include "race_draw/standin/ShadowManager.h"

namespace {

clShadowManager::stShadow* Slot(int index, const char* call, const std::string& values) {
    clShadowManager* m = clShadowManager::getInstance();
    if (!m || index < 0 || index >= static_cast<int>(m->m_shadows.size())) return nullptr;
    m->m_log.push_back(std::string(call) + " " + std::to_string(index) + values);
    return &m->m_shadows[static_cast<size_t>(index)];
}

}  // namespace

void clShadowHandle::SetDrawFlag(bool on) {
    if (auto* s = Slot(m_index, "SetDrawFlag", on ? " 1" : " 0")) s->draw = on;
}
void clShadowHandle::SetMatrix(const clMatrix44f& m) {
    if (auto* s = Slot(m_index, "SetMatrix", "")) s->matrix = m;
}
void clShadowHandle::SetPolygonDraw(bool on) {
    if (auto* s = Slot(m_index, "SetPolygonDraw", on ? " 1" : " 0")) s->polygon = on;
}
void clShadowHandle::SetPolyScale(float x, float y) {
    if (auto* s = Slot(m_index, "SetPolyScale", " " + std::to_string(x) + " " + std::to_string(y))) {
        s->scaleX = x;
        s->scaleY = y;
    }
}
void clShadowHandle::SetStencilDraw(bool on) {
    if (auto* s = Slot(m_index, "SetStencilDraw", on ? " 1" : " 0")) s->stencil = on;
}

clShadowManager::clShadowManager(int, unsigned, bool) {}
clShadowManager::~clShadowManager() = default;

clShadowHandle clShadowManager::CreateShadow(const char*) {
    m_shadows.emplace_back();
    m_log.push_back("CreateShadow " + std::to_string(m_shadows.size() - 1));
    return clShadowHandle(static_cast<int>(m_shadows.size() - 1));
}

void clShadowManager::ReleaseShadowAll() {
    m_shadows.clear();
    m_log.push_back("ReleaseShadowAll");
}

clShadowManager::stShadow* clShadowManager::Get(const clShadowHandle& h) {
    const int i = h.GetIndex();
    return i >= 0 && i < static_cast<int>(m_shadows.size()) ? &m_shadows[static_cast<size_t>(i)] : nullptr;
}
