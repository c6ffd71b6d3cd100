// Recording doubles of the car effects, linked into this test program in
// place of the stand-in: each car's effects get a settable shadow rate and
// count their calls.
#pragma once

#include "race_draw/standin/CarEffect.h"

namespace nsEffectDoubles {

struct stEffect {
    bool own = false;  // as the car object made it
    int entry = -1;
    float shadowRate = 0.0f;
    int updates = 0, draws = 0, drawFirsts = 0, drawSeconds = 0;
};
// The record of a live effect object (a fresh one for an unknown pointer).
stEffect& Effect(const clCarEffect* e);

}  // namespace nsEffectDoubles
