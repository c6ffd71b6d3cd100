/*
 * Steps three flame effects as small state machines and draws them at each exhaust node found on
 * the body. Update turns the engine's back-fire flags into starts and stops, refreshes the exhaust
 * matrices and advances the motions; Draw then shows one effect by priority, so it needs an Update
 * before it. The models and motions exist once per car, and Draw moves the same ones from exhaust
 * to exhaust. A motion parked at its end frame counts as not playing, which is how idle effects
 * are recognised.
 */
#include "race_draw/CarAfterFire.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "common/Random.h"
#include "draw/DrawMotion.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/DrawPrimitives.h"
#include "race_draw/EffectManager.h"
#include "race_draw/NitroFireManager.h"

const char* const clCarAfterFire::WAKE_NODE_NAME[EXHAUST_NUM] = {"EF_MF_L1", "EF_MF_L2", "EF_MF_L3", "EF_MF_L4",
                                                                 "EF_MF_R1", "EF_MF_R2", "EF_MF_R3", "EF_MF_R4"};

namespace ShiftFire {
// Each pair names the nodes to hide, not to show. The same model is loaded three times, and each
// copy keeps visible what its pair leaves out.
const char* const LATE_EXPLODE_NODE_NAME[2] = {"ef_af_explode", "ef_af_fire"};
const char* const LATE_FIRE_NODE_NAME[2] = {"ef_af_fire", "ef_af_flash"};
const char* const NORMAL_NODE_NAME[2] = {"ef_af_explode", "ef_af_flash"};
}  // namespace ShiftFire

namespace {

float FramePer() {
    const clFrameRate* rate = clFrameRate::getInstance();
    return rate ? rate->getFramePer() : 1.0f;
}

// A missing motion counts as finished, and the 0.001 margin keeps rounding from holding a motion
// just short of its end.
bool Running(const clDrawMotion* m) { return m && m->getFrame() < m->getEndFrame() - 0.001f; }

void Restart(clDrawObject& o, clDrawMotion* m) {
    if (m) m->setFrameToStart();
    o.clearMaterialAnim();
}

void Step(clDrawObject& o, clDrawMotion* m) {
    if (!m) return;
    m->shiftFrameToEnd();
    o.setMotion(m);
    o.effectMotion();
}

struct stModel {
    stModel(const char* model, const char* motion, const char* const* hidden)
        : object(model, true, false, false, COURSE_NONE), motion(object.createMotion(motion, 0, 0)) {
        // Parked at the end, the motion does not play until Restart rewinds it.
        if (motion_ok()) this->motion->setFrameToEnd();
        if (!hidden) return;
        for (int i = 0; i < 2; ++i)
            if (clDrawNode* n = object.getNamedNode(hidden[i])) n->flags &= ~static_cast<uint32_t>(clDrawNode::FLAG_SUBTREE);
    }
    // The body runs before the members are destroyed, so the object still exists to take back the
    // motion it created.
    ~stModel() { object.destroyMotion(motion); }
    bool motion_ok() const { return motion != nullptr; }
    // Declared before motion because the motion's initialiser calls it.
    clDrawObject object;
    clDrawMotion* motion;
};

}  // namespace

class clCarAfterFire::clShiftFire {
public:
    // One waste-gate puff. It owns its two motions but shares the two primitive sets with the
    // other puffs; draw is scratch space that Draw refills for each exhaust.
    struct stPuff {
        int delay = 0;
        float time = 0.0f;
        float alpha = 0.0f;
        clMatrix44f draw;
        clMatrix44f local;
        clDrawMotion* fire = nullptr;
        clDrawMotion* explode = nullptr;
    };

    clShiftFire()
        : flash(SHIFT_MODEL, SHIFT_MOTION, ShiftFire::LATE_EXPLODE_NODE_NAME),
          explode(SHIFT_MODEL, SHIFT_MOTION, ShiftFire::LATE_FIRE_NODE_NAME),
          flame(SHIFT_MODEL, SHIFT_MOTION, ShiftFire::NORMAL_NODE_NAME),
          muffler(MUFFLER_MODEL, MUFFLER_MOTION, nullptr),
          fireSet(WGAS_FIRE, false, true),
          expSet(WGAS_EXP, false, true) {
        polymsh15 = muffler.object.getNamedNode("polymsh15");
        for (stPuff& p : puffs) {
            p.fire = fireSet.createMotion(WGAS_FIRE_MOTION, 0, 0);
            p.explode = expSet.createMotion(WGAS_EXP_MOTION, 0, 0);
            if (p.fire) p.fire->setFrameToEnd();
            if (p.explode) p.explode->setFrameToEnd();
        }
    }
    ~clShiftFire() {
        for (stPuff& p : puffs) {
            fireSet.destroyMotion(p.fire);
            expSet.destroyMotion(p.explode);
        }
    }

    int unused = 0;
    // Last update's nitro flag as 0 or 1, kept so that Update can react to its rising and falling
    // edges.
    float nitroState = 0.0f;
    // Shift fire.
    int shiftFrames = 65535;
    stModel flash, explode, flame;
    // Muffler fire.
    bool mufflerStop = true;
    // mufflerStop is the request and mufflerIdle the state the other effects test. Step 6 of the
    // same Update turns one into the other, so those effects can start from the next Update.
    bool mufflerIdle = true;
    int mufflerFrames = 0;
    clMatrix44f mufflerMatrix;
    stModel muffler;
    const clDrawNode* polymsh15 = nullptr;
    float size = 1.0f;
    // Waste-gate fire.
    bool gateStop = true;
    // Stays false after gateStop until the puffs in flight have played out, which keeps the shift
    // flash waiting.
    bool gateDone = true;
    int gateUnused = 65535;
    clDrawPrimitives fireSet;
    clDrawPrimitives expSet;
    stPuff puffs[PUFF_NUM];

    float MufflerScale() const {
        if (mufflerIdle) return 0.0f;
        // The flame bursts, collapses and grows again: frames 1 to 4 give 0.5, 1, 1.5 and 2, frame
        // 5 gives 0, frames 6 and 7 give 1/3 and 2/3, and from frame 8 it stays at 1.
        if (mufflerFrames < 5) return 0.5f * static_cast<float>(mufflerFrames);
        if (mufflerFrames < 8) return static_cast<float>(mufflerFrames - 5) / 3.0f;
        return 1.0f;
    }
};

clCarAfterFire::clCarAfterFire(const clCarEffectData&, const clDrawObject* bodyModel) : m_fire(new clShiftFire) {
    if (bodyModel)
        for (int i = 0; i < EXHAUST_NUM; ++i) m_node[i] = bodyModel->getNamedNode(WAKE_NODE_NAME[i]);
}

clCarAfterFire::~clCarAfterFire() {
    clEffectManager* hub = clEffectManager::getInstance();
    // Particles hold pointers into m_exhaust, so those based on this range must be released before
    // the array goes. The second pointer is one past the end.
    if (clNitroFireManager* pool = hub ? hub->GetNitroFireManager() : nullptr)
        pool->ReleaseAfterFire(&m_exhaust[0], &m_exhaust[EXHAUST_NUM]);
}

void clCarAfterFire::Update(const clCarEffect::stUpdateParam& param) {
    clShiftFire& s = *m_fire;
    const ek::SInfoCarEffect& e = param.m_effect;
    // 1. The muffler flame follows the nitro byte.
    if (s.nitroState <= 0.0f && e.bBackFireNitro) {
        s.mufflerStop = false;
        s.mufflerIdle = false;
        s.mufflerFrames = 0;
        Restart(s.muffler.object, s.muffler.motion);
    } else if (s.nitroState > 0.0f && !e.bBackFireNitro) {
        s.mufflerStop = true;
    }
    s.nitroState = e.bBackFireNitro ? 1.0f : 0.0f;
    // 2. The waste-gate puffs only while the muffler is quiet.
    bool gateStarted = false;
    if (s.mufflerIdle) {
        // A held flag does not restart a running gate; a new start needs gateDone, so all earlier
        // puffs have to finish first.
        if (s.gateDone && e.bBackFireWAccel) {
            s.gateStop = false;
            s.gateDone = false;
            gateStarted = true;
            s.puffs[0].delay = 0;
            // Delays build on each other, each at least three above the one before, so the puffs
            // start in a ripple rather than together.
            for (int k = 1; k < PUFF_NUM; ++k) s.puffs[k].delay = s.puffs[k - 1].delay + 3 + Rand::Get(0, 4);
            for (clMatrix44f& m : m_puff_base) m.identity();
        } else if (!s.gateDone && !e.bBackFireWAccel) {
            s.gateStop = true;
        }
    } else if (!s.gateDone) {
        s.gateStop = true;
    }
    // 3. The shift flash when the other two are quiet.
    if (e.bBackFire && s.mufflerIdle && s.gateDone && !gateStarted) {
        // A new gear change during a running flash rewinds all three models.
        s.shiftFrames = 0;
        for (stModel* m : {&s.flash, &s.explode, &s.flame}) Restart(m->object, m->motion);
    }
    // 4. Exhausts, and the muffler's after-fire particles.
    clEffectManager* hub = clEffectManager::getInstance();
    clNitroFireManager* pool = hub ? hub->GetNitroFireManager() : nullptr;
    for (int i = 0; i < EXHAUST_NUM; ++i) {
        if (!m_node[i]) continue;
        clMatrix44f local;
        m_node[i]->getModelMatrix(&local);
        // The node's matrix comes first and the car's second, taking the exhaust from model space
        // through the car's placement.
        m_exhaust[i] = local * param.m_matrix;
        if (s.mufflerIdle || !pool) continue;
        clNitroFireManager::stAfterFireParticle f;
        f.position = clVector3f();
        f.rotation = clVector3f(0, 0, static_cast<float>(Rand::Get(0, 360)) * 3.14159265f / 180.0f);
        // At size 1 the second factor is capped from 1.3 to 1.1, so the scale runs from 1.65 to
        // about 2.75.
        const float sc = (1.5f + static_cast<float>(Rand::Get(0, 1000)) * 0.001f) * std::min(1.3f * s.size, 1.1f);
        f.scale = clVector3f(sc, sc, sc);
        f.scaleSpeed = f.scale;  // the base scale
        f.color = clColor4f(1, 1, 1, 1);
        f.velocity = clVector3f(0, 0, -1.6f * s.size);
        f.callback = &NitroFire::UpdateNitroFireParticle;
        // A pointer, not a copy: the particle follows the exhaust as the car moves, and the
        // destructor has to release it.
        f.baseMatrix = &m_exhaust[i];
        pool->AddAfterFireObject(f);
    }
    // 5. The shift flash plays on.
    s.shiftFrames = std::min(s.shiftFrames + 1, 256);
    stModel* shift[3] = {&s.flash, &s.explode, &s.flame};
    for (int k = 0; k < 3; ++k) {
        if (!Running(shift[k]->motion)) continue;
        // All three motions advance from the first update. Only the object update is held back, to
        // the sixth update for the second model and the ninth for the third.
        if (k == 0 || (k == 1 && s.shiftFrames > 5) || (k == 2 && s.shiftFrames > 8)) shift[k]->object.update();
        Step(shift[k]->object, shift[k]->motion);
    }
    // 6. The muffler flame loops.
    if (!s.mufflerIdle) {
        if (s.mufflerStop) {
            s.mufflerIdle = true;
        } else {
            ++s.mufflerFrames;
            s.muffler.object.update();
            Step(s.muffler.object, s.muffler.motion);
            if (!Running(s.muffler.motion)) Restart(s.muffler.object, s.muffler.motion);
        }
    }
    // 7. Waste-gate puffs.
    if (!s.gateDone) {
        const float f = FramePer();
        if (s.gateStop) {
            bool busy = false;
            // No new puffs start while stopping; the gate is done once no puff has both of its
            // motions still running.
            for (const clShiftFire::stPuff& p : s.puffs) busy = busy || (Running(p.fire) && Running(p.explode));
            if (!busy) s.gateDone = true;
        } else {
            for (clShiftFire::stPuff& p : s.puffs) {
                if (Running(p.fire) || Running(p.explode)) continue;
                // The delay counts down only while the puff is at rest. A delay of 0 or 1 starts
                // it now, a delay of 3 on the third such update.
                if (--p.delay > 0) continue;
                if (p.fire) p.fire->setFrameToStart();
                if (p.explode) p.explode->setFrameToStart();
                // A short new delay makes the puff repeat for as long as the gate is not told to
                // stop.
                p.delay = Rand::Get(0, 2);
                p.local.identity();
                // Elements 12 to 14 are the translation: up to 0.5 to either side, from -0.3 to
                // 0.7 in height, and one unit along negative z.
                p.local[12] = static_cast<float>(Rand::Get(-50, 50)) * 0.01f;
                p.local[13] = static_cast<float>(Rand::Get(-50, 50)) * 0.01f + 0.2f;
                p.local[14] = -1.0f;
                p.time = 0.0f;
                p.alpha = 1.0f;
            }
        }
        for (clShiftFire::stPuff& p : s.puffs) {
            if (!Running(p.fire) && p.alpha < 0.0f) continue;
            p.time += f;
            // Opacity stays at 1 up to time 4, then falls: 0.5 at time 5, 0 at time 6 and negative
            // after that, which Draw skips.
            if (p.time > 4.0f) p.alpha = 1.0f - 0.5f * std::max(p.time - 4.0f, 0.1f);
            if (p.fire) p.fire->shiftFrameToEnd();
            if (p.explode) p.explode->shiftFrameToEnd();
        }
    }
}

void clCarAfterFire::Draw() {
    clShiftFire& s = *m_fire;
    for (int b = 0; b < EXHAUST_NUM; ++b) {
        if (!m_node[b]) continue;
        if (s.mufflerIdle && s.gateDone) {
            for (stModel* m : {&s.flash, &s.explode, &s.flame}) {
                if (!Running(m->motion)) continue;
                *m->object.getMatrix() = m_exhaust[b];
                m->object.draw(true, true, true);
            }
        } else if (s.mufflerIdle) {
            // Recomputed for each exhaust, because all exhausts share the puffs' single draw
            // matrix.
            for (clShiftFire::stPuff& p : s.puffs)
                if (Running(p.fire) || Running(p.explode)) p.draw = p.local * m_puff_base[b] * m_exhaust[b];
            // All fire parts go first and all explosion parts second, so each set is bound once
            // per exhaust. Only the explosion fades with the puff's alpha.
            s.fireSet.bind(true, false);
            for (clShiftFire::stPuff& p : s.puffs) {
                if (!(p.alpha > 0.0f)) continue;
                if (p.fire) s.fireSet.setupMotion(p.fire);
                s.fireSet.draw(p.draw, clVector4f(1, 1, 1, 1));
            }
            s.fireSet.unbind();
            s.expSet.bind(true, true);
            for (clShiftFire::stPuff& p : s.puffs) {
                if (!(p.alpha > 0.0f)) continue;
                if (p.explode) s.expSet.setupMotion(p.explode);
                s.expSet.draw(p.draw, clVector4f(1, 1, 1, p.alpha));
            }
            s.expSet.unbind();
        } else {
            const float v = s.MufflerScale();
            clMatrix44f scale;
            // The flame is 2.3 times as wide as its length factor, and both follow the burst curve
            // of MufflerScale.
            scale[0] = scale[5] = 2.3f * v;
            scale[10] = v;
            *s.muffler.object.getMatrix() = scale * m_exhaust[b];
            s.muffler.object.draw(true, true, true);
        }
    }
}

bool clCarAfterFire::IsMufflerIdle() const { return m_fire->mufflerIdle; }
int clCarAfterFire::GetMufflerFrames() const { return m_fire->mufflerFrames; }
float clCarAfterFire::GetMufflerScale() const { return m_fire->MufflerScale(); }
bool clCarAfterFire::IsWasteGateDone() const { return m_fire->gateDone; }
int clCarAfterFire::GetShiftFrames() const { return m_fire->shiftFrames; }
float clCarAfterFire::GetPuffAlpha(int i) const {
    // Wraps any index into range, negative ones too: -1 gives puff 19 and 20 gives puff 0.
    return m_fire->puffs[(i % PUFF_NUM + PUFF_NUM) % PUFF_NUM].alpha;
}
float clCarAfterFire::GetPuffFireFrame(int i) const {
    const clDrawMotion* m = m_fire->puffs[(i % PUFF_NUM + PUFF_NUM) % PUFF_NUM].fire;
    return m ? m->getFrame() : -1.0f;
}
int clCarAfterFire::GetExhaustCount() const {
    int n = 0;
    for (const clDrawNode* node : m_node) n += node != nullptr;
    return n;
}

void NitroFire::UpdateNitroFireParticle(stParticleObject* p) {
    const float f = FramePer();
    const float c = static_cast<float>(p->age) * f;
    p->position.z += p->velocity.z * f;
    if (c <= 2.0f) return;
    if (c >= 5.0f) {
        p->age = -1;
        return;
    }
    // Shrinks from the base scale kept in scaleSpeed, not from the current scale, so the steps do
    // not compound: factor 0.85 at time 3.5, nearing 0.7 at 5. From 5 on, the age is set to -1
    // instead.
    p->scale = p->scaleSpeed * (1.0f - (c - 2.0f) / 3.0f * 0.3f);
}
