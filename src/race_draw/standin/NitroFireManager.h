// Stand-in of the nitro-flame and after-fire pools (replaced by the smoke,
// spark, debris and weather effects issue): owned by the effect hub.
#pragma once

#include "common/Matrix.h"
#include "race_draw/standin/ParticleObject.h"

class clNitroFireManager {
public:
    struct stNitroFireParticle {
        stParticleObject object;
        float delay = 0;
    };
    struct stAfterFireParticle {
        stParticleObject object;
        const clMatrix44f* matrix = nullptr;
    };

    clNitroFireManager();
    void Update();
    void DrawParticle();
    void DrawReductionParticle();
    bool AddObject(const stNitroFireParticle& flame);           // always false
    bool AddAfterFireObject(const stAfterFireParticle& flame);  // always false
};
