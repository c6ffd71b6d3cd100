/*
 * Runs a water column with a looping motion and a pool of drops that rise from its top. Set places
 * and switches on the spray, Update emits drops, advances pool and motion and then calls Move,
 * which adjusts the strength and decides when the spray ends. Draw shows the column and
 * ParticleDraw the drops, both from the state Update left behind. The strength links the two,
 * since it scales the column and sets the height and size of new drops.
 */
#include "stage_effect/EffectFfw.h"

#include "common/Random.h"
#include "draw/DrawMotion.h"
#include "draw/DrawPrimitiveVBO.h"
#include "graphics/MatrixStack.h"
#include "stage_effect/EffectMath.h"
#include "stage_effect/StageEffectHost.h"

using namespace nsEffectMath;

clEffectFfw::stPimpl::stPimpl() = default;

clEffectFfw::clEffectFfw() : m_pimpl(new stPimpl), model(MODEL_FILE, true, false, false, COURSE_NONE) {
    m_pimpl->primitive.reset(new clDrawPrimitiveVBO(PARTICLE_FILE, PARTICLE_COUNT, true, false, false));
    for (int i = 0; i < PARTICLE_COUNT; ++i) m_pimpl->primitive->setModulateColor(i, clVector4f(1, 1, 1, 0));
    // The motion is created from the model, so this has to wait until model has been constructed.
    m_pimpl->motion.reset(model.createMotion(MOTION_FILE, 0.0f, 0.0f));
}

// The motion is released here while the model still exists. Left to member order, model would be
// destroyed first, because it is declared after m_pimpl.
clEffectFfw::~clEffectFfw() {
    m_pimpl->primitive.reset();
    m_pimpl->motion.reset();
}

// Only the position and the flags change; strength and sprayFrames carry on from where they were.
void clEffectFfw::Set(clVector3f position) {
    m_pimpl->sprayPosition = position;
    m_pimpl->spraying = m_pimpl->visible = true;
}

void clEffectFfw::Start() {
    if (m_pimpl->motion) m_pimpl->motion->setFrameToStart();
    model.clearMaterialAnim();
}

void clEffectFfw::Update() {
    stPimpl& p = *m_pimpl;
    // Lets a drop out on every fourth update. The timer also restarts when nothing is spraying.
    if (++p.emitTimer > 3) {
        if (p.spraying) {
            const int r1 = Rand::Get(0, 200), r2 = Rand::Get(0, 200), r3 = Rand::Get(0, 200);
            const int r4 = Rand::Get(0, 200), r5 = Rand::Get(0, 8), r6 = Rand::Get(0, 200);
            const int r7 = Rand::Get(0, 100);
            stParticleObject q;
            q.Reset();
            // At the full strength of 3.2 a drop starts 30 * 3.2 = 96 above the spray position,
            // give or take 1, with a scale of 16.
            q.position = clVector3f(p.sprayPosition.x + static_cast<float>(r1 - 100) * 0.01f,
                                    p.sprayPosition.y + 30.0f * p.strength.y + static_cast<float>(r2 - 100) * 0.01f,
                                    p.sprayPosition.z + static_cast<float>(r3 - 100) * 0.01f);
            q.scale = p.strength * 5.0f;
            q.color = clColor4f(1, 1, 1, 0);
            q.velocity = clVector3f(static_cast<float>(r4 - 100) * 0.004f, static_cast<float>(r5 + 1) * 0.1f,
                                    static_cast<float>(r6 - 100) * 0.004f);
            q.rotationSpeed = clVector3f(0, 0, static_cast<float>(r7 - 50) * -0.0002f);
            q.callback = &clEffectFfw::UpdateStageEffect;
            p.particles.Add(q);
        }
        p.emitTimer = 0;
    }
    p.particles.UpdateAll();
    clDrawMotion* m = p.motion.get();
    if (m && m->getFrame() < m->getEndFrame()) {
        model.update();
        m->shiftFrameToEnd();
        // Rewinding before the motion is applied makes it loop, and it keeps the frame below the
        // end, which both this block and Draw require.
        if (m->getFrame() >= m->getEndFrame()) {
            m->setFrameToStart();
            model.clearMaterialAnim();
        }
        model.setMotion(m);
        model.effectMotion();
    }
    Move();
}

void clEffectFfw::Move() {
    stPimpl& p = *m_pimpl;
    const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
    const clVector3f eye = Translation(inv), back = Column(inv, 2);
    // Tests on the ground plane whether the spray lies behind the camera; the factor 200 does not
    // affect the sign. With the eye at the origin and back = (0, 0, 1), a spray at z = 10 gives
    // -2000 and stops, while z = -10 gives 2000 and goes on.
    if (p.spraying &&
        200.0f * (back.x * (eye.x - p.sprayPosition.x) + back.z * (eye.z - p.sprayPosition.z)) < 0.0f)
        p.spraying = p.visible = false;
    // Grows whether or not the spray is on: 0.5 per call reaches the cap of 3.2 on the seventh.
    if (p.sprayFrames <= 30000) p.strength += clVector3f(0.5f, 0.5f, 0.5f);
    if (p.strength.y >= 3.2f) p.strength = clVector3f(3.2f, 3.2f, 3.2f);
    if (p.strength.y <= 0.0f) p.strength = clVector3f();
    if (p.spraying) ++p.sprayFrames;
    // Past 30000 frames the growth above has ended, so 0.2 per call brings 3.2 down to nothing in
    // about 16 calls. Reaching 0 clears the counter, which lets the strength grow again.
    if (p.sprayFrames > 30000) p.strength -= clVector3f(0.2f, 0.2f, 0.2f);
    if (p.strength.y <= 0.0f) {
        p.spraying = p.visible = false;
        p.sprayFrames = 0;
    }
}

void clEffectFfw::Draw() {
    if (!drawModel) return;
    stPimpl& p = *m_pimpl;
    const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
    if (!p.spraying) return;
    clVector3f b = Normalised(Column(inv, 2));
    float hx = b.x, hz = b.z;
    const float l = std::sqrt(hx * hx + hz * hz);
    // A camera looking straight up or down has no heading; hx and hz then stay 0 instead of being
    // divided by zero.
    if (l != 0.0f) {
        hx /= l;
        hz /= l;
    }
    // Uses the heading only, so the column stays upright when the camera tilts. Its x axis points
    // to the camera's right and its z axis along the view.
    const clMatrix44f r = FromAxes(clVector3f(hz, 0, -hx), clVector3f(0, 1, 0), clVector3f(-hx, 0, -hz), clVector3f());
    clMatrix44f s;
    s[0] = p.strength.x;
    s[5] = p.strength.y;
    s[10] = p.strength.z;
    clMatrix44f t;
    t[12] = p.sprayPosition.x;
    t[13] = p.sprayPosition.y;
    t[14] = p.sprayPosition.z;
    // Scale, then turn, then move; any other place for the scale would stretch the position or
    // skew the axes.
    p.modelMatrix = Mul(Mul(t, r), s);
    if (p.motion && p.motion->getFrame() < p.motion->getEndFrame()) {
        model.matrix = p.modelMatrix;
        model.draw(false, true, true);
    }
}

// Does not depend on spraying or drawModel, so drops in the air remain visible after the column
// has gone.
void clEffectFfw::ParticleDraw() {
    stPimpl& p = *m_pimpl;
    const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
    const clVector3f eye = Translation(inv), back = Normalised(Column(inv, 2));
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (ms) ms->PushMatrix(MATRIX_MODEL);
    int k = 0;
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const stParticleObject& q = p.particles.GetParticle(i);
        if (q.age <= 0) continue;
        if (Normalised(q.position - eye).dot(back) > 0.0f) continue;
        // The camera's rotation is applied after the drop's own, so the spin about z turns the
        // drop within the screen plane.
        p.primitive->setMatrix(k, WithTranslation(Mul3(inv, RotationScale(q.rotation, q.scale)), q.position));
        p.primitive->setModulateAlpha(k, q.color.a);
        ++k;
    }
    m_drawn = k;
    if (k > 0) p.primitive->draw(true, k);
    if (ms) ms->PopMatrix(MATRIX_MODEL);
}

bool clEffectFfw::AddObject(const stParticleObject& particle) { return m_pimpl->particles.Add(particle); }

// Alpha starts at 0 and climbs by 0.1 per call. Ages 11 to 21 leave colorSpeed untouched, so it
// climbs past 1 before the fall begins at age 22, which holds the drop opaque for a while.
void clEffectFfw::UpdateStageEffect(stParticleObject* p) {
    const int age = p->age;
    if (age > 0) p->velocity.y -= 0.1f;
    if (age >= 0 && age <= 10) p->colorSpeed.a = 0.1f;
    if (age > 1) {
        p->scaleSpeed = clVector3f(0.5f, 0.5f, 0.5f);
        if (age > 21) p->colorSpeed.a = -0.1f;
    }
    p->position += p->velocity;
    p->scale += p->scaleSpeed;
    p->rotation += p->rotationSpeed;
    p->color.a += p->colorSpeed.a;
    // The age condition protects a new drop, whose alpha is still close to 0.
    if (p->color.a < 0.0f && age > 3) p->age = -1;
    if (p->scale.y <= 0.0f) p->age = -1;
    // A drop that starts at 16 and grows by 0.5 per call meets this cap after 33 growing steps.
    if (p->scale.x > 32.5f) p->scale.x = 32.5f;
    if (p->scale.y > 32.5f) p->scale.y = 32.5f;
    if (p->scale.z > 32.5f) p->scale.z = 32.5f;
}
