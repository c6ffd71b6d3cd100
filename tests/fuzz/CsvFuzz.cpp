// CSV tables: any text parses to a sheet whose every cell reads back as text,
// integer and float (the getters take positions inside the sheet).
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/CSVObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    const clCSVObject::tdSheet& sheet = csv.getSheet();
    for (unsigned y = 0; y < sheet.size(); ++y)
        for (unsigned x = 0; x < sheet[y].size(); ++x) {
            (void)csv.getCellInt(x, y);
            (void)csv.getCellFloat(x, y);
        }
    (void)csv.getRowNo("1", 0, 0, 0, 0);
    (void)csv.getColumnNo("1", 0, 0, 0, 0);
    return 0;
}
