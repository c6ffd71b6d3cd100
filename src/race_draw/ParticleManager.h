// The fixed-capacity particle pools of every race effect: N records of one
// type in place, a negative age marking a free slot. Producers fill a record
// on their side and hand it over; the pool copies it into the first free slot
// from its cursor on. Nothing is allocated per particle.
//
// Header only, a library of its own (particle_pool): the course effects of
// stage_effect, a library below race_draw, keep their particles in the same
// pools.
#pragma once

#include "common/FrameRate.h"
#include "common/Vector.h"

struct stParticleObject {
    using tdCallback = void (*)(stParticleObject*);

    // A record a producer fills itself. Age, param and callback are given
    // safe values too (free, 0, none), so a record left half filled neither
    // calls a stray pointer nor reads as live.
    stParticleObject() : age(-1), color(0, 0, 0, 1), colorSpeed(0, 0, 0, 1), param(0.0f), callback(nullptr) {}

    void Reset() {
        age = -1;
        position = clVector3f();
        rotation = clVector3f();
        scale = clVector3f(1, 1, 1);
        color = clColor4f(1, 1, 1, 1);
        velocity = clVector3f();
        rotationSpeed = clVector3f();
        scaleSpeed = clVector3f();
        colorSpeed = clColor4f(0, 0, 0, 0);
        param = 0.0f;
        callback = nullptr;
    }

    // One frame of a live record. A callback replaces the default motion and
    // frees the record itself; the default motion frees it once its alpha
    // drops below 0.
    void Update() {
        ++age;
        if (callback) {
            callback(this);
            return;
        }
        const clFrameRate* rate = clFrameRate::getInstance();
        const float f = rate ? rate->getFramePer() : 1.0f;
        position += velocity * f;
        rotation += rotationSpeed * f;
        scale += scaleSpeed * f;
        color.r += colorSpeed.r * f;
        color.g += colorSpeed.g * f;
        color.b += colorSpeed.b * f;
        color.a += colorSpeed.a * f;
        if (color.a < 0.0f) age = -1;
    }

    int age;  // frames since it entered a pool; negative: free
    clVector3f position;
    clVector3f rotation;  // radians about x, y, z
    clVector3f scale;
    clColor4f color;  // alpha: the opacity drawn, and the default motion's life
    clVector3f velocity;
    clVector3f rotationSpeed;
    clVector3f scaleSpeed;
    clColor4f colorSpeed;
    float param;  // the callback's own value: copied, never read here
    tdCallback callback;
};

template <class T, int N>
class clParticleManager {
public:
    static_assert(N > 0, "a pool needs slots");
    enum { CAPACITY = N };

    clParticleManager() {
        for (T& p : m_particles) p.Reset();
    }

    // Copies the record into a free slot with age 0. The search starts at
    // the cursor and stops in front of the slot just behind it, so it looks
    // at N - 1 slots: a pool whose one free slot is that one reports itself
    // full. On failure the records are unchanged; only the cursor moved.
    bool Add(const T& record) {
        const int s = m_cursor;
        const int e = s == 0 ? N - 1 : s - 1;
        if (s == e) return false;
        int i = s;
        for (;;) {
            if (i >= N) {
                m_cursor = 0;
                if (e == 0) return false;
                i = 0;
            }
            if (m_particles[i].age < 0) {
                m_particles[i] = record;
                m_particles[i].age = 0;
                return true;
            }
            ++i;
            m_cursor = i;
            if (i == e) return false;
        }
    }

    // Outside 0..N-1: one shared default record, never memory outside the pool.
    T& GetParticle(int index) { return index >= 0 && index < N ? m_particles[index] : Default(); }
    const T& GetParticle(int index) const { return index >= 0 && index < N ? m_particles[index] : Default(); }

    int GetCursor() const { return m_cursor; }
    static constexpr int GetCapacity() { return N; }

    // Steps every live record in slot order; returns how many were live.
    int UpdateAll() {
        int live = 0;
        for (T& p : m_particles)
            if (p.age >= 0) {
                p.Update();
                ++live;
            }
        return live;
    }

private:
    static T& Default() {
        static T record;
        return record;
    }

    T m_particles[N];
    int m_cursor = 0;
};
