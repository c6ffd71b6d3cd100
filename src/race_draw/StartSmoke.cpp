/*
 * Emits smoke at the two rear wheels in three phases driven by a table per course and side, and
 * animates each puff through a callback. Init loads the table and sets a countdown per side and
 * phase; each Update then passes the car's start-smoke strength to MakeSmoke, which adds bursts to
 * the start layer. Phases 0 and 1 run for any car. Phase 2 is the own car's burn-out: it waits for
 * the hold to end, reuses the strength remembered from it and publishes its level in g_burnout.
 */
#include "race_draw/StartSmoke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/FrameRate.h"
#include "common/Random.h"
#include "game/Game.h"
#include "race_draw/EffectManager.h"
#include "race_draw/SmokeManager.h"
#include "system/InputDevice.h"

namespace nsBurnOutEfectParam {
// One value shared by all instances. MakeSmoke sets it with each phase 2 puff, it keeps its level
// between bursts, and it returns to 0 when that phase ends or a new clStartSmoke is built.
float g_burnout = 0.0f;
}

namespace {

using stSmoke = clSmokeManager::stReductionSmoke;
// Entries per phase: six groups of four (position, velocity, scale, scale speed, colour, colour
// speed), then the hold end at 24, the countdown at 26, the interval at 27 and the puff count at
// 28.
constexpr int kPhaseParams = 29;

// A frame, interval or count cell as an int: held to -1..65535 first, so a
// damaged cell neither converts out of range nor stalls a frame.
int Cell(float v) {
    if (!(v > -1.0f)) return -1;  // NaN too
    if (v > 65535.0f) return 65535;
    return static_cast<int>(v);
}

// k in 0..n-1; 0 when that range is empty.
int Draw(int n) { return n > 1 ? Rand::Get(0, n) : 0; }

// A group holds base, number of steps, step offset and step size. Base 1, 5 steps, offset -2 and
// size 0.1 give 0.8 to 1.2 in tenths; with less = 1 the last step drops out and the top is 1.1.
float Value(const clVector4f* g, float clVector4f::*c, int less) {
    const int n = Cell(g[1].*c) - less;
    const int k = Draw(n);
    return (static_cast<float>(k) + g[2].*c) * g[3].*c + g[0].*c;
}

clVector3f Group3(const clVector4f* g, int less) {
    return clVector3f(Value(g, &clVector4f::x, less), Value(g, &clVector4f::y, less), Value(g, &clVector4f::z, less));
}

clColor4f Group4(const clVector4f* g, int less) {
    return clColor4f(Value(g, &clVector4f::x, less), Value(g, &clVector4f::y, less), Value(g, &clVector4f::z, less),
                     Value(g, &clVector4f::w, less));
}

// The sign in the table is ignored: the value rises until t = 20, rests until hold, then falls. A
// hold below 20 skips the rest.
float Change(float c, float t, float hold) {
    if (t < 20.0f) return std::fabs(c);
    if (t < hold) return 0.0f;
    return -std::fabs(c);
}

}  // namespace

clStartSmoke::clStartSmoke(const clCarEffectData&, bool ownCar) : m_own(ownCar) {
    const clCSVObject* table =
        clCSVObjectManager::hasInstance() ? clCSVObjectManager::getInstance()->LoadObject(CSV_FILE) : nullptr;
    Init(table);
}

clStartSmoke::clStartSmoke(const clCarEffectData&, bool ownCar, const clCSVObject& table) : m_own(ownCar) {
    Init(&table);
}

void clStartSmoke::Init(const clCSVObject* table) {
    for (clVector3f& p : m_point) p = clVector3f(0, -100000, 0);
    // These defaults give a countdown, interval and count of 0, so a missing or unreadable table
    // produces no smoke.
    for (auto& course : m_table)
        for (auto& side : course)
            for (clVector4f& v : side) v = clVector4f(0, 0, 0, 1);
    if (table && table->isOpen()) Read(*table);
    const int c = Course();
    for (int s = 0; s < SIDE_NUM; ++s)
        for (int p = 0; p < PHASE_NUM; ++p) {
            // Both sides take their length from side 0's row, the cell MakeSmoke also divides by
            // for the fade. The course is read here, so it must be set before construction.
            m_countdown[s][p] = c < 0 ? 0 : std::max(Cell(m_table[c][0][kPhaseParams * p + 26].x), 0);
            m_frame[s][p] = 0;
        }
    m_update_count = 0;
    nsBurnOutEfectParam::g_burnout = 0.0f;
}

// Only cells the table holds are read; the rest keep (0, 0, 0, 1).
void clStartSmoke::Read(const clCSVObject& table) {
    // Despite their names, getColumnNo's result serves as the line (y) and getRowNo's as the
    // column (x).
    const int first = table.getColumnNo("<<bunrout_data>>", 0, 0, 0, 0);
    if (first < 0) return;
    const int last = table.getColumnNo("<<end_bunrout_data>>", 0, static_cast<unsigned>(first), 0, 0);
    if (last < 0) return;
    const unsigned lines = static_cast<unsigned>(last - first + 1);
    const int chicago = table.getColumnNo("CHICAGO", 0, static_cast<unsigned>(first), 0, lines);
    const int column = table.getRowNo("POS_BASE", 0, static_cast<unsigned>(first), 0, lines);
    if (chicago < 0 || column < 0) return;
    for (int c = 0; c < COURSE_NUM; ++c)
        for (int s = 0; s < SIDE_NUM; ++s)
            for (int comp = 0; comp < 4; ++comp) {
                // Eight lines per course, four per side, one per component: course 1, side 1, z
                // lies 8 + 4 + 2 = 14 lines below the CHICAGO line.
                const int y = chicago + 8 * c + 4 * s + comp;
                for (int i = 0; i < PARAM_NUM; ++i) {
                    const int x = column + i;
                    if (table.getCellOrEmpty(x, y).empty()) continue;
                    const float v = table.getCellFloat(static_cast<unsigned>(x), static_cast<unsigned>(y));
                    clVector4f& t = m_table[c][s][i];
                    (comp == 0 ? t.x : comp == 1 ? t.y : comp == 2 ? t.z : t.w) = v;
                }
            }
}

int clStartSmoke::Course() const {
    const clGame* game = clGame::getInstance();
    const int c = game ? static_cast<int>(game->m_course) : 0;
    // Courses 1 to 4 become table indices 0 to 3; anything else, or no game, gives -1.
    return c >= 1 && c <= COURSE_NUM ? c - 1 : -1;
}

void clStartSmoke::Update(const clCarEffect::stUpdateParam& param) {
    if (!clEffectManager::hasInstance()) return;
    MakeSmoke(param, param.m_effect.fStartSmoke);
    // Stops at 451, so it cannot overflow. Phase 2 is held for the first 451 updates and can act
    // from the 452nd.
    if (m_update_count <= HOLD_COUNT) ++m_update_count;
}

void clStartSmoke::MakeSmoke(const clCarEffect::stUpdateParam& param, float x0) {
    const int c = Course();
    clEffectManager* hub = clEffectManager::getInstance();
    clSmokeManager* pool = hub ? hub->GetSmokeManager() : nullptr;
    const clMatrix44f& m = param.m_matrix;
    for (int p = 0; p < PHASE_NUM; ++p) {
        for (int s = 0; s < SIDE_NUM; ++s) {
            float x = x0;
            if (p == 2) {
                if (!m_own) continue;
                if (m_update_count <= HOLD_COUNT) {
                    // The last positive strength is kept, since phase 2 uses it in place of the
                    // current one. Skipping the rest of the loop also keeps its countdown from
                    // running during the hold.
                    if (x > 0.0f) m_burnout = x;
                    continue;
                }
                const clInputDevice* input = clInputDevice::getInstance();
                // Releasing the accelerator ends the phase permanently: the countdown stays at -1
                // and nothing restarts it.
                if (!input || input->getAccel() < 0.1f)
                    m_countdown[s][2] = -1;
                else
                    x = m_burnout;
            }
            const clVector4f* T = c >= 0 ? m_table[c][s] + kPhaseParams * p : nullptr;
            const int end = T ? Cell(T[27].x) : 0;
            // The interval advances even when the countdown is over. With an interval of 3 the
            // counter reaches 3 on every third call, which emits and resets it; 0 or less emits on
            // each call.
            if (m_frame[s][p] < end) ++m_frame[s][p];
            // A countdown of C allows C calls, n running from C - 1 to 0; the floor at -1 marks it
            // finished.
            const int n = std::max(m_countdown[s][p] - 1, -1);
            m_countdown[s][p] = n;
            if (n < 0) {
                if (p == 2) nsBurnOutEfectParam::g_burnout = 0.0f;
                continue;
            }
            if (m_frame[s][p] < end || !T) continue;
            const int full = Cell(T[28].x);
            // Rounds to the nearest count: 5 puffs at strength 0.5 give 3.0, hence 3. Comparing
            // before the conversion caps large strengths at the full count and turns NaN into 0.
            const float want = static_cast<float>(full) * x + 0.5f;
            const int count = want >= static_cast<float>(full) ? full : (want > 0.0f ? static_cast<int>(want) : 0);
            if (count <= 0) {
                m_frame[s][p] = 0;
                continue;
            }
            for (int k = 0; k < count; ++k) {
                // 500 is the start layer's capacity. Leaving the loop still resets the interval
                // below, so a burst that finds no room is dropped and not postponed.
                if (!pool || pool->GetBufferUsed(clSmokeManager::LAYER_START) >= 500) break;
                const clVector3f wheel = param.m_effect.vWheelPos[2 + s];
                stSmoke r;
                r.position = wheel + Group3(T + 0, 0);
                const clVector3f v = Group3(T + 4, 0);
                r.scale = Group3(T + 8, 1);
                r.scaleSpeed = Group3(T + 12, 1);
                r.color = Group4(T + 16, 1);
                if (p == 2) {
                    const float total = static_cast<float>(Cell(m_table[c][0][kPhaseParams * 2 + 26].x));
                    // Later puffs start fainter: with a total of 100 and 25 calls left, alpha is
                    // 0.25.
                    r.color.a = total > 0.0f ? static_cast<float>(n) / total : 0.0f;
                    if (m_own) nsBurnOutEfectParam::g_burnout = std::min(std::max(r.color.a * x, 0.0f), 1.0f);
                }
                r.colorSpeed = Group4(T + 20, 1);
                r.param = T[24].x;  // hold end
                // Turns the velocity into world space with the car matrix's three axis columns;
                // its translation is left out because this is a direction.
                r.velocity = clVector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                                        m[2] * v.x + m[6] * v.y + m[10] * v.z);
                r.rotation = clVector3f();
                r.callback = &clStartSmoke::UpdateStartSmoke;
                const bool added = pool->AddReductionSmoke(r, clSmokeManager::LAYER_START);
                m_point[s] = wheel;
                if (!added) break;
            }
            m_frame[s][p] = 0;
        }
    }
}

void clStartSmoke::UpdateStartSmoke(stParticleObject* p) {
    // The cast holds only for particles stored as stReductionSmoke, so this callback must not be
    // given to the steam pool.
    stSmoke& s = *static_cast<stSmoke*>(p);
    const clFrameRate* rate = clFrameRate::getInstance();
    const float f = rate ? rate->getFramePer() : 1.0f;
    const float t = static_cast<float>(s.age) * f;
    const float hold = s.param;
    const clColor4f d(Change(s.colorSpeed.r, t, hold), Change(s.colorSpeed.g, t, hold), Change(s.colorSpeed.b, t, hold),
                      Change(s.colorSpeed.a, t, hold));
    if (t > 2.0f) {
        s.color.r = std::min(std::max(s.color.r + d.r, 0.0f), 1.0f);
        s.color.g = std::min(std::max(s.color.g + d.g, 0.0f), 1.0f);
        s.color.b = std::min(std::max(s.color.b + d.b, 0.0f), 1.0f);
        // Alpha has no lower clamp, unlike the other channels: falling below 0 is what ends the
        // particle in the last test.
        s.color.a = std::min(s.color.a + d.a, 1.0f);
    }
    s.scale += s.scaleSpeed * f;
    s.position += s.velocity;
    if (s.color.a < 0.0f) s.age = -1;
}
