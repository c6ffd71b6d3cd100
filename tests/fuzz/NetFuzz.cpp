// The link's message dispatch under libFuzzer: the fuzz entry and its rig are
// those of the link tests (tests/network/NetFuzzTest.cpp), which drive the
// same entry from a seeded generator; their cases are not run here.
//
// RG_FUZZ_WRITE_SEEDS=<folder> writes one well-formed frame per message id
// there (the seed corpus) and ends.
#include <cstdio>
#include <cstdlib>

#include "network/NetFuzzTest.cpp"

namespace {

void WriteSeeds(const char* dir) {
    const uint32_t ids[] = {2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315, 2316,
                             2317, 2318, 2319, 2320, 2321, 2322, 2325, 2326, 2328};
    for (uint32_t id : ids) {
        std::size_t len = nsNetProtocol::MinimumLength(id);
        if (len == 0) len = 28;
        std::vector<uint8_t> frame(len, 0);
        clLanBuffer head;
        std::memcpy(frame.data(), head.data(), std::min<std::size_t>(20, len));
        const uint32_t from = 0xC0A8207E;  // the rig's own address: a known, allowed sender
        for (int i = 0; i < 4; ++i) frame[8 + i] = static_cast<uint8_t>(from >> (8 * i));
        for (int i = 0; i < 4; ++i) frame[20 + i] = static_cast<uint8_t>(id >> (8 * i));
        const std::string path = std::string(dir) + "/id" + std::to_string(id);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(frame.data(), 1, frame.size(), f);
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("RG_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    // The rig's cabinet directory, with root commands recorded, never run.
    static nsTest::clTempDir dir;
    nsNetTest::MakeCabinetDir(dir.path());
    static nsTest::clScopedCwd cwd(dir.path());
    clCommandRunner::getInstance().setRecord(true, 0);
    g_rig = new stDispatchRig;
    return 0;
}
