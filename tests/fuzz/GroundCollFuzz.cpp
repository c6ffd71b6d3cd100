// Ground-collision files are outside input: the mapping takes a file or
// refuses it, and no query on a file it took reads outside it.
#include <cstddef>
#include <cstdint>

#include "common/GroundCollExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nsTestGround::Exercise(data, size);
    return 0;
}
