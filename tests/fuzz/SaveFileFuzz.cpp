// Damaged save files: whatever the two copies hold, opening for input takes
// an intact copy or fails, and reading stays inside what was loaded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/FileSaveSystem.h"
#include "support/ScratchDir.h"

namespace {

bool InScratchDir() {
    char dir[] = "/tmp/rg-savefuzz-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return false;
    return mkdir("save0", 0755) == 0 && mkdir("save1", 0755) == 0;
}

void Put(const char* path, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(path, "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
}

}  // namespace

// The first byte picks which copies exist and where the bytes split between
// them; the rest are the copies' contents.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = InScratchDir();
    if (!ready) std::abort();
    if (size < 1) return 0;
    const unsigned mode = data[0] & 3u;
    ++data;
    --size;
    const size_t split = mode == 3 ? size / 2 : size;
    std::remove("save0/rec.bin");
    std::remove("save1/rec.bin");
    if (mode & 1u) Put("save0/rec.bin", data, split);
    if (mode & 2u) Put("save1/rec.bin", data + (mode == 3 ? split : 0), size - (mode == 3 ? split : 0));
    clFileSaveSystem f("rec.bin", "r");
    char buf[64];
    while (f.read(buf, 1, sizeof buf) > 0) {
    }
    f.close();
    return 0;
}
