// A car's effect file: any text is read within its sections and cells, for
// both body variants, and every tail-light placement gives a matrix.
#include <cstddef>
#include <cstdint>

#include "race_draw/CarEffectExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)nsTestCarEffect::EffectFile(data, size);
    return 0;
}
