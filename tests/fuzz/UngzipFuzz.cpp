// Packed ghost runs come from the save folders and from linked cabinets: the
// bounded inflate takes a stream or refuses it, never passes its bound, and
// writes nothing when it refuses.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A small bound lets the fuzzer reach the limit with short inputs too.
    for (std::size_t limit : {std::size_t{4} << 20, std::size_t{1000}}) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        std::ostringstream out;
        const bool ok = Ungzip(in, out, limit);
        const std::size_t n = out.str().size();
        if (n > limit || (!ok && n != 0)) std::abort();
    }
    return 0;
}
