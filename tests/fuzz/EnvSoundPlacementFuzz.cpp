// The environment placement reader on arbitrary files, and the emitters
// built from what it reads stepped through their zone tests: nothing read
// outside the file, no record from past its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/clAudioEnvSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so a read past it is seen by the sanitizer.
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::vector<nsAudio::stEnvSoundRecord> records = nsAudio::ReadEnvSoundRecords(file);
    if (!records.empty() && size < nsAudio::ENV_PLACEMENT_HEADER + records.size() * nsAudio::ENV_PLACEMENT_RECORD)
        __builtin_trap();
    for (const nsAudio::stEnvSoundRecord& r : records) {
        std::unique_ptr<nsAudio::clAudioEnvSoundData> e(nsAudio::MakeEnvSoundEmitter(r));
        if (!e) continue;
        const clVector3f at(r.start[0], r.start[1] + 1, r.start[2]);
        e->CheckStart(at, r.radius, r.height);
        e->CheckEnd(at, r.radius, r.height);
    }
    return 0;
}
