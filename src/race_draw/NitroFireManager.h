// clNitroFireManager: the flames at the tyres while a car burns nitro (1000
// camera-facing sprites playing a cell animation over their life) and the
// exhaust after-fire (90 sprites that stay on a matrix their producer owns
// and move with it).
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/ParticleManager.h"

class clDrawPrimitiveVBO;
class clDrawMaterial;

class clNitroFireManager {
public:
    struct stNitroFireParticle : stParticleObject {
        float appearAge = 0.0f;  // not drawn while age is below it
    };
    // Drawn at the origin of *baseMatrix moved along its z axis by position.z.
    // The producer owns the matrix; ReleaseAfterFire lets go of it.
    struct stAfterFireParticle : stParticleObject {
        const clMatrix44f* baseMatrix = nullptr;
    };

    static constexpr const char* FLAME_MODEL_FILE = "data/model/effect/nitro/ef_tirefire01.bin";
    static constexpr const char* AFTER_FIRE_MODEL_FILE = "data/model/effect/nitro/ef_mufflerfire02.bin";
    enum { FLAME_COUNT = 1000, AFTER_FIRE_COUNT = 90 };
    using tdAfterFirePool = clParticleManager<stAfterFireParticle, AFTER_FIRE_COUNT>;

    clNitroFireManager();
    ~clNitroFireManager();
    clNitroFireManager(const clNitroFireManager&) = delete;
    clNitroFireManager& operator=(const clNitroFireManager&) = delete;

    void Update();
    void SetupNitroFire();
    void DrawReductionParticle() {}
    void DrawParticle();
    bool AddObject(const stNitroFireParticle& flame);
    bool AddAfterFireObject(const stAfterFireParticle& flame);

    tdAfterFirePool* GetAfterFirePool();
    // Frees every live after-fire particle whose baseMatrix lies in [begin, end).
    void ReleaseAfterFire(const void* begin, const void* end);

    // The cell offsets of a material by rows; (0, 0) alone for one without cells.
    static std::vector<clVector2f> AnimationTable(const clDrawMaterial* material);

    clParticleManager<stNitroFireParticle, FLAME_COUNT>& GetFlamePool();
    const std::vector<clVector2f>& GetAnimationTable() const;
    int GetFlameDrawnCount() const;
    int GetAfterFireDrawnCount() const;  // filled by the last DrawParticle
    clDrawPrimitiveVBO* GetFlameModel() const;
    clDrawPrimitiveVBO* GetAfterFireModel() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
