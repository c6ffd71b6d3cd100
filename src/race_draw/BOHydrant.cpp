/*
 * Carries a struck hydrant through its flight and keeps a single water sound for the spraying
 * hydrants, heard from the one nearest this cabinet's car. HitMoment picks one of two shared
 * sprays and registers the hydrant with clWaterSoundManager; Update watches that spray and hands
 * the sound slot back once it is no longer visible. The manager holds raw hydrant pointers and a
 * use count, and its own Update has to run each frame to move the sound.
 */
#include "race_draw/BOHydrant.h"

#include "draw/DrawObject.h"
#include "game/Game.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/ObjectSoundManager.h"

namespace {

const nsAudio::emOneshotType kWater = static_cast<nsAudio::emOneshotType>(96);

void Play(nsAudio::emOneshotType id) {
    if (clObjectSoundManager* s = clObjectSoundManager::getInstance()) s->Play(id, 1.1f, 1);
}
void Stop(nsAudio::emOneshotType id) {
    if (clObjectSoundManager* s = clObjectSoundManager::getInstance()) s->Stop(id);
}

}  // namespace

// The base is built first, so m_listenerMatrix copies the placed matrix, and BlowAction moving
// m_matrix later leaves the copy alone.
clBO_Syoukasen01::clBO_Syoukasen01(const stEditorObjectInfo& record, const clCSVObject& table)
    : clBO_Base(BO_TYPE_HYDRANT, record, table), m_listenerMatrix(m_matrix) {
    m_groundSound = static_cast<nsAudio::emOneshotType>(95);
}

clBO_Syoukasen01::~clBO_Syoukasen01() { Stop(kWater); }

void clBO_Syoukasen01::HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) {
    PlaySound(94);
    // The sprays are the effect hub's: without one no spray starts,
    // m_sprayIndex stays -1 and the water sound is not registered.
    if (clEffectManager* hub = clEffectManager::getInstance()) {
        clEffectFfw* sprays = hub->GetDestroyEffectManager()->effectFfw;
        m_sprayIndex = 0;
        for (int i = 0; i < 2; ++i)
            if (!sprays[i].GetEffectVisibFlag(0)) {
                sprays[i].Set(m_pos);
                m_sprayIndex = i;
                break;
            }
        if (sprays[m_sprayIndex].GetEffectVisibFlag(0))
            if (clWaterSoundManager* w = clWaterSoundManager::getInstance()) w->SetUse(this);
    }
    if (m_flags & BO_FLAG_HIT_SLOW) m_restFaces = 4.0f, m_rollMax = 1.1f, m_rollMin = 1.0f;
    // Preset to true so that the end of the spray shows up in Update as a change.
    m_sprayShown = true;
    SetBlowPower(carMatrix, carVelocity);
}

void clBO_Syoukasen01::Update() {
    // Stands before the flag test below, so the sound slot is released even when BO_FLAG_DONE is
    // already set.
    if (m_sprayIndex >= 0) {
        const clEffectManager* hub = clEffectManager::getInstance();
        // Without the hub the spray is gone as well.
        const bool shown = hub && hub->GetDestroyEffectManager()->effectFfw[m_sprayIndex].GetEffectVisibFlag(0);
        if (shown != m_sprayShown) {
            m_sprayShown = shown;
            if (!shown) {
                m_sprayIndex = -1;
                if (clWaterSoundManager* w = clWaterSoundManager::getInstance()) w->SetNoUse(m_soundIndex);
            }
        }
    }
    if (!(m_flags & BO_FLAG_HIT) || (m_flags & BO_FLAG_DONE)) return;
    BlowAction();
    m_model->update();
    *m_model->getMatrix() = m_matrix;
}

void clBO_Syoukasen01::Draw() {
    if (Visible()) m_model->draw(true, true, true);
}

clWaterSoundManager::clWaterSoundManager() = default;

clWaterSoundManager::~clWaterSoundManager() {
    for (clBO_Syoukasen01*& h : m_hydrants) h = nullptr;
    Stop(kWater);
}

void clWaterSoundManager::SetUse(clBO_Syoukasen01* hydrant) {
    for (int i = 0; i < SLOTS; ++i)
        if (!m_hydrants[i]) {
            hydrant->SetSoundIndex(i);
            m_hydrants[i] = hydrant;
            break;
        }
    // Only the step from zero starts the sound. Two hydrants take the count 0, 1, 2 with one Play,
    // and releasing them gives 2, 1, 0 with one Stop.
    if (m_useCount <= 0) Play(kWater);
    ++m_useCount;
}

void clWaterSoundManager::SetNoUse(int index) {
    if (index >= 0 && index < SLOTS) m_hydrants[index] = nullptr;
    if (--m_useCount <= 0) {
        m_useCount = 0;
        Stop(kWater);
    }
}

void clWaterSoundManager::Update() {
    const clGame* g = clGame::getInstance();
    if (!g) return;
    const int own = g->m_pcbId >= 0 && g->m_pcbId <= 10 ? g->m_pcbId : 0;
    const ek::SInfoCarDisp* disp = g->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(own));
    if (!disp) return;
    const clMatrix44f& M = disp->mBody;
    const clBO_Syoukasen01* best = nullptr;
    float bestD = 10000000.0f;
    for (const clBO_Syoukasen01* h : m_hydrants) {
        if (!h) continue;
        const clMatrix44f L = h->GetListenerMatrix();
        const clVector3f d(L[12] - M[12], L[13] - M[13], L[14] - M[14]);
        const float len = d.calcLength();
        if (len < bestD) bestD = len, best = h;
    }
    if (!best) return;
    // The offset is in world axes. Elements 12 to 14 hold the translation and 0 to 2 the car's
    // first axis, so the dot products below turn it into the car's own axes. With an unrotated
    // car, an offset of (0, 5, 0) stays (0, 5, 0).
    const clMatrix44f L = best->GetListenerMatrix();
    const clVector3f d(L[12] - M[12], L[13] - M[13], L[14] - M[14]);
    nsAudio::SNDOneshotSetPos(kWater, d.x * M[0] + d.y * M[1] + d.z * M[2] + M[3],
                              d.x * M[4] + d.y * M[5] + d.z * M[6] + M[7],
                              d.x * M[8] + d.y * M[9] + d.z * M[10] + M[11]);
}
