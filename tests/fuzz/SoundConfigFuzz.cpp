// The sound library's configuration reader on arbitrary images: a refused
// image changes nothing, an accepted one is applied and its buses walked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/core/KlarCoreSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        klarCoreInitWithoutDevice();
        static const std::string cfg = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        return voSound2Init(cfg.data(), cfg.size()) == VOD_SOUND2_OK;
    }();
    if (!started) return 0;
    const std::string image(reinterpret_cast<const char*>(data), size);
    if (voSound2SetConfig(image.data(), image.size()) == VOD_SOUND2_OK) {
        for (voSINT32 b = 0; b < VOD_SOUND2_BUS_ALL; ++b) {
            voSound2BusGetResultVol(b);
            voSound2BusIsMute(b);
        }
        voSound2SetOutputMode(0);
        voSound2Main(16);
    }
    return 0;
}
