// Effect files are outside input: every count, offset, index and time is
// checked before the effect reads a record, and playing an accepted file
// never reads outside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "particle/XclbExercise.h"
#include "support/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader reads a scratch file: one scratch folder per run.
    static const std::string s_dir = [] {
        char templ[] = "/tmp/xclbfuzzXXXXXX";
        const char* d = nsTest::ScratchDtemp(templ);
        return std::string(d ? d : "/tmp");
    }();
    nsTestXcl::ExerciseXclb(s_dir, data, size);
    return 0;
}
