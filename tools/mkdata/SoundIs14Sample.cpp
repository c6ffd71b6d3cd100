// data/sound/jp/sample/test_is14.klsf: a mono IS14 sound at 32 kbit/s with one
// loop over the whole of it, for the tests of the IS14 stream and codec.
#include <cmath>

#include "is14enc/Is14Encoder.h"
#include "is14enc/Is14Signals.h"
#include "mkdata/Mkdata.h"

namespace {

constexpr uint32_t kSeconds = 2;
constexpr uint32_t kSamples = kSeconds * 32000;

// A chord whose tones repeat a whole number of times over the loop, swelling
// once per second, at the loudest level at which no region power clamps.
bool WriteTestIs14(const std::string& root, std::string& error) {
    const double amplitude = 32767.0 * 0.35 / 3.0;
    std::vector<int16_t> pcm(kSamples);
    for (uint32_t i = 0; i < kSamples; ++i) {
        const double t = double(i) / 32000.0;
        const double swell = 0.75 + 0.25 * std::cos(2 * M_PI * t);
        pcm[i] = nsIs14Enc::ToSample(amplitude * swell *
                                     (std::sin(2 * M_PI * 440.0 * t) + std::sin(2 * M_PI * 660.0 * t) +
                                      std::sin(2 * M_PI * 1100.0 * t)));
    }
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = 32000;
    o.blLoop = true;
    o.nLoopStart = 0;
    o.nLoopEnd = kSamples;
    nsIs14Enc::stKlsf klsf;
    double gainDb = 0.0;
    if (!nsIs14Enc::EncodeKlsfUnclamped(pcm, 1, o, klsf, gainDb, error)) return false;
    return nsMkdata::WriteDataFile(root, "data/sound/jp/sample/test_is14.klsf", klsf.sFile, error);
}

}  // namespace

MKDATA_WRITER("sound/test_is14", WriteTestIs14);
