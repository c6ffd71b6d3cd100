// Recording doubles of the car effects and the car shadows, linked into this
// test program in place of the stand-ins: each car's effects get a settable
// shadow rate and count their calls; each shadow keeps what it was told.
#pragma once

#include "common/Matrix.h"
#include "race_draw/standin/CarEffect.h"
#include "race_draw/standin/ShadowManager.h"

namespace nsEffectDoubles {

struct stEffect {
    bool own = false;  // as the car object made it
    int entry = -1;
    float shadowRate = 0.0f;
    int updates = 0, draws = 0, drawFirsts = 0, drawSeconds = 0;
};
// The record of a live effect object (a fresh one for an unknown pointer).
stEffect& Effect(const clCarEffect* e);

struct stShadow {
    bool made = false, draw = false, polygon = false, stencil = false;
    float scaleX = 0.0f, scaleY = 0.0f;
    clMatrix44f matrix;
};
// The shadow a handle stands for; null for an empty handle.
const stShadow* Shadow(const clShadowHandle& h);

}  // namespace nsEffectDoubles
