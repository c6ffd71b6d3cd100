// Bytes as a car's effect file and as the start-smoke table, read and used
// as the car effects use them. Shared by the fuzz targets and the tests that
// replay their seeds; each returns a check value and aborts on a broken rule.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/CSVObject.h"
#include "game/Game.h"
#include "race_draw/CarEffectData.h"
#include "race_draw/CarLight.h"
#include "race_draw/StartSmoke.h"

namespace nsTestCarEffect {

inline float EffectFile(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    float sum = 0;
    for (int aero : {1, 2}) {
        clCarConstructParam param;
        param.m_car = enGameCarId(3);
        param.m_parts[2] = aero;
        const clCarEffectData d(param, csv);
        sum += static_cast<float>(d.GetLightModelPath().size());
        for (int n = 0; n < 8; ++n) {
            const clCarEffectData::stTailLightParam& p = d.GetTailLightParam(clCarLight::emTailNodeId(n));
            const clMatrix44f m = clCarLight::TailPlacement(p.RotX, p.RotY, p.ScaleX, p.ScaleY, p.TransX, p.TransY, p.TransZ);
            for (float e : m.m)
                if (std::isfinite(e)) sum += e * 0.0f;
        }
    }
    return sum;
}

// A start smoke per course 0..5 stepped 600 times at start values 0, 0.5
// and 1, without a hub: the table and the phase counters alone.
inline int StartSmokeTable(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    clGame* game = clGame::getInstance();
    if (!game) return 0;
    const clCSVObject none;
    const clCarEffectData effect(clCarConstructParam(), none);
    clCarEffect::stUpdateParam param{};
    param.m_matrix.identity();
    int left = 0;
    for (int course = 0; course <= 5; ++course) {
        game->m_course = enGameCourseId(course);
        for (bool own : {false, true}) {
            clStartSmoke smoke(effect, own, csv);
            for (int i = 0; i < 600; ++i) smoke.MakeSmoke(param, (i % 3) * 0.5f);
            for (int s = 0; s < 2; ++s)
                for (int p = 0; p < 3; ++p) {
                    const int c = smoke.GetCountdown(s, p);
                    if (c < -1 || c > 65535) std::abort();
                    left += c;
                }
            if (!(nsBurnOutEfectParam::g_burnout >= 0 && nsBurnOutEfectParam::g_burnout <= 1)) std::abort();
        }
    }
    return left;
}

}  // namespace nsTestCarEffect
