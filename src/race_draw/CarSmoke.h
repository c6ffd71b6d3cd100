// clCarSmoke: one car's tyre smoke: puffs laid along each wheel's path
// while the engine reports smoke for it, into the tyre-smoke layer or, on
// snow, the snow-smoke layer. Puffs are dragged by their wheel's motion for
// a while, so they point into this object; it lets go of them when it goes.
#pragma once

#include "common/Vector.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;
struct stParticleObject;

class clCarSmoke {
public:
    enum { GROUND_SNOW = 2 };

    clCarSmoke(const clCarEffectData& data, bool ownCar);
    // Clears the follow vector of every puff that points here.
    ~clCarSmoke();
    clCarSmoke(const clCarSmoke&) = delete;
    clCarSmoke& operator=(const clCarSmoke&) = delete;

    void Update(const clCarEffect::stUpdateParam& param);
    void Draw() {}

    static void UpdateSmoke(stParticleObject* p);
    static void UpdatePlayerSmoke(stParticleObject* p);
    static void UpdateSnowSmoke(stParticleObject* p);

    const clVector3f& GetEmissionPoint(int wheel) const { return m_point[wheel & 3]; }
    const clVector3f& GetDisplacement(int wheel) const { return m_displacement[wheel & 3]; }

private:
    clVector3f m_point[4];
    clVector3f m_previous[4];
    clVector3f m_displacement[4];
    bool m_own;
};
