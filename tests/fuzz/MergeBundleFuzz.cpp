// Merge bundles from a linked cabinet: the checks the link thread runs before
// a bundle takes a slot. Whatever they accept must be safe for the writer: every
// part inside the bytes and every name one the save system takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/FileSaveSystem.h"
#include "game/MergeBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    // An exact copy, so that any read past the end is seen.
    std::vector<char> bytes(data, data + size);
    const char* b = bytes.empty() ? nullptr : bytes.data();
    for (bool pin : {true, false}) {
        if (!nsMergeBundle::Check(pin, b, int(size))) continue;
        long cursor = nsMergeBundle::ReadI32(b, nsMergeBundle::OFS_HEADER);
        unsigned sum = 0;
        for (int k = 0; k < nsMergeBundle::PART_COUNT; ++k) {
            const int32_t n = nsMergeBundle::PartSize(b, k);
            if (n == 0) continue;
            if (!clFileSaveSystem::isValidName(nsMergeBundle::PartName(b, k))) std::abort();
            for (int32_t i = 0; i < n; ++i) sum += uint8_t(b[cursor + i]);
            cursor += n;
        }
        if (cursor > long(size)) std::abort();
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
