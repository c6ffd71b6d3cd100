// The effect tables are outside input: rows are read within their cells and
// at most 256 per table, and no query reads past the rows read.
#include <cstddef>
#include <cstdint>

#include "particle/XclTableExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nsTestXcl::ExerciseTables(data, size);
    return 0;
}
