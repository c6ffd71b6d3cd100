// Course-line files are outside input: a file too short for its count gives
// an empty line, and no operation on a line reads outside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/LineFileExercise.h"
#include "support/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader reads below the working directory: one scratch one per run.
    static const std::string s_dir = [] {
        char templ[] = "/tmp/linefuzzXXXXXX";
        const char* d = nsTest::ScratchDtemp(templ);
        return std::string(d ? d : "/tmp");
    }();
    if (chdir(s_dir.c_str()) != 0) return 0;
    nsTestLine::Exercise(".", data, size);
    return 0;
}
