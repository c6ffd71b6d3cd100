// clStartSmoke: the rear wheels' smoke at the start of a race from the
// per-course start-smoke table, and the own car's burn-out once the count
// is over, which thins its tyre smoke through g_burnout.
#pragma once

#include "common/Vector.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;
class clCSVObject;
struct stParticleObject;

namespace nsBurnOutEfectParam {
extern float g_burnout;  // 0..1, the own car's burn-out level
}

class clStartSmoke {
public:
    static constexpr const char* CSV_FILE = "data/csv/effect/car_effect_bunrout.csv";
    enum { COURSE_NUM = 4, SIDE_NUM = 2, PHASE_NUM = 3, PARAM_NUM = 87, HOLD_COUNT = 450 };

    clStartSmoke(const clCarEffectData& data, bool ownCar);
    // Reads the given table instead of the file (fuzzing and fixtures).
    clStartSmoke(const clCarEffectData& data, bool ownCar, const clCSVObject& table);
    ~clStartSmoke() = default;

    void Update(const clCarEffect::stUpdateParam& param);
    void Draw() {}
    void MakeSmoke(const clCarEffect::stUpdateParam& param, float x);

    static void UpdateStartSmoke(stParticleObject* p);

    int GetCountdown(int side, int phase) const { return m_countdown[side & 1][phase % PHASE_NUM]; }
    int GetUpdateCount() const { return m_update_count; }
    const clVector4f& GetParam(int course, int side, int index) const { return m_table[course][side][index]; }

private:
    void Init(const clCSVObject* table);
    void Read(const clCSVObject& table);
    int Course() const;

    clVector3f m_point[4];  // the rear wheels' last emission points (0 and 1)
    int m_countdown[SIDE_NUM][PHASE_NUM] = {};
    int m_frame[SIDE_NUM][PHASE_NUM] = {};
    int m_update_count = 0;
    bool m_own;
    float m_burnout = 0.0f;
    clVector4f m_table[COURSE_NUM][SIDE_NUM][PARAM_NUM];
};
