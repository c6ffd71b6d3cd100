// Motion containers: a damaged file is refused, and every key of one the
// check accepts is inside the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/MotionFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> file(data, data + size);
    const MTNRoot root = OpenMotionContainer(file.data(), static_cast<unsigned>(file.size()));
    if (!root) return 0;
    (void)root.frameRate();
    for (int i = 0; i < root.nodeCount() && i < 4096; ++i) {
        const MTNNode node = root.node(i).node();
        if (!node) continue;
        for (int c = 0; c < 9; ++c) {
            const MTNTrack t = node.track(c);
            if (!t) continue;
            for (int k = 0; k < t.keyCount() && k < 4096; ++k) (void)t.keyValue(k);
        }
    }
    return 0;
}
