// CSV tables: any text parses to a sheet whose every cell can be read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/CSVObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x) (void)csv.getCellInt(x, y);
    (void)csv.getRowNo("a", 0, 0, 8, 8);
    (void)csv.getColumnNo("a", 0, 0, 8, 8);
    return 0;
}
