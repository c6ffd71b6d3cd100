// Bank registration on arbitrary images, then a key-on of every tone and
// the frame step, on the hand-stepped core; the bank is freed with blocks
// stepped so its voices can be let go.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        klarCoreInitWithoutDevice();
        static const std::string cfg = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        return voSound2Init(cfg.data(), cfg.size()) == VOD_SOUND2_OK;
    }();
    if (!started) return 0;
    const std::string image(reinterpret_cast<const char*>(data), size);
    voSINT32 h = -1;
    if (voSound2BankRegister(image.data(), image.size(), &h) != VOD_SOUND2_OK) return 0;
    const voSINT32 tones = voSound2BankGetToneNum(image.data());
    for (voSINT32 t = 0; t < tones && t < 64; ++t) {
        voUINT32 id;
        voSound2KeyOnHandle(h, t, &id);
        voUINT32 v = 0;
        voSound2BankGetWaveSize(image.data(), t, &v);
    }
    voSound2Main(16);
    klarCoreProcessBlock();
    voSound2Main(16);
    std::atomic<bool> stop{false};
    std::thread pump([&] {
        while (!stop) klarCoreProcessBlock();
    });
    voSound2BankFree(h);
    stop = true;
    pump.join();
    return 0;
}
