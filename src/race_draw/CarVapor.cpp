/*
 * Lays two trails of evenly spaced vapour points behind a car. Update picks a strength from the
 * nitro value, or from an overtaking level for a linked car, and turns it into an on/off rhythm;
 * SetVapor then fills the distance moved since m_previous with points for the two handles. The
 * handles are created in the constructor and released in the destructor. Update counts its calls,
 * so its timing assumes one call per frame.
 */
#include "race_draw/CarVapor.h"

#include <cmath>

#include "common/Random.h"
#include "draw/DrawNode.h"
#include "game/Game.h"
#include "game/GameLink.h"
#include "race_draw/EffectManager.h"

namespace {

const int CAR_VAPOR_POS[2][3] = {{5, 9, -21}, {-5, 9, -21}};

clVaporManager* Vapors() {
    clEffectManager* hub = clEffectManager::getInstance();
    return hub ? hub->GetVaporManager() : nullptr;
}

}  // namespace

clCarVapor::clCarVapor(const clCarEffectData&, const clCarDispInterface* disp, bool ownCar, int entry)
    : m_entry(entry), m_own(ownCar) {
    m_on_interval = 250 + 10 * Rand::Get(0, 30);
    m_off_interval = 150 + 10 * Rand::Get(0, 10);
    if (disp) {
        m_node[0] = disp->GetVaporNode(clCarDispInterface::emVaporID(0));
        m_node[1] = disp->GetVaporNode(clCarDispInterface::emVaporID(1));
        m_has_nodes = m_node[1] != nullptr;
    }
    if (!ownCar) {
        m_linked = entry >= 0 && entry <= 3;
        m_has_nodes = m_linked;
    }
    if (clVaporManager* vapors = Vapors())
        for (clVaporHandle& h : m_handle) h = vapors->CreateVapor(m_linked ? 130 : 100, disp, ownCar, entry);
    // The far-off start makes the first distance exceed 5000 for a car on the course, so SetVapor
    // only stores the point and draws no ribbon to it.
    for (clVector3f& p : m_previous) p = clVector3f(0, -100000, 0);
    if (m_linked)
        for (int j = 0; j < 2; ++j) {
            m_fixed[j][12] = static_cast<float>(CAR_VAPOR_POS[j][0]);
            m_fixed[j][13] = static_cast<float>(CAR_VAPOR_POS[j][1]);
            m_fixed[j][14] = static_cast<float>(CAR_VAPOR_POS[j][2]);
        }
}

clCarVapor::~clCarVapor() {
    if (clVaporManager* vapors = Vapors())
        for (clVaporHandle& h : m_handle) vapors->ReleaseVapor(&h);
}

void clCarVapor::Update(const clCarEffect::stUpdateParam& param) {
    float s = param.m_effect.fNitroVapour;
    const clGame* game = clGame::getInstance();
    if (game && game->m_playState.eState == 2 && m_linked && m_has_nodes) {
        const clGameLink* net = clGameLink::get();
        if (net && net->CheckFound(m_entry) && net->isFound(m_entry)) {
            const int rank = net->getJoinRank(m_entry);
            const int own = game->m_info2DRival.nZero;
            // Equal ranks change nothing; a show starts only after the car was seen behind, so a
            // car ahead from the start triggers none.
            if (rank > own) {
                m_was_behind = true;
            } else if (rank < own && !m_overtake_showing && m_was_behind) {
                m_overtake_showing = true;
                m_was_behind = false;
            }
        }
        if (m_overtake_showing) {
            ++m_overtake_frames;
            // The level reaches 1 in ten updates, holds until update 300, then falls by 0.1 an
            // update; only once it is below 0 can the next overtaking show.
            if (m_overtake_frames <= 300) {
                m_overtake_level = std::fmin(m_overtake_level + 0.1f, 1.0f);
            } else {
                m_overtake_level -= 0.1f;
                if (m_overtake_level < 0.0f) {
                    m_overtake_level = 0.0f;
                    m_overtake_frames = 0;
                    m_overtake_showing = false;
                }
            }
            s = m_overtake_level;
        }
    }
    if (s > 0.0f) {
        ++m_cycle;
        // After 110 updates without a break m_cycling stays set, and the sign of -1 lets SetVapor
        // leave gaps.
        if (++m_continuous > 110) m_cycling = true;
        m_texture_step = m_cycling ? 0.04f : 0.06f;
        m_sign = m_cycling ? -1.0f : 1.0f;
        if (m_cycle > m_on_interval + m_off_interval) {
            m_on_interval = 150 + 10 * Rand::Get(0, 30);
            m_off_interval = 60 + Rand::Get(0, 100);
            m_cycle = 0;
        }
    }
    for (int j = 0; j < 2; ++j) {
        clMatrix44f local;
        if (m_linked)
            local = m_fixed[j];
        else if (m_node[j])
            m_node[j]->getModelMatrix(&local);
        clMatrix44f m = local * param.m_matrix;
        const clVector3f point(m[12], m[13], m[14]);
        if (!(s > 0.0f)) {
            // The point is followed while nothing shows, so the ribbon starts at the car and not
            // where the last one ended.
            m_previous[j] = point;
            continue;
        }
        clVector3f diff = point - m_previous[j];
        if (m_has_nodes) SetVapor(j, point, diff, m, m_texture_step, m_cycle, m_sign, m_on_interval, s);
    }
    if (!(s > 0.0f)) m_continuous = 0;
}

void clCarVapor::SetVapor(int j, const clVector3f& point, clVector3f& diff, clMatrix44f& m, float textureStep,
                          int cycleCounter, float sign, int onInterval, float strength) {
    const float half = 0.5f * strength;
    const float spacing = m_linked && m_has_nodes ? 2.0f : 1.5f;
    const float len = diff.calcLength();
    if (!(len < 5000.0f)) {
        m_previous[j] = point;
        return;
    }
    // A short move leaves m_previous alone, so slow motion adds up until it spans one spacing.
    if (len < spacing) return;
    diff = diff * (spacing / len);
    // A move of 7 at spacing 2 gives three points and moves m_previous by 6; the remaining 1
    // counts in the next update. At strength 1 the values run 0.33, 0.17, 0.
    const int n = static_cast<int>(len / spacing);
    const float dec = half / static_cast<float>(n);
    if (!(sign >= 0.0f || cycleCounter <= onInterval)) return;
    clVector3f at = m_previous[j];
    float v = half;
    for (int k = 0; k < n; ++k) {
        v -= dec;
        at += diff;
        m_texture[j] += textureStep;
        m[12] = at.x;
        m[13] = at.y;
        m[14] = at.z;
        m_handle[j].AddData(v, m, m, j, at, sign, m_texture[j], half);
    }
    m_previous[j] = at;
}
