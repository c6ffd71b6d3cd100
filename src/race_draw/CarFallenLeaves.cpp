/*
 * Drops leaves along the path of each wheel and animates them afterwards. Update moves one trail
 * point per wheel towards the wheel in even steps and adds a leaf to the hub's pool at each step;
 * UpdateLeaves is the callback stored in the leaf. The trail points persist between frames, so the
 * spacing holds across frame boundaries.
 */
#include "race_draw/CarFallenLeaves.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "common/Random.h"
#include "race_draw/EffectManager.h"
#include "stage_effect/LeavesManager.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

float Random(int lo, int hi) { return static_cast<float>(Rand::Get(lo, hi)); }

}  // namespace

clCarFallenLeaves::clCarFallenLeaves(const clCarEffectData&) {
    // So far off that the first distance exceeds 5000 and the point snaps to the wheel instead of
    // laying a trail.
    for (clVector3f& p : m_point) p = clVector3f(0, -100000, 0);
}

void clCarFallenLeaves::Update(const clCarEffect::stUpdateParam& param, const unsigned long* ground) {
    clEffectManager* hub = clEffectManager::getInstance();
    if (!hub) return;
    clLeavesManager* pool = hub->GetLeavesManager();
    const ek::SInfoCarEffect& e = param.m_effect;
    clVector3f u = e.vVelocity;
    u.normalize();
    // At right angles to the travel in the ground plane; UpdateLeaves gives it a random sign,
    // which sends leaves to both sides.
    const clVector3f throwDir(u.z, u.y, -u.x);
    const clVector3f car(param.m_matrix[12], param.m_matrix[13], param.m_matrix[14]);
    const clMatrix44f& cam = hub->GetHostCameraMatrix();
    const float d = (car - clVector3f(cam[12], cam[13], cam[14])).calcLength() - 50.0f;
    // A camera 300 away gives d = 250 and a = 1, so spacing 17 and speed factor 2. Further out the
    // spacing stays at 17 while the speed factor keeps growing.
    const float a = 0.004f * std::max(d, 1.0f);
    const float speedFactor = 1.0f + a;
    const float spacing = 4.0f + 13.0f * std::min(std::max(a, 0.0f), 1.0f);
    const bool fast = 0.1f * e.vVelocity.calcLength() > 250.0f;
    for (int i = 0; i < 4; ++i) {
        const clVector3f wheel = e.vWheelPos[i];
        if (ground[i] != GROUND_LEAVES || !fast) {
            m_point[i] = wheel;
            continue;
        }
        const clVector3f delta = wheel - m_point[i];
        float dist = delta.calcLength();
        // Written as a negation so that a NaN distance also resets the point.
        if (!(dist < 5000.0f)) {
            m_point[i] = wheel;
            continue;
        }
        if (dist < spacing) continue;
        const clVector3f step = delta * (spacing / dist);
        // With spacing 5 and distance 12, leaves fall at 5 and 10, and the remaining 2 carries
        // over to the next frame. Without a pool the point still advances.
        while (dist >= spacing) {
            m_point[i] += step;
            dist -= spacing;
            if (!pool) continue;
            stParticleObject leaf;
            leaf.position = m_point[i] + clVector3f(Random(-100, 100) * 0.065f,
                                                    Random(-100, 100) * 0.025f + 2.0f + Random(-100, 100) * 0.02f,
                                                    Random(-100, 100) * 0.065f);
            leaf.velocity = throwDir * (0.5f + Random(0, 150) * 0.04f * speedFactor);
            leaf.rotation = clVector3f(Random(0, 360) * kDegree, Random(0, 360) * kDegree, Random(0, 360) * kDegree);
            leaf.scale = clVector3f(0.75f, 0.75f, 0.75f);
            const float c = param.m_shadow_rate > 0.0f ? -0.5f : 1.0f;
            leaf.color = clColor4f(c, c, c, 1.0f);
            leaf.rotationSpeed = clVector3f();
            leaf.scaleSpeed = clVector3f();
            leaf.colorSpeed = clColor4f(0, 0, 0, 0);
            leaf.callback = &clCarFallenLeaves::UpdateLeaves;
            pool->AddObject(leaf);
        }
    }
}

void clCarFallenLeaves::UpdateLeaves(stParticleObject* p) {
    const clFrameRate* rate = clFrameRate::getInstance();
    const float f = rate ? rate->getFramePer() : 1.0f;
    const float t = static_cast<float>(p->age) * f;
    // Past t = 10 the alpha falls from 1 by 0.1 * f a call; once it is below 0 the age becomes -1.
    if (t > 10.0f) p->color.a -= 0.1f * f;
    if (t > 1.0f) p->velocity.y -= 0.05f;
    const float r = 0.025f * Random(-100, 100);
    p->position += p->velocity * (r * f);
    if (p->color.a < 0.0f) p->age = -1;
}
