#include "EffectDoubles.h"

#include <map>
#include <vector>

namespace nsEffectDoubles {
namespace {
std::map<const clCarEffect*, stEffect>& Effects() {
    static std::map<const clCarEffect*, stEffect> s;
    return s;
}
std::vector<stShadow>& Shadows() {
    static std::vector<stShadow> s;
    return s;
}
stShadow* Slot(int slot) {
    return slot >= 0 && slot < static_cast<int>(Shadows().size()) ? &Shadows()[static_cast<size_t>(slot)] : nullptr;
}
}  // namespace

std::map<const clShadowHandle*, int>& Handles();
stShadow* Called(const clShadowHandle* h, int slot);

stEffect& Effect(const clCarEffect* e) { return Effects()[e]; }

stShadow* Called(const clShadowHandle* h, int slot) {
    Handles()[h] = slot;
    return Slot(slot);
}

// The slot of each handle that has been called, by the handle's address.
std::map<const clShadowHandle*, int>& Handles() {
    static std::map<const clShadowHandle*, int> s;
    return s;
}

const stShadow* Shadow(const clShadowHandle& h) {
    auto it = Handles().find(&h);
    return it == Handles().end() ? nullptr : Slot(it->second);
}

}  // namespace nsEffectDoubles

using nsEffectDoubles::Effect;

clCarEffect::clCarEffect(const clCarConstructParam&, const clCarDispInterface*, bool own, int entry)
    : m_param(), m_entry(entry), m_own(own) {
    Effect(this) = {};
    Effect(this).own = m_own;
    Effect(this).entry = m_entry;
}
clCarEffect::~clCarEffect() { nsEffectDoubles::Effects().erase(this); }
void clCarEffect::Update() { ++Effect(this).updates; }
void clCarEffect::Draw() { ++Effect(this).draws; }
void clCarEffect::DrawFirst() { ++Effect(this).drawFirsts; }
void clCarEffect::DrawSecond() { ++Effect(this).drawSeconds; }
void clCarEffect::SetupParam(const stUpdateParam& param) { m_param = param; }
int32_t clCarEffect::GetGroundAttribute(clCarDispInterface::emTireID tire) const { return 0x100 + tire; }
float clCarEffect::GetShadowRate() const { return Effect(this).shadowRate; }

void clShadowHandle::SetDrawFlag(bool on) {
    if (auto* s = m_manager ? nsEffectDoubles::Called(this, m_slot) : nullptr) s->draw = on;
}
void clShadowHandle::SetMatrix(const clMatrix44f& m) {
    if (auto* s = m_manager ? nsEffectDoubles::Called(this, m_slot) : nullptr) s->matrix = m;
}
void clShadowHandle::SetPolygonDraw(bool on) {
    if (auto* s = m_manager ? nsEffectDoubles::Called(this, m_slot) : nullptr) s->polygon = on;
}
void clShadowHandle::SetPolyScale(float x, float y) {
    if (auto* s = m_manager ? nsEffectDoubles::Called(this, m_slot) : nullptr) {
        s->scaleX = x;
        s->scaleY = y;
    }
}
void clShadowHandle::SetStencilDraw(bool on) {
    if (auto* s = m_manager ? nsEffectDoubles::Called(this, m_slot) : nullptr) s->stencil = on;
}

clShadowManager::clShadowManager(emShadowType, unsigned int, bool) {
    nsEffectDoubles::Shadows().clear();
    nsEffectDoubles::Handles().clear();
}
clShadowManager::~clShadowManager() { nsEffectDoubles::Shadows().clear(); }
clShadowHandle clShadowManager::CreateShadow(const char*) {
    nsEffectDoubles::Shadows().emplace_back();
    nsEffectDoubles::Shadows().back().made = true;
    return clShadowHandle(this, m_next++);
}
void clShadowManager::ReleaseShadowAll() {
    nsEffectDoubles::Shadows().clear();
    m_next = 0;
}
void clShadowManager::SetLightVector(int, const clVector3f& v) { m_light = v; }
void clShadowManager::Draw() {}
