#include "race_draw/standin/CarEffect.h"

clCarEffect::clCarEffect(const clCarConstructParam&, const clCarDispInterface*, bool ownCar, int entry)
    : m_ownCar(ownCar), m_entry(entry) {
    m_param = stUpdateParam{};
}

clCarEffect::~clCarEffect() = default;

void clCarEffect::SetupParam(const stUpdateParam& param) { m_param = param; }
void clCarEffect::Update() { ++m_updates; }
void clCarEffect::Draw() { ++m_draws; }
void clCarEffect::DrawFirst() { ++m_drawFirsts; }
void clCarEffect::DrawSecond() { ++m_drawSeconds; }
int clCarEffect::GetGroundAttribute(clCarDispInterface::emTireID) const { return 0; }
