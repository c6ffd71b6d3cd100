// The engine sound model's records and tables: eight looping layers per car
// (four engine, four muffler), each faded over its own speed band with its
// pitch following the speed round its pivot.
#pragma once

#include <cstdint>

#include "sound/VoSound2Types.h"

namespace nsAudio {

// One layer's speed band (rpm): fade-in start, full level, pitch pivot,
// fade-out start, fade-out end.
struct engine_table {
    int16_t start, full, pivot, fade, end;
};

struct engine_player {
    bool accelerator;
    int baseRate[8];
    float mufflerLevel, mufflerTarget, mufflerStep;
    const engine_table* engineRows;
    const engine_table* mufflerRows;
    int toneNo[8];
    voUINT32 reqID[8];
};

constexpr int ENGINE_TYPE_NUM = 6;
constexpr int ENGINE_WAVE_NUM = 8 * ENGINE_TYPE_NUM;
// A layer's wave: rows 8t..8t+3 the engine layers of type t, 8t+4..8t+7 its
// muffler layers; only the base rate is read.
struct stEngineWave {
    int nFormat;
    int nBaseRate;
    const char* pWave;
};
extern const stEngineWave wave_eng_table[ENGINE_WAVE_NUM];
extern const int16_t engine_type_table[ENGINE_TYPE_NUM][10];
extern const engine_table engine_table_rows[ENGINE_TYPE_NUM][4];
extern const engine_table muffler_table[ENGINE_TYPE_NUM][4];
extern const char* const engine_bank_table[ENGINE_TYPE_NUM][2];
struct stEngineSound {
    int carId, type;
};
extern const stEngineSound ENGINE_SOUND_LIST[9];
// The engine type of a car id, -1 for ids not in the list.
int getEngineType(int carId);

void engine_calc(const engine_table* row, long rpm, long baseRate, long& volume, long& frequency);
void muffler_calc(engine_player* p);
long volume_adjust(long weight);

}  // namespace nsAudio
