// clCarFallenLeaves: leaves thrown up sideways where a fast car's wheels
// run over a leaf-covered road (San Francisco only; the hub decides).
#pragma once

#include "common/Vector.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;
struct stParticleObject;

class clCarFallenLeaves {
public:
    enum { GROUND_LEAVES = 64 };

    explicit clCarFallenLeaves(const clCarEffectData& data);
    void Update(const clCarEffect::stUpdateParam& param, const unsigned long* groundAttributes);
    void Draw() {}
    static void UpdateLeaves(stParticleObject* p);

private:
    clVector3f m_point[4];
};
