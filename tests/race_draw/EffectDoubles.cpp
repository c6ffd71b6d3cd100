/*
 * Stands in for the car-effect class by keeping a record per object in one function-local map
 * keyed by address. The constructor resets the record, update and draw calls bump its counters,
 * tests read or set it through Effect, and the destructor erases it.
 */
#include "EffectDoubles.h"

#include <map>

namespace nsEffectDoubles {
namespace {
std::map<const clCarEffect*, stEffect>& Effects() {
    static std::map<const clCarEffect*, stEffect> s;
    return s;
}
}  // namespace

stEffect& Effect(const clCarEffect* e) { return Effects()[e]; }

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
// Encodes the tire in the result: tire 2 gives 0x102.
int32_t clCarEffect::GetGroundAttribute(clCarDispInterface::emTireID tire) const { return 0x100 + tire; }
float clCarEffect::GetShadowRate() const { return Effect(this).shadowRate; }
