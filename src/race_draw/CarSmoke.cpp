/*
 * Lays smoke puffs along the path of a car's four wheels and animates them afterwards. Update
 * works out a puff spacing from the camera distance, then walks each wheel's emission point
 * towards the wheel in steps of that length and adds one puff per step to the pool. Each puff
 * carries a static callback that grows, fades and moves it, and a pointer to its wheel's
 * displacement, which later calls of Update rewrite. That pointer ties the puffs to this object,
 * so the destructor must detach them.
 */
#include "race_draw/CarSmoke.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "common/Random.h"
#include "race_draw/EffectManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/StartSmoke.h"
#include "system/Console.h"

namespace {

using stSmoke = clSmokeManager::stReductionSmoke;

float FramePer() {
    const clFrameRate* rate = clFrameRate::getInstance();
    return rate ? rate->getFramePer() : 1.0f;
}

// Per-puff values the common record has no field for: the fade rate lives
// in param.
void Drift(stSmoke& s, float f) {
    s.position += s.velocity * f;
    if (s.emitterVelocity) s.position += *s.emitterVelocity * s.emitterVelocityRate;
}

void UpdateTyreSmoke(stParticleObject* p) {
    stSmoke& s = *static_cast<stSmoke*>(p);
    const float f = FramePer();
    const float c = static_cast<float>(s.age) * f;
    // Fading starts after count 2. With a frame factor of 1 and param 0.5, alpha drops by 0.0125
    // to 0.0165 a call.
    if (c > 2.0f) {
        s.color.a -= (static_cast<float>(Rand::Get(0, 100)) * 0.008f * 0.01f + 0.025f) * f * s.param;
        s.emitterVelocityRate *= 0.988f;
    }
    const float grow = (c < 10.0f ? 0.13f : 0.07f) * f;
    s.scale += clVector3f(grow, grow, grow);
    // Vertical speed is damped to 0.9 a call up to count 6 and then grows by 3%, so a puff slows
    // first and rises faster later.
    s.velocity.y *= c > 6.0f ? 1.03f : 0.9f;
    Drift(s, f);
    if (s.color.a < 0.0f) s.age = -1;
}

}  // namespace

clCarSmoke::clCarSmoke(const clCarEffectData&, bool ownCar) : m_own(ownCar) {
    // The far-off start fails the 5000-unit test in Update, so a wheel that smokes from its first
    // frame snaps the point into place and lays no trail from the origin.
    for (clVector3f& p : m_point) p = clVector3f(0, -100000, 0);
}

clCarSmoke::~clCarSmoke() {
    clEffectManager* hub = clEffectManager::getInstance();
    if (clSmokeManager* smoke = hub ? hub->GetSmokeManager() : nullptr)
        smoke->ReleaseEmitter(&m_displacement[0], &m_displacement[4]);
}

void clCarSmoke::UpdateSmoke(stParticleObject* p) { UpdateTyreSmoke(p); }
void clCarSmoke::UpdatePlayerSmoke(stParticleObject* p) { UpdateTyreSmoke(p); }

void clCarSmoke::UpdateSnowSmoke(stParticleObject* p) {
    stSmoke& s = *static_cast<stSmoke*>(p);
    const float f = FramePer();
    const float c = static_cast<float>(s.age) * f;
    // One amount drives both growth and fading: at a frame factor of 1, alpha falls from 1 to
    // below zero in 17 calls once count 2 is passed.
    const float k = 0.06f * f;
    if (c > 2.0f) s.color.a -= k;
    s.scale += clVector3f(k, k, k);
    s.velocity.y *= c > 10.0f ? 1.03f : 0.9f;
    Drift(s, f);
    if (s.color.a < 0.0f) s.age = -1;
}

void clCarSmoke::Update(const clCarEffect::stUpdateParam& param) {
    clEffectManager* hub = clEffectManager::getInstance();
    if (!hub) return;
    clSmokeManager* pool = hub->GetSmokeManager();
    const ek::SInfoCarEffect& e = param.m_effect;
    const clVector3f car(param.m_matrix[12], param.m_matrix[13], param.m_matrix[14]);
    const clMatrix44f& cam = hub->GetHostCameraMatrix();
    const float d = (car - clVector3f(cam[12], cam[13], cam[14])).calcLength() - 50.0f;
    // The factor is 1/350, so far reaches 1 at 400 units from the camera. At 225 units d is 175,
    // far is 0.5 and the spacing 9.5. The puff size below uses far uncapped; only S stops at 1.
    float far = std::max(d, 1.0f) * 0.0028571428f;
    const float S = std::min(far, 1.0f);
    float spacing = 4.0f + 11.0f * S;
    float base = 0.3f;
    if (pool && pool->GetBufferUsed(clSmokeManager::LAYER_TIRE) > 0) {
        spacing *= 1.05f;
        far *= 1.05f;
        base = 0.27f;
    }
    if (m_own) spacing *= 0.4f;

    for (int i = 0; i < 4; ++i) {
        const clVector3f wheel = e.vWheelPos[i];
        float strength = e.fTireSmoke[i];
        if (m_own) strength *= 1.0f - nsBurnOutEfectParam::g_burnout;
        const bool snow = param.m_ground_attribute[i] == GROUND_SNOW;
        if (snow) {
            spacing *= 1.3f;
            // Snow gives at least 0.8, so a moving wheel lays puffs on it even when the engine
            // reports no smoke.
            strength = std::max(strength, 0.8f);
        }
        // Keeping both points on the wheel makes the next smoke start there and not where the last
        // one ended. Written as a negation, the test also catches NaN.
        if (!(strength > 0.0f)) {
            m_point[i] = wheel;
            m_previous[i] = wheel;
            continue;
        }
        m_displacement[i] = wheel - m_previous[i];
        const clVector3f delta = wheel - m_point[i];
        float dist = delta.calcLength();
        if (!(dist < 5000.0f)) {
            m_point[i] = wheel;
        } else if (dist >= spacing) {
            const clVector3f step = delta * (spacing / dist);
            // Whatever is left under one spacing waits for later frames: with spacing 4 and a
            // distance of 10, puffs go at 4 and 8 and the point stays 2 behind the wheel.
            while (dist >= spacing) {
                dist -= spacing;
                m_point[i] += step;
                // Without a pool the point still advances, so no backlog builds up.
                if (!pool) continue;
                stSmoke s;
                s.position = m_point[i] + clVector3f(static_cast<float>(Rand::Get(-100, 100)) * 0.01f * step.x,
                                                     static_cast<float>(Rand::Get(-100, 100)) * 0.01f * step.y,
                                                     static_cast<float>(Rand::Get(-100, 100)) * 0.01f * step.z);
                const float vx = static_cast<float>(Rand::Get(-50, 50)) * 0.003f;
                const float vy = static_cast<float>(Rand::Get(0, 100)) * 0.005f + 0.0003f;
                const float vz = static_cast<float>(Rand::Get(-50, 50)) * 0.003f;
                s.velocity = clVector3f(vx, vy, vz);
                s.rotation = clVector3f(0, 0, static_cast<float>(Rand::Get(0, 360)) * 3.14159265f / 180.0f);
                s.emitterVelocity = &m_displacement[i];
                s.emitterVelocityRate = 0.1f;
                s.color = clColor4f(1, 1, 1, 1);
                s.colorSpeed = clColor4f(0, 0, 0, 0);
                if (snow) {
                    s.position.y += 1.5f + static_cast<float>(Rand::Get(-100, 100)) * 0.01f;
                    const float sc = strength * 0.2f + 0.1f + static_cast<float>(Rand::Get(0, 10)) * 0.3f;
                    s.scale = clVector3f(sc, sc, sc);
                    s.color.a = 1.0f;
                    s.callback = &clCarSmoke::UpdateSnowSmoke;
                    pool->AddReductionSmoke(s, clSmokeManager::LAYER_SNOW);
                } else {
                    s.position.y += 3.5f + static_cast<float>(Rand::Get(-100, 100)) * 0.01f;
                    float sc = (static_cast<float>(Rand::Get(0, 10)) + far) * 0.15f + strength * 0.7f + base;
                    s.color.a = 0.7f - (1.0f - strength) * 0.1f;
                    s.param = 0.4f + static_cast<float>(Rand::Get(0, 100)) * 0.003f;  // fade rate
                    // Within about 85 units of the camera, puffs follow their wheel more closely,
                    // up to a rate just under 0.12.
                    if (far < 0.1f) s.emitterVelocityRate = 0.1f + (0.1f - far) * 0.2f;
                    if (m_own) {
                        s.param *= 2.0f;
                        sc *= 1.3f;
                    }
                    s.scale = clVector3f(sc, sc, sc);
                    s.callback = m_own ? &clCarSmoke::UpdatePlayerSmoke : &clCarSmoke::UpdateSmoke;
                    pool->AddReductionSmoke(s, clSmokeManager::LAYER_TIRE);
                }
            }
        }
        m_previous[i] = wheel;
    }

    if (clConsole::IsVisible()) {
        clConsole::SetTarget(9);
        clConsole::Print(30, 18, 0, " spd: %0.2f", static_cast<double>(e.vVelocity.calcLength()));
        clConsole::Print(30, 21, 0, " smoke: %0.2f, %.2f, %.2f, %.2f", static_cast<double>(e.fTireSmoke[0]),
                         static_cast<double>(e.fTireSmoke[1]), static_cast<double>(e.fTireSmoke[2]),
                         static_cast<double>(e.fTireSmoke[3]));
        clConsole::Print(30, 22, 0, " smoke: %d %d %d %d", 0, 0, 0, 0);
    }
}
