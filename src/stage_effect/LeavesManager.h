// clLeavesManager: the fallen leaves cars whirl up from the road: three leaf
// models, each with a pool of 130 and one instanced model. The producers'
// callbacks move and spin the leaves; the draw keeps each leaf's world
// orientation and skips leaves behind the camera.
#pragma once

#include <memory>

#include "race_draw/ParticleManager.h"

class clDrawPrimitiveVBO;

class clLeavesManager {
public:
    enum { POOL_COUNT = 3, CAPACITY = 130 };
    static constexpr const char* MODEL_FILE[POOL_COUNT] = {"data/model/effect/fallenleaves/ef_fallenleaves1.bin",
                                                           "data/model/effect/fallenleaves/ef_fallenleaves2.bin",
                                                           "data/model/effect/fallenleaves/ef_fallenleaves3.bin"};
    using tdPool = clParticleManager<stParticleObject, CAPACITY>;

    clLeavesManager();
    ~clLeavesManager();
    clLeavesManager(const clLeavesManager&) = delete;
    clLeavesManager& operator=(const clLeavesManager&) = delete;

    // Into one pool drawn at random; a full pool drops the leaf.
    bool AddObject(const stParticleObject& leaf);
    void Update();
    void Draw();

    tdPool& GetPool(int i) { return m_pools[i < 0 ? 0 : (i >= POOL_COUNT ? POOL_COUNT - 1 : i)]; }
    clDrawPrimitiveVBO* GetModel(int i) const;
    int GetDrawnCount(int i) const;  // filled by the last Draw

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clDrawPrimitiveVBO> m_models[POOL_COUNT];
    tdPool m_pools[POOL_COUNT];
    int m_drawn[POOL_COUNT] = {0, 0, 0};
};
