// clCarNitroFire: a strip of flames dropped behind the wheels that burn
// nitro at speed; each shows after a delay, holds, shrinks and dies.
#pragma once

#include "common/Vector.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;
struct stParticleObject;

class clCarNitroFire {
public:
    clCarNitroFire(const clCarEffectData& data, bool ownCar);
    void Update(const clCarEffect::stUpdateParam& param);
    void Draw() {}

    // Base scale in param, peak scale in rotationSpeed.x.
    static void UpdateNitroFire(stParticleObject* p);
    static void UpdatePlayerNitroFire(stParticleObject* p);
    // The delay a flame gets at this speed; 0 below the lowest speed.
    static float Delay(float speed, bool own);

    int GetPause() const { return m_pause; }

private:
    bool m_own;
    clVector3f m_point[4];
    int m_pause = 0;
};
