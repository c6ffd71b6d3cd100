// Effect files are outside input: every count, offset, index and time is
// checked before the effect reads a record, and playing an accepted file
// never reads outside it. A fuzz input stays short, so the damaged files near
// the loader's 16 MiB that would make millions of objects or calls are
// played once on the first input, under the run's memory and time limits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "particle/XclFixtures.h"
#include "particle/XclbExercise.h"
#include "support/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader reads a scratch file: one scratch folder per run.
    static const std::string s_dir = [] {
        char templ[] = "/tmp/xclbfuzzXXXXXX";
        const char* d = nsTest::ScratchDtemp(templ);
        return std::string(d ? d : "/tmp");
    }();
    static const bool s_oversized = [] {
        for (const nsTestXcl::stDamaged& f : nsTestXcl::OversizedFiles())
            if (nsTestXcl::ExerciseXclb(s_dir, reinterpret_cast<const uint8_t*>(f.bytes.data()),
                                        f.bytes.size()) != f.code)
                std::abort();
        return true;
    }();
    (void)s_oversized;
    nsTestXcl::ExerciseXclb(s_dir, data, size);
    return 0;
}
