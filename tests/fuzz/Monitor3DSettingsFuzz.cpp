// The stereo settings file: any text is read within the ranges of its cells,
// and what the reader accepted is written and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/CSVObject.h"
#include "draw/Monitor3DFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clCSVObject csv;
    csv.loadString(reinterpret_cast<const char*>(data), size);
    clMonitor3D::stSetting s;
    if (!nsMonitor3DFile::Read(csv, &s)) return 0;
    if (s.type < 0 || s.type >= clMonitor3D::TYPE_MAX || s.sw < 0 || s.sw > 2) std::abort();
    if (s.vmj.shiftPixel < 0 || s.vmj.shiftPixel > 4 || s.nfv.debugMode < 0 || s.nfv.debugMode > 10) std::abort();
    const std::string text = nsMonitor3DFile::Text(s);
    clCSVObject again;
    again.loadString(text);
    clMonitor3D::stSetting back;
    if (!nsMonitor3DFile::Read(again, &back)) std::abort();
    if (nsMonitor3DFile::Text(back) != text) std::abort();
    return 0;
}
