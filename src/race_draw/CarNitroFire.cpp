/*
 * Lays flames along the path of each burning wheel and animates them through a callback. Update
 * moves one stored point per wheel towards the wheel in steps of 1.5 and adds a flame to the
 * effect manager's pool at each step, except during random pauses. The particle carries its delay
 * and base size, from which the callback works out the scale as the flame ages.
 */
#include "race_draw/CarNitroFire.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "common/Random.h"
#include "race_draw/EffectManager.h"
#include "race_draw/NitroFireManager.h"

namespace {

float FramePer() {
    const clFrameRate* rate = clFrameRate::getInstance();
    return rate ? rate->getFramePer() : 1.0f;
}

// The shrinking tail of a flame: x frames into it over the table.
float Tail(const float* table, int last, float x) {
    const int k = static_cast<int>(std::floor(x));
    // The last entry is held from here on, which also keeps k + 1 inside the table. Halfway
    // between 0.8 and 0.64 the result is 0.72.
    if (k >= last) return table[last];
    return table[k] + (table[k + 1] - table[k]) * (x - static_cast<float>(k));
}

}  // namespace

clCarNitroFire::clCarNitroFire(const clCarEffectData&, bool ownCar) : m_own(ownCar) {
    // Far enough away that the first fast Update normally sees a jump of 5000 or more and moves
    // the point to the wheel without laying flames.
    for (clVector3f& p : m_point) p = clVector3f(0, -100000, 0);
}

float clCarNitroFire::Delay(float speed, bool own) {
    if (!(speed >= 7000.0f)) return 0.0f;
    float delay = own ? 3.0f : 6.0f;
    // The factor falls from 2 at 7000 to 1 at 20000, so at 13500 the own car gets 3 * 1.5 = 4.5.
    if (speed < 20000.0f)
        delay *= 2.0f - (speed - 7000.0f) * 0.000076923076f;
    else if (speed >= 43000.0f)
        delay *= 0.9f;
    return delay;
}

void clCarNitroFire::Update(const clCarEffect::stUpdateParam& param) {
    clEffectManager* hub = clEffectManager::getInstance();
    if (!hub) return;
    const ek::SInfoCarEffect& e = param.m_effect;
    const float size = m_own ? 1.7f : 1.3f;
    const float speed = e.vVelocity.calcLength();
    if (!(speed >= 7000.0f)) {
        for (int i = 0; i < 4; ++i) m_point[i] = e.vWheelPos[i];
        return;
    }
    const float delay = Delay(speed, m_own);
    if (m_pause > 0) {
        --m_pause;
    } else {
        const int r = Rand::Get(0, 200);
        // A draw of 3 holds back flames in this update and the next two. The points still advance,
        // so a pause leaves a gap in the strip.
        if (r <= 10) m_pause = r;
    }
    clNitroFireManager* pool = hub->GetNitroFireManager();
    for (int i = 0; i < 4; ++i) {
        const clVector3f wheel = e.vWheelPos[i];
        if (!(e.fFireMark[i] > 0.0f)) {
            m_point[i] = wheel;
            continue;
        }
        const clVector3f delta = wheel - m_point[i];
        float dist = delta.calcLength();
        if (!(dist < 5000.0f)) {
            m_point[i] = wheel;
            continue;
        }
        // A shorter distance is left to build up over later updates, and zero never reaches the
        // division below. With 4 to cover, flames fall at 1.5 and 3, and the last 1 is carried
        // over.
        if (dist < 1.5f) continue;
        const clVector3f step = delta * (1.5f / dist);
        while (dist >= 1.5f) {
            m_point[i] += step;
            dist -= 1.5f;
            if (m_pause > 0 || !pool) continue;
            clNitroFireManager::stNitroFireParticle f;
            f.position = m_point[i];
            f.scale = clVector3f(1, 1, 1);
            f.color = clColor4f(1, 1, 1, 1);
            f.colorSpeed = clColor4f(0, 0, 0, 0);
            f.param = (0.6f + static_cast<float>(Rand::Get(0, 1000)) * 0.001f) * size / 3.0f;
            f.appearAge = delay;
            f.callback = m_own ? &clCarNitroFire::UpdatePlayerNitroFire : &clCarNitroFire::UpdateNitroFire;
            pool->AddObject(f);
        }
    }
}

void clCarNitroFire::UpdateNitroFire(stParticleObject* p) {
    auto& f = *static_cast<clNitroFireManager::stNitroFireParticle*>(p);
    const float t = static_cast<float>(f.age) * FramePer();
    const float c = f.appearAge;
    // With delay 6 and param 0.5 the scale reaches 1 at t = 8, drops to 0.8 at 17 and 0.35 at 20,
    // and the flame ends at 21.
    static const float T[4] = {0.8f, 0.64f, 0.51f, 0.35f};
    float s;
    if (t < c) {
        s = 0.0f;
    } else if (t < c + 11.0f) {
        s = std::min(t - c, 2.0f) * f.param;
        f.rotationSpeed.x = s;
    } else if (t < c + 15.0f) {
        s = Tail(T, 3, t - (c + 11.0f)) * f.rotationSpeed.x;
    } else {
        f.age = -1;
        return;
    }
    f.scale = clVector3f(s, s, s);
}

void clCarNitroFire::UpdatePlayerNitroFire(stParticleObject* p) {
    auto& f = *static_cast<clNitroFireManager::stNitroFireParticle*>(p);
    const float t = static_cast<float>(f.age) * FramePer();
    const float c = f.appearAge;
    static const float T[3] = {0.8f, 0.64f, 0.35f};
    float s;
    if (t < c) {
        s = 0.0f;
    } else if (t < c + 9.0f) {
        // The own car's flame has full size at once, without the two-frame growth of
        // UpdateNitroFire, and ends 12 frames after its delay, not 15.
        s = 2.0f * f.param;
        f.rotationSpeed.x = s;
    } else if (t < c + 12.0f) {
        s = Tail(T, 2, t - (c + 9.0f)) * f.rotationSpeed.x;
    } else {
        f.age = -1;
        return;
    }
    f.scale = clVector3f(s, s, s);
}
