// A course's effect settings table: any text is read within its cells and
// the write-back keeps every line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/CSVObject.h"
#include "race_draw/CourseEffectParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    stCourseEffectParam p;
    // The skipped-values line goes to standard error once per file name.
    ReadCourseEffectParam(csv, "fuzz/map_effect.csv", &p);
    std::string text;
    if (WriteCourseEffectParam(csv, p, &text)) {
        clCSVObject again;
        again.loadString(text);
        if (again.getSheet().size() != csv.getSheet().size()) std::abort();
    }
    return 0;
}
