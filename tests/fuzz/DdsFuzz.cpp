// DDS textures: a damaged file is refused or described within its bytes.
#include <cstddef>
#include <cstdint>

#include "draw/KITexDDS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clKITEXDDS dds;
    if (dds.getPic_(reinterpret_cast<const char*>(data), static_cast<unsigned>(size))) {
        for (int level = 0; level < dds.levelCount(); ++level) (void)dds.levelBytes(level);
        (void)dds.faceBytes();
    }
    return 0;
}
