#include "race_draw/standin/CarEffect.h"

#include "race_draw/standin/StandinLog.h"

clCarEffect::clCarEffect(const clCarConstructParam&, const clCarDispInterface*, bool own, int entry)
    : m_param(), m_entry(entry), m_own(own) {}

clCarEffect::~clCarEffect() = default;

void clCarEffect::Update() {}
void clCarEffect::Draw() {}
void clCarEffect::DrawFirst() {}
void clCarEffect::DrawSecond() {}
void clCarEffect::SetupParam(const stUpdateParam& param) { m_param = param; }
int32_t clCarEffect::GetGroundAttribute(clCarDispInterface::emTireID) const { return 0; }
