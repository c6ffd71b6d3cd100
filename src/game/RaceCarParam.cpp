/*
 * Copies the race engine's camera, display, effect and hit records into this object and serves
 * them from there by race entry. Update pulls everything once, and the getters then hand out those
 * copies until the next Update. A flag beside each record holds the result of its last copy. The
 * setters replace a record and raise its flag by hand, which lasts only until Update asks the
 * engine again.
 */
#include "game/RaceCarParam.h"

#include "engine/ekSeq.h"
#include "game/Game.h"

namespace {

bool InRange(int entry) { return entry >= 0 && entry < clRaceCarParam::kEntryNum; }

}  // namespace

clRaceCarParam::clRaceCarParam() { Init(); }

void clRaceCarParam::Init() {
    m_camera = ek::SInfoCarCamera{};  // matrices start as the identity
    m_camera.fFov = 0.8f;
    m_camera.fNear = 5.0f;
    for (int i = 0; i < kEntryNum; ++i) {
        ek::SInfoCarDisp& d = m_disp[i];
        d = ek::SInfoCarDisp{};
        // Has to follow the reset of the whole record, which would overwrite it.
        d.bVisible = 1;
        m_hit[i] = ek::SInfoCarHit{};
        m_effect[i] = ek::SInfoCarEffect{};
        m_dispValid[i] = m_hitValid[i] = m_effectValid[i] = false;
    }
    m_cameraValid = false;
}

void clRaceCarParam::Update() {
    const clGame* game = clGame::getInstance();
    int own = game ? game->m_pcbId : 0;
    // Without a game object, or with a cabinet number outside 0..10, the own car falls back to
    // entry 0, so the indexes below stay in range.
    if (!InRange(own)) own = 0;
    m_cameraValid = ek::CSeq::GetInfoCarCamera(&m_camera);
    m_dispValid[own] = m_effectValid[own] = ek::CSeq::GetInfoMyCarDisp(&m_disp[own], &m_effect[own]);
    for (int i = 0; i < kEntryNum; ++i) {
        // The own entry was filled above by a separate call, and a rival call would overwrite it.
        // With own = 2 the rival call runs for 0, 1 and 3..10, the hit call for all eleven.
        if (i != own)
            m_dispValid[i] = m_effectValid[i] = ek::CSeq::GetInfoRivalCarDisp(i, &m_disp[i], &m_effect[i]);
        m_hitValid[i] = ek::CSeq::GetInfoCarHit(i, &m_hit[i]);
    }
}

bool clRaceCarParam::GetSInfoCarCamera(ek::SInfoCarCamera* out) const {
    if (!out) return false;
    *out = m_camera;
    // The record is copied out even when this is false, so the result must be tested before the
    // data is used.
    return m_cameraValid;
}

void clRaceCarParam::SetSInfoCarCamera(const ek::SInfoCarCamera& camera) {
    m_camera = camera;
    m_cameraValid = true;
}

bool clRaceCarParam::GetSInfoCarDisp(enGameEntry entry, ek::SInfoCarDisp* out) const {
    if (!out || !InRange(entry)) return false;
    *out = m_disp[entry];
    return m_dispValid[entry];
}
const ek::SInfoCarDisp* clRaceCarParam::GetSInfoCarDisp(enGameEntry entry) const {
    // Points into the array, so the contents change with the next Update, and validity has to be
    // asked through the copying getter.
    return &m_disp[InRange(entry) ? entry : 0];
}
void clRaceCarParam::SetSInfoCarDisp(enGameEntry entry, const ek::SInfoCarDisp& disp) {
    if (!InRange(entry)) return;
    m_disp[entry] = disp;
    // Raises the display flag alone; the effect flag keeps its value, although Update sets the two
    // together.
    m_dispValid[entry] = true;
}

bool clRaceCarParam::GetSInfoCarHit(enGameEntry entry, ek::SInfoCarHit* out) const {
    if (!out || !InRange(entry)) return false;
    *out = m_hit[entry];
    return m_hitValid[entry];
}
const ek::SInfoCarHit* clRaceCarParam::GetSInfoCarHit(enGameEntry entry) const {
    return &m_hit[InRange(entry) ? entry : 0];
}
bool clRaceCarParam::GetSInfoCarHitResult(enGameEntry entry) const {
    return InRange(entry) && m_hitValid[entry];
}
void clRaceCarParam::SetSInfoCarHit(enGameEntry entry, const ek::SInfoCarHit& hit) {
    if (!InRange(entry)) return;
    m_hit[entry] = hit;
    m_hitValid[entry] = true;
}

bool clRaceCarParam::GetSInfoCarEffect(enGameEntry entry, ek::SInfoCarEffect* out) const {
    if (!out || !InRange(entry)) return false;
    *out = m_effect[entry];
    return m_effectValid[entry];
}
const ek::SInfoCarEffect* clRaceCarParam::GetSInfoCarEffect(enGameEntry entry) const {
    return &m_effect[InRange(entry) ? entry : 0];
}
void clRaceCarParam::SetSInfoCarEffect(enGameEntry entry, const ek::SInfoCarEffect& effect) {
    if (!InRange(entry)) return;
    m_effect[entry] = effect;
    m_effectValid[entry] = true;
}
