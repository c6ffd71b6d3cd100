// clSmokeManager: the race's smoke and steam in four layers, each a pool
// drawn through one instanced puff model. Tyre smoke (0), start smoke (1)
// and snow smoke (3) go to the hub's reduced-size buffer, the steam of San
// Francisco's planes (2) is drawn at full size. Layer 2 exists only on San
// Francisco and layer 3 only on New York.
#pragma once

#include <memory>

#include "common/Vector.h"
#include "race_draw/ParticleManager.h"

class clDrawPrimitiveVBO;

class clSmokeManager {
public:
    // Fixed to int: callers may pass any layer number and get -1 for an unknown one.
    enum enLayer : int { LAYER_TIRE = 0, LAYER_START = 1, LAYER_FULL = 2, LAYER_SNOW = 3, LAYER_ALL = 4 };

    // A smoke puff that its producer's callback moves with the emitting wheel.
    struct stReductionSmoke : stParticleObject {
        const clVector3f* emitterVelocity = nullptr;  // the producer's; never read here
        float emitterVelocityRate = 0.0f;
    };

    // One reduced-size layer's slots, for producers that must let go of
    // what their particles point into.
    class clReductionPool {
    public:
        virtual ~clReductionPool() = default;
        virtual stReductionSmoke& GetParticle(int index) = 0;
        virtual int GetCapacity() const = 0;
    };

    static constexpr const char* MODEL_FILE[4] = {
        "data/model/effect/smoke/ef_ch_smoke_w01.bin", "data/model/effect/smoke/ef_ch_smoke_start.bin",
        "data/model/effect/smoke/ef_steamer_pt01.bin", "data/model/effect/smoke/ef_snowsmoke01.bin"};
    static constexpr int CAPACITY[4] = {600, 500, 600, 300};

    clSmokeManager(bool steamLayer, bool snowLayer);
    ~clSmokeManager();
    clSmokeManager(const clSmokeManager&) = delete;
    clSmokeManager& operator=(const clSmokeManager&) = delete;

    void Update();
    void Draw(enLayer layer);
    bool AddObject(const stParticleObject& particle, enLayer layer);          // layer 2 only
    bool AddReductionSmoke(const stReductionSmoke& smoke, enLayer layer);     // layers 0, 1, 3
    int GetBufferUsed(enLayer layer) const;
    int GetBufferSpace(enLayer layer) const;

    // Layer 0, 1 or 3 when it exists, else null.
    clReductionPool* GetReductionPool(enLayer layer);
    // Clears emitterVelocity of every live particle of layers 0, 1 and 3
    // that points into [begin, end).
    void ReleaseEmitter(const void* begin, const void* end);

    bool HasLayer(enLayer layer) const;
    int GetDrawnCount(enLayer layer) const;
    stParticleObject* GetSteamParticle(int index);  // layer 2's slot, null without the layer
    clDrawPrimitiveVBO* GetModel(enLayer layer) const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
