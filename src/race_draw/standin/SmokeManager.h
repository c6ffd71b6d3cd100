// Stand-in of the smoke pools (replaced by the smoke, spark, debris and
// weather effects issue): owned by the effect hub; holds no particle.
#pragma once

#include "common/Vector.h"
#include "race_draw/standin/ParticleObject.h"

class clSmokeManager {
public:
    enum enLayer { LAYER_TIRE = 0, LAYER_START = 1, LAYER_FULL = 2, LAYER_SNOW = 3 };
    struct stReductionSmoke {
        stParticleObject object;
        const clVector3f* follow = nullptr;
        float followFactor = 0;
    };

    clSmokeManager(bool sanFrancisco, bool newYork);
    void Update();
    void Draw(enLayer layer);
    bool AddReductionSmoke(const stReductionSmoke& smoke, enLayer layer);  // always false
    bool AddObject(const stParticleObject& object, enLayer layer);         // always false
    int GetBufferUsed(enLayer layer) const;                                // 0, -1 outside 0..3
    bool IsSanFrancisco() const { return m_san_francisco; }
    bool IsNewYork() const { return m_new_york; }

private:
    bool m_san_francisco, m_new_york;
};
