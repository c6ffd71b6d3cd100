// Reads bytes as the debris colour table and picks a colour for every course
// and light index around the table's ends. Shared by the fuzz target and the
// test that replays its seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/CSVObject.h"
#include "race_draw/DestroyPat.h"

namespace nsTestDestroyPat {

// Returns the number of New York light colours read.
inline int Exercise(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    stDestroyPat table;
    ReadDestroyPat(csv, &table);
    // An open table always yields all 20 light colours.
    if (table.newYorkLightColorCount != 20) std::abort();
    for (int course = 0; course <= 5; ++course)
        for (int light = -3; light <= 21; ++light) {
            const clVector4f c = DestroyPatColor(table, course, light);
            if (c.w != 1.0f) std::abort();
        }
    return table.newYorkLightColorCount;
}

}  // namespace nsTestDestroyPat
