// The debris colour table: any text is read within its cells and every
// course and light index gets an opaque colour.
#include <cstddef>
#include <cstdint>

#include "race_draw/DestroyPatExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nsTestDestroyPat::Exercise(data, size);
    return 0;
}
