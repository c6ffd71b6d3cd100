/*
 * Keeps the last frame record a car hands over and logs the car's destruction; the update and draw
 * passes do nothing.
 */
#include "race_draw/standin/CarEffect.h"

#include "race_draw/EffectManager.h"
#include "race_draw/standin/StandinLog.h"

clCarEffect::clCarEffect(const clCarConstructParam&, const clCarDispInterface*, bool own, int entry)
    : m_param(), m_entry(entry), m_own(own) {}

// Recorded with whether the effect hub still exists: a car's effects hold its pool slots.
clCarEffect::~clCarEffect() {
    // Asks only whether the hub instance exists and never dereferences it, so this works on either
    // side of the hub's own destruction.
    nsStandinLog::Add(clEffectManager::hasInstance() ? "clCarEffect::~clCarEffect(hub)" : "clCarEffect::~clCarEffect");
}

void clCarEffect::Update() {}
void clCarEffect::Draw() {}
void clCarEffect::DrawFirst() {}
void clCarEffect::DrawSecond() {}
void clCarEffect::SetupParam(const stUpdateParam& param) { m_param = param; }
int32_t clCarEffect::GetGroundAttribute(clCarDispInterface::emTireID) const { return 0; }
float clCarEffect::GetShadowRate() const { return 0.0f; }
