// The own cabinet's car records of this race frame, as the course effects
// read them: a record that is not set for the frame reads as zero vectors
// and the origin.
#pragma once

#include "common/Vector.h"
#include "engine/ekSInfo.h"
#include "game/Game.h"

namespace nsOwnCar {

inline enGameEntry Entry(const clGame& g) {
    return static_cast<enGameEntry>(g.m_pcbId >= 0 && g.m_pcbId <= 3 ? g.m_pcbId : 0);
}

// The contact record; false (and nothing written) when not set.
inline bool Hit(ek::SInfoCarHit* out) {
    const clGame* g = clGame::getInstance();
    return g && g->m_carParam.GetSInfoCarHit(Entry(*g), out);
}

// The length of the contact record's motion vector, 0 when not set.
inline float HitSpeed() {
    ek::SInfoCarHit hit;
    return Hit(&hit) ? hit.vVelocity.calcLength() : 0.0f;
}

// The length of the effect record's motion vector, 0 when not set.
inline float EffectSpeed() {
    const clGame* g = clGame::getInstance();
    ek::SInfoCarEffect e;
    return g && g->m_carParam.GetSInfoCarEffect(Entry(*g), &e) ? e.vVelocity.calcLength() : 0.0f;
}

// The body translation of the display record, the origin when not set.
inline clVector3f Position() {
    const clGame* g = clGame::getInstance();
    ek::SInfoCarDisp d;
    if (!g || !g->m_carParam.GetSInfoCarDisp(Entry(*g), &d)) return clVector3f();
    return clVector3f(d.mBody[12], d.mBody[13], d.mBody[14]);
}

}  // namespace nsOwnCar
