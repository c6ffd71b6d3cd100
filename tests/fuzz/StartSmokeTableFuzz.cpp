// The start-smoke table: any text keeps the phase counters and the burn-out
// level in range on every course, with any start value.
#include <cstddef>
#include <cstdint>

#include "game/Game.h"
#include "race_draw/CarEffectExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clGame game;
    (void)nsTestCarEffect::StartSmokeTable(data, size);
    return 0;
}
