/*
 * Throws debris out of a small particle pool after a hit. Start turns the hit vector into a base
 * velocity and an emitter position, Step adds one randomly scattered particle per update while the
 * emission runs and then advances the pool, and Draw packs the visible particles into one
 * instanced call. The templates hold the mechanism, and the concrete classes supply a constant
 * set. Pieces outlive the emission, so Update and Draw must go on being called after active has
 * turned false.
 */
#include "stage_effect/DestoryEffect.h"

#include "common/Random.h"
#include "draw/DrawPrimitiveVBO.h"
#include "graphics/MatrixStack.h"
#include "stage_effect/EffectMath.h"
#include "stage_effect/OwnCar.h"
#include "stage_effect/StageEffectHost.h"

using namespace nsEffectMath;

namespace {

// The values follow the field order of stDestoryParam, so reordering that struct changes their
// meaning without an error. Here 50 is emitFrames, 3 particleScale, 19 pushDistance and 12
// spawnHeight, and the closing 0, 0 and 0.5 are raise, pushMin and pushMax.
const stDestoryParam kLeaf = {"data/model/effect/destory_effect/bo_leaf_prt.bin",
                              50, 3, 0.000035f, 0.000001f, 0.00017f, 0.006f, 0.05f, 0.03f, 0.003f, 19, 12, 0, 0.0f,
                              0.5f};
const stDestoryParam kPaper = {"data/model/effect/destory_effect/bo_peper_prt.bin",
                               50, 1, 0.000035f, 0.000001f, 0.00017f, 0.006f, 0.05f, 0.03f, 0.003f, 19, 8, 0, 0.1f,
                               0.5f};
const stDestoryParam kTrash = {"data/model/effect/destory_effect/bo_dust_prt.bin",
                               40, 1, 0.00003f, 0.00001f, 0.0001f, 0.006f, 0.1f, 0.03f, 0.003f, 55, 5, 5.0f, 0.1f,
                               0.7f};
const stDestoryParam kPet = {"data/model/effect/destory_effect/bo_pet_prt.bin",
                             50, 1, 0.00003f, 0.00001f, 0.0001f, 0.006f, 0.1f, 0.03f, 0.003f, 55, 5, 5.0f, 0.1f, 0.7f};
const stDestoryParam kCup = {"data/model/effect/destory_effect/bo_cup_prt.bin",
                             40, 1, 0.00003f, 0.00001f, 0.0001f, 0.006f, 0.1f, 0.03f, 0.003f, 55, 5, 5.0f, 0.1f, 0.7f};

}  // namespace

// The vertical speed drops by 0.015 per call but not below -1. Once fading, alpha loses 0.1 per
// call, so a particle starting at 1 lasts about ten more; age -1 then frees its slot.
void DestoryStageEffect(stParticleObject* p) {
    p->position.x += p->velocity.x;
    p->velocity.y = p->velocity.y - 0.015f > -1.0f ? p->velocity.y - 0.015f : -1.0f;
    p->position.y += p->velocity.y;
    p->position.z += p->velocity.z;
    p->rotation += p->rotationSpeed;
    if (p->age >= 40) p->colorSpeed.a = -0.1f;
    p->color.a += p->colorSpeed.a;
    if (p->color.a <= 0.0f) p->age = -1;
}

// The rates are copied here and can be changed through GetPimpl, while emitFrames, particleScale,
// raise and the push limits are read from m_param.
template <int N>
teDestoryEffect<N>::stPimpl::stPimpl(const stDestoryParam& p)
    : sideSpeedRate(p.sideSpeedRate),
      upSpeedRate(p.upSpeedRate),
      pushRateXZ(p.pushRateXZ),
      pushRateY(p.pushRateY),
      spawnSpreadXZ(p.spawnSpreadXZ),
      spawnSpreadY(p.spawnSpreadY),
      spinSpread(p.spinSpread),
      pushDistance(p.pushDistance),
      spawnHeight(p.spawnHeight) {}

template <int N>
teDestoryEffect<N>::teDestoryEffect(const stDestoryParam& param) : m_pimpl(new stPimpl(param)), m_param(param) {
    m_pimpl->primitive.reset(new clDrawPrimitiveVBO(param.modelFile, N, true, false, false));
    for (int i = 0; i < N; ++i) m_pimpl->primitive->setOffsetColor(i, clVector4f(1, 1, 1, 0));
}

// Defined here because the header only forward-declares clDrawPrimitiveVBO, and unique_ptr needs
// the complete type to delete it.
template <int N>
teDestoryEffect<N>::~teDestoryEffect() {
    m_pimpl->primitive.reset();
}

template <int N>
void teDestoryEffect<N>::Start(const clVector3f& placedPosition, const clVector3f& hitVector,
                               const clMatrix44f& hitMatrix, const clVector4f& colour, float spawnHeight) {
    active = true;
    stPimpl& p = *m_pimpl;
    // A hit during a running emission is ignored, so the first one decides position, push and
    // colour until the emission ends.
    if (p.emitting) return;
    p.emitterPosition = placedPosition;
    p.emitterPosition.y += m_param.raise;
    const clVector3f v = hitVector * -0.5f;
    const float l = v.calcLength();
    p.hitRotation = hitMatrix;
    p.hitRotation[12] = p.hitRotation[13] = p.hitRotation[14] = 0.0f;
    p.effectColor = colour;
    const clVector3f w = TransformVector(p.hitRotation, v);
    // The vector and its own length are multiplied, so the push grows with the square of the hit.
    // For leaves, a level hit vector of length 60 gives l = 30 and a push of 30 * 0.00017 * 30 =
    // 0.153 per update, which moves the emitter 0.153 * 19 = 2.9 along the push.
    p.baseVelocity = clVector3f(w.x * p.pushRateXZ * l, w.y * p.pushRateY * l, w.z * p.pushRateXZ * l);
    p.emitterPosition.x += p.baseVelocity.x * p.pushDistance;
    p.emitterPosition.z += p.baseVelocity.z * p.pushDistance;
    // Keeps a downward hit from driving the debris into the ground and a hard one from throwing it
    // too high: a computed 1.8 becomes 0.5 for leaves, and a negative value becomes 0.
    if (p.baseVelocity.y < m_param.pushMin)
        p.baseVelocity.y = m_param.pushMin;
    else if (p.baseVelocity.y > m_param.pushMax)
        p.baseVelocity.y = m_param.pushMax;
    p.emitting = true;
    p.spawnHeight = spawnHeight;
}

template <int N>
void teDestoryEffect<N>::Step(float* sideSpeed, float* speed, stParticleObject::tdCallback callback) {
    stPimpl& p = *m_pimpl;
    const float s = nsOwnCar::HitSpeed();
    *sideSpeed = p.sideSpeedRate * s;
    *speed = p.upSpeedRate * s;
    if (*speed < 0.0f) *speed = 0.0f;
    if (p.emitting) {
        ++p.emitFrames;
        stParticleObject q;
        q.Reset();
        int r[9];
        for (int& x : r) x = Rand::Get(0, 200);
        q.position = p.emitterPosition + clVector3f(static_cast<float>(r[0] - 100) * p.spawnSpreadXZ,
                                                    static_cast<float>(r[1] - 100) * p.spawnSpreadY + p.spawnHeight,
                                                    static_cast<float>(r[2] - 100) * p.spawnSpreadXZ);
        q.scale = clVector3f(m_param.particleScale, m_param.particleScale, m_param.particleScale);
        q.color = clColor4f(1, 1, 1, 1);
        // The random part reaches 100 times the speed either way. With a hit speed of 200, leaves
        // get 0.000035 * 200 = 0.007, so up to 0.7 sideways on top of the push.
        q.velocity = clVector3f(static_cast<float>(r[3] - 100) * *sideSpeed + p.baseVelocity.x,
                                static_cast<float>(r[4] - 100) * *speed + p.baseVelocity.y,
                                static_cast<float>(r[5] - 100) * *sideSpeed + p.baseVelocity.z);
        q.rotationSpeed = clVector3f(-static_cast<float>(r[6] - 100) * p.spinSpread,
                                     -static_cast<float>(r[7] - 100) * p.spinSpread,
                                     -static_cast<float>(r[8] - 100) * p.spinSpread);
        q.callback = callback;
        // The result is ignored: when the pool is full, this update's particle is dropped. That is
        // expected, as 50 emitting updates feed only 15 slots for leaves.
        p.particles.Add(q);
        // The counter must return to 0 here, or the next Start would emit for a single update
        // only.
        if (p.emitFrames >= m_param.emitFrames) {
            p.emitting = false;
            active = false;
            p.emitFrames = 0;
        }
    }
    // Runs outside the emission test so that pieces already in the air finish their fall and fade.
    p.particles.UpdateAll();
}

template <int N>
void teDestoryEffect<N>::Draw() {
    stPimpl& p = *m_pimpl;
    // A singular view matrix gives a zero inverse; the back axis is then zero, the dot product
    // below is 0 and no particle is skipped.
    const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
    const clVector3f eye = Translation(inv), back = Normalised(Column(inv, 2));
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (ms) ms->PushMatrix(MATRIX_MODEL);
    int k = 0;
    for (int i = 0; i < N; ++i) {
        const stParticleObject& q = p.particles.GetParticle(i);
        if (q.age <= 0) continue;
        if (Normalised(q.position - eye).dot(back) > 0.0f) continue;
        p.primitive->setMatrix(k, WithTranslation(RotationScale(q.rotation, q.scale), q.position));
        p.primitive->setModulateAlpha(k, q.color.a);
        // The colour belongs to the emitter, not the particle, so a new Start also recolours
        // pieces still flying from the last one.
        p.primitive->setOffsetColor(k, p.effectColor);
        ++k;
    }
    if (k > 0) p.primitive->draw(true, k);
    if (ms) ms->PopMatrix(MATRIX_MODEL);
}

template <int N>
bool teDestoryEffect<N>::AddObject(const stParticleObject& particle) {
    return m_pimpl->particles.Add(particle);
}

// The member definitions live in this source file, so a new pool size needs its own line here to
// link.
template class teDestoryEffect<15>;
template class teDestoryEffect<10>;
template class teDestoryEffect<5>;

// ---- the members ----

clDestoryLeaf::clDestoryLeaf() : teDestoryEffect<15>(kLeaf) {}

void clDestoryLeaf::Set(clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix,
                        clVector4f colour, int) {
    Start(placedPosition, hitVector, hitMatrix, colour, m_param.spawnHeight);
}

void clDestoryLeaf::Update() {
    // Shared by the instances of this class, but Step overwrites both before reading them, so
    // nothing carries over.
    static float side_speed, speed;
    Step(&side_speed, &speed, &clDestoryLeaf::UpdateStageEffect);
}

clDestoryPaper::clDestoryPaper() : teDestoryEffect<10>(kPaper) {}

void clDestoryPaper::Set(clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix,
                         clVector4f colour, int) {
    Start(placedPosition, hitVector, hitMatrix, colour, m_param.spawnHeight);
}

void clDestoryPaper::Update() {
    static float side_speed, speed;
    Step(&side_speed, &speed, &clDestoryPaper::UpdateStageEffect);
}

// The Self parameter gives each dust class its own pair of speeds, although they share the same
// base with five slots.
template <class Self>
float teDestoryDust<Self>::s_sideSpeed = 0.0f;
template <class Self>
float teDestoryDust<Self>::s_speed = 0.0f;

template <class Self>
void teDestoryDust<Self>::Set(clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix,
                              clVector4f colour, int, float slope) {
    // With spawnHeight 5, a slope of 3 gives 8 and a slope of 2 still gives 5. Start adds the
    // raise of 5 separately, so the first case spawns around 13 above the placed position.
    Start(placedPosition, hitVector, hitMatrix, colour, m_param.spawnHeight + (slope > 2.0f ? slope : 0.0f));
}

template <class Self>
void teDestoryDust<Self>::Update() {
    Step(&s_sideSpeed, &s_speed, &teDestoryDust<Self>::UpdateStageEffect);
}

template class teDestoryDust<clDestoryTrash>;
template class teDestoryDust<clDestoryPet>;
template class teDestoryDust<clDestoryCup>;

clDestoryTrash::clDestoryTrash() : teDestoryDust<clDestoryTrash>(kTrash) {}
clDestoryPet::clDestoryPet() : teDestoryDust<clDestoryPet>(kPet) {}
clDestoryCup::clDestoryCup() : teDestoryDust<clDestoryCup>(kCup) {}
