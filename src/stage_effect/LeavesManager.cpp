/*
 * Keeps leaf particles in several pools and draws each pool through its own instanced model.
 * AddObject files a leaf in a random pool, Update runs the callbacks the leaves brought with them,
 * and Draw packs the visible ones to the front of the instance list and records how many there
 * were.
 */
#include "stage_effect/LeavesManager.h"

#include "common/Random.h"
#include "draw/DrawPrimitiveVBO.h"
#include "stage_effect/EffectMath.h"
#include "stage_effect/StageEffectHost.h"

using namespace nsEffectMath;

struct clLeavesManager::stPimpl {};

// Before C++17 an in-class constexpr array that is indexed at run time also needs this definition.
constexpr const char* clLeavesManager::MODEL_FILE[POOL_COUNT];

clLeavesManager::clLeavesManager() : m_pimpl(new stPimpl) {
    for (int p = 0; p < POOL_COUNT; ++p) {
        m_models[p].reset(new clDrawPrimitiveVBO(MODEL_FILE[p], CAPACITY, true, false, false));
        // An instance not yet filled is transparent.
        for (int i = 0; i < CAPACITY; ++i) m_models[p]->setModulateColor(i, clVector4f(1, 1, 1, 0));
    }
}

clLeavesManager::~clLeavesManager() {
    for (int p = POOL_COUNT - 1; p >= 0; --p) m_models[p].reset();
}

// The drawn index is used unchecked, so the bounds must be changed together with POOL_COUNT.
bool clLeavesManager::AddObject(const stParticleObject& leaf) { return m_pools[Rand::Get(0, 3)].Add(leaf); }

void clLeavesManager::Update() {
    // Slot by slot across the pools: the callbacks' random draws follow this order.
    for (int i = 0; i < CAPACITY; ++i)
        for (tdPool& pool : m_pools) {
            stParticleObject& p = pool.GetParticle(i);
            // A negative age marks a free slot. A leaf of age 0 is updated here, but Draw skips it
            // until its age is above 0.
            if (p.age >= 0) p.Update();
        }
}

void clLeavesManager::Draw() {
    // The camera's world matrix for the behind-the-camera test; the leaves
    // keep their own world orientation.
    const clMatrix44f k = clStageEffectHost::CameraMatrix();
    const clVector3f eye = Translation(k), back = Normalised(Column(k, 2));
    for (int p = 0; p < POOL_COUNT; ++p) {
        int n = 0;
        for (int i = 0; i < CAPACITY; ++i) {
            const stParticleObject& leaf = m_pools[p].GetParticle(i);
            if (leaf.age <= 0) continue;
            if (Normalised(leaf.position - eye).dot(back) > 0.0f) continue;
            // Written at n, not i, so the used instances stay contiguous and draw can take just a
            // count.
            m_models[p]->setMatrix(n, WithTranslation(RotationScale(leaf.rotation, leaf.scale), leaf.position));
            m_models[p]->setOffsetColor(n, clVector4f(leaf.color.r, leaf.color.g, leaf.color.b, leaf.color.a));
            ++n;
        }
        m_drawn[p] = n;
        if (n != 0) m_models[p]->draw(true, n);
    }
}

// An index out of range gives null here, whereas GetPool clamps it.
clDrawPrimitiveVBO* clLeavesManager::GetModel(int i) const {
    return i >= 0 && i < POOL_COUNT ? m_models[i].get() : nullptr;
}

int clLeavesManager::GetDrawnCount(int i) const { return i >= 0 && i < POOL_COUNT ? m_drawn[i] : 0; }
