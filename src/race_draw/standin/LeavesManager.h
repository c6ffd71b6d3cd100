// Stand-in of the falling-leaf pools (replaced by the smoke, spark, debris
// and weather effects issue): owned by the effect hub; holds no leaf.
#pragma once

#include "race_draw/standin/ParticleObject.h"

class clLeavesManager {
public:
    clLeavesManager();
    void Update();
    void Draw();
    bool AddObject(const stParticleObject& leaf);  // always false
};
