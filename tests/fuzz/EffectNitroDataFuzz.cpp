// The nitro effect settings table: any text is read within its cells, the
// depth-of-field values keep their ranges, and the write-back keeps every line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/CSVObject.h"
#include "race_draw/EffectNitroData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    clEffectNitroData nitro;
    nitro.Load(csv, "fuzz/nitro.csv");
    for (bool first : {true, false}) {
        const stDOFEffectParam& d = nitro.GetNitroDOFParam(first);
        if (d.NearMax < 0 || d.NearMax > 1 || d.FarMax < 0 || d.FarMax > 1 || d.FocusNear < 0 || d.MaxFar < 0)
            std::abort();
    }
    std::string text;
    if (nitro.SaveText(csv, &text)) {
        clCSVObject again;
        again.loadString(text);
        if (again.getSheet().size() != csv.getSheet().size()) std::abort();
    }
    return 0;
}
