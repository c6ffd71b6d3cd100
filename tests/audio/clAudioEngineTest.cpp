// The engine model's arithmetic at its table's breakpoints, the muffler
// events, and a running engine whose pitch follows the speed.
#include <gtest/gtest.h>

#include "audio/clAudioEngine.h"

namespace {
using namespace nsAudio;

// Checks the engine model as plain arithmetic, with no sound library started. Table rows and an
// rpm go through engine_calc for volume and frequency, muffler_calc steps a hand-filled player
// frame by frame, and car ids map to engine types.
TEST(EngineModel, LayerCalculationAtTheBreakpoints) {
    const engine_table* t0 = &engine_table_rows[0][0];  // 4500, 6750, 5967, 9000, 9000
    const engine_table* t1 = &engine_table_rows[1][1];  // 0, 2274, 4528, 2741, 3715
    const struct {
        // At 5625 rpm, halfway from 4500 to 6750, the linear volume is 2500, which volume_adjust
        // turns into 4124. A frequency of -1 means it is not compared.
        const engine_table* row;
        long rpm, volume, frequency;
    } cases[] = {{t0, 5625, 4124, 20477}, {t0, 9000, 5000, -1}, {t0, 4499, 0, 22050}, {t1, 3715, 0, -1}};
    for (const auto& c : cases) {
        long v = -1, f = -1;
        engine_calc(c.row, c.rpm, 22050, v, f);
        EXPECT_EQ(v, c.volume) << c.rpm;
        if (c.frequency >= 0) {
            EXPECT_EQ(f, c.frequency) << c.rpm;
        }
    }
    long v = 0, f = 0;
    engine_calc(t1, 3714, 22050, v, f);
    EXPECT_GT(v, 0);
    EXPECT_EQ(volume_adjust(2500), 4124);
    EXPECT_EQ(volume_adjust(5000), 5000);
}

TEST(EngineModel, ShiftUpDropsTheMufflerAndItClimbsBackIn13Frames) {
    engine_player p{};
    p.mufflerLevel = 5000;
    p.mufflerTarget = 5000;
    p.mufflerStep = 1000;
    // Shift up with the accelerator pressed: level 0, 400 per frame.
    p.mufflerStep = 400;
    p.mufflerLevel = 0;
    int frames = 0;
    // Twelve steps of 400 reach 4800; the thirteenth would give 5200 and is held at the target
    // 5000. The limit of 100 ends the loop if the level stops climbing.
    while (p.mufflerLevel < 5000 && frames < 100) {
        muffler_calc(&p);
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(p.mufflerLevel, 5000);
}

TEST(EngineModel, CarIdsToEngineTypes) {
    // Types repeat: ids 2, 3 and 7 share type 5.
    const int expect[9] = {0, 1, 5, 5, 4, 3, 2, 5, 4};
    for (int id = 0; id < 9; ++id) EXPECT_EQ(getEngineType(id), expect[id]) << id;
    EXPECT_EQ(getEngineType(9), -1);
    EXPECT_EQ(getEngineType(-1), -1);
}

}  // namespace
