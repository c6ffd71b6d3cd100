// The debris that flies out of a destroyed street object: leaves of a shrub,
// paper of a vending box, and the trash, PET bottles and cups of a dust box.
// Each instance is an emitter with its own pool and instanced model: once
// started it emits one particle per frame for a fixed number of frames,
// pushed away from the hitting car and spread by the own car's speed, and
// the family's callback makes them fall, spin and fade. The five classes
// differ only in their constants.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/ParticleManager.h"

class clDrawPrimitiveVBO;

// One member's constants.
struct stDestoryParam {
    const char* modelFile;
    int emitFrames;
    float particleScale;
    float sideSpeedRate, upSpeedRate, pushRateXZ, pushRateY;
    float spawnSpreadXZ, spawnSpreadY, spinSpread, pushDistance, spawnHeight;
    float raise;             // the emitter is raised by this at a start
    float pushMin, pushMax;  // the vertical push is kept within these
};

template <int N>
class teDestoryEffect {
public:
    struct stPimpl {
        explicit stPimpl(const stDestoryParam& p);
        float sideSpeedRate, upSpeedRate, pushRateXZ, pushRateY, spawnSpreadXZ, spawnSpreadY, spinSpread;
        float pushDistance, spawnHeight;
        clVector3f emitterPosition;
        clVector3f baseVelocity;
        clMatrix44f hitRotation;
        clMatrix44f objectMatrix;
        int emitFrames = 0;
        bool emitting = false;
        clVector4f effectColor{1, 1, 1, 1};
        std::unique_ptr<clDrawPrimitiveVBO> primitive;
        clParticleManager<stParticleObject, N> particles;
    };

    enum { CAPACITY = N };

    explicit teDestoryEffect(const stDestoryParam& param);
    ~teDestoryEffect();
    teDestoryEffect(const teDestoryEffect&) = delete;
    teDestoryEffect& operator=(const teDestoryEffect&) = delete;

    void Draw();
    bool AddObject(const stParticleObject& particle);

    const stPimpl& GetPimpl() const { return *m_pimpl; }
    stPimpl& GetPimpl() { return *m_pimpl; }
    float GetInitialSpawnHeight() const { return m_param.spawnHeight; }

    bool active = false;

protected:
    void Start(const clVector3f& placedPosition, const clVector3f& hitVector, const clMatrix44f& hitMatrix,
               const clVector4f& colour, float spawnHeight);
    void Step(float* sideSpeed, float* speed, stParticleObject::tdCallback callback);

    std::unique_ptr<stPimpl> m_pimpl;
    stDestoryParam m_param;
};

// The family's particle motion: falls, spins and fades from age 40.
void DestoryStageEffect(stParticleObject* p);

class clDestoryLeaf : public teDestoryEffect<15> {
public:
    clDestoryLeaf();
    void Set(clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix, clVector4f colour,
             int lightIndex);
    void Update();
    static void UpdateStageEffect(stParticleObject* p) { DestoryStageEffect(p); }
};

class clDestoryPaper : public teDestoryEffect<10> {
public:
    clDestoryPaper();
    void Set(clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix, clVector4f colour,
             int lightIndex);
    void Update();
    static void UpdateStageEffect(stParticleObject* p) { DestoryStageEffect(p); }
};

// The three members of a dust box: they take the ground slope and the
// object's matrix.
template <class Self>
class teDestoryDust : public teDestoryEffect<5> {
public:
    explicit teDestoryDust(const stDestoryParam& p) : teDestoryEffect<5>(p) {}
    // A slope above 2 raises this start's spawn point by the slope; the next
    // start spawns from the member's own height again.
    void Set(clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix, clVector4f colour,
             int lightIndex, float slope);
    void SetMat(const clMatrix44f& m) {
        if (!m_pimpl->emitting) m_pimpl->objectMatrix = m;
    }
    void Update();
    static void UpdateStageEffect(stParticleObject* p) { DestoryStageEffect(p); }

private:
    static float s_sideSpeed, s_speed;
};

class clDestoryTrash : public teDestoryDust<clDestoryTrash> {
public:
    clDestoryTrash();
};
class clDestoryPet : public teDestoryDust<clDestoryPet> {
public:
    clDestoryPet();
};
class clDestoryCup : public teDestoryDust<clDestoryCup> {
public:
    clDestoryCup();
};
