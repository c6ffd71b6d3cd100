// .anm sprite animations: a damaged file is refused or played and drawn
// without reaching undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/SpriteAnime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> file(data, data + size);
    for (int mode : {0, 1, 6}) {
        clSpriteAnime a;
        a.setAnimeSkipFrame(false);
        a.setAnime(file.data(), static_cast<int>(file.size()), mode, 0, 0, 1);
        for (int tick = 0; tick < 4; ++tick) {
            a.anime();
            a.draw(false);
            a.draw(true);
        }
    }
    return 0;
}
