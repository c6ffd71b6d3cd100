// clEffectFfw: the water column of a knocked-over fire hydrant: an animated
// column model at the hydrant, turned with the camera's heading and scaled
// by a strength, and 12 camera-facing water drops. It runs until the hydrant
// lies behind the camera (or for 30000 frames, then fades).
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "draw/DrawObject.h"
#include "race_draw/ParticleManager.h"

class clDrawMotion;
class clDrawPrimitiveVBO;

class clEffectFfw {
public:
    static constexpr const char* MODEL_FILE = "data/model/effect/ffw/ef_ffw_obj01.bin";
    static constexpr const char* MOTION_FILE = "data/model/effect/ffw/ef_ffw_obj01m.bin";
    static constexpr const char* PARTICLE_FILE = "data/model/effect/ffw/ef_ffw_ptc01.bin";
    enum { PARTICLE_COUNT = 12 };

    struct stPimpl {
        stPimpl();
        std::unique_ptr<clDrawMotion> motion;
        clMatrix44f modelMatrix;
        int emitTimer = 0;
        clVector3f sprayPosition{0, -1000, 0};
        clVector3f strength;
        int sprayFrames = 0;
        bool spraying = false;
        bool visible = false;
        std::unique_ptr<clDrawPrimitiveVBO> primitive;
        clParticleManager<stParticleObject, PARTICLE_COUNT> particles;
    };

    clEffectFfw();
    ~clEffectFfw();
    clEffectFfw(const clEffectFfw&) = delete;
    clEffectFfw& operator=(const clEffectFfw&) = delete;

    void Set(clVector3f position);
    bool GetEffectVisibFlag(int) const { return m_pimpl->visible; }
    void Start();
    void Update();
    void Move();
    void Draw();
    void ParticleDraw();
    bool AddObject(const stParticleObject& particle);
    static void UpdateStageEffect(stParticleObject* p);

    const stPimpl& GetPimpl() const { return *m_pimpl; }
    stPimpl& GetPimpl() { return *m_pimpl; }
    int GetParticleDrawnCount() const { return m_drawn; }

private:
    std::unique_ptr<stPimpl> m_pimpl;

public:
    clDrawObject model;
    bool drawModel = false;

private:
    int m_drawn = 0;
};
