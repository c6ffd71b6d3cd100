// IS14: microseconds to decode one channel frame (20 ms of sound) at 24, 32
// and 48 kbit/s, and the core's block with 16 playing IS14 voices (mono,
// 32 kHz resampled to 48 kHz). "frame_percent" and "block_percent" are the
// shares of the frame's and the block's own duration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "is14enc/Is14Encoder.h"
#include "is14enc/Is14Signals.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

namespace {

nsIs14Enc::stKlsf Encoded(uint32_t rate, bool loop) {
    const auto x = nsIs14Enc::SpeechLike(4.0, 16000.0);
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = rate;
    o.blLoop = loop;
    // The loop spans the whole signal, so a looping voice keeps decoding however many iterations
    // the benchmark library picks.
    o.nLoopEnd = uint32_t(x.size());
    nsIs14Enc::stKlsf k;
    std::string error;
    nsIs14Enc::EncodeKlsf(x, 1, o, k, error);
    return k;
}

void DecodeFrame(benchmark::State& state) {
    const uint32_t rate = uint32_t(state.range(0));
    const auto k = Encoded(rate, false);
    // A frame lasts 1/50 s and a byte holds 8 bits, hence 50 * 8 = 400: 32000 bit/s gives 80 bytes
    // a frame, 48000 gives 120.
    const size_t bytes = rate / 400, frames = k.sBlocks.size() / bytes;
    SIREN14_WORK work;
    // The work area carries decoder state from one frame to the next, so it is set up once and the
    // frames are fed in order.
    siren14_init(&work);
    // 20 ms at 32 kHz is 640 samples.
    int16_t out[640];
    uint32_t read = 0, count = 0;
    size_t f = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        siren14_decode(rate, reinterpret_cast<const uint8_t*>(k.sBlocks.data()) + f * bytes, uint32_t(bytes), &work,
                       &read, out, &count);
        benchmark::DoNotOptimize(out[0]);
        // Back to frame 0 after the last whole one, which keeps the offset f * bytes inside
        // sBlocks.
        f = (f + 1) % frames;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // A mean of 20 us a frame reports 0.1.
    state.counters["frame_percent"] = 100.0 * spent.count() / (double(state.iterations()) * 0.020);
}

void MixBlockIs14(benchmark::State& state) {
    const int count = int(state.range(0));
    klarCoreInitWithoutDevice();
    const auto k = Encoded(32000, true);
    std::vector<int32_t> voices;
    for (int i = 0; i < count; ++i) {
        const int32_t v = klarCoreAcquireVoice();
        klarCoreVoiceSubmitBuffer(v, KlarFourCC("IS14"), k.sFile.data(), uint32_t(k.sFile.size()), nullptr, 0);
        // The gains add up to 1: 16 voices play at 0.0625 each.
        klarCoreVoiceSetVolume(v, 1.0f / count);
        klarCoreVoicePlay(v);
        voices.push_back(v);
        // A 20 ms frame spans 3.75 blocks of 5.33 ms, so starts 7 blocks apart fall at differing
        // points within a frame and the voices' decodes spread over the blocks instead of landing
        // together.
        for (int b = 0; b < 7; ++b) klarCoreProcessBlock();  // voices started at different times
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        klarCoreProcessBlock();
        benchmark::DoNotOptimize(klarCoreGetMasterBuffer()[0]);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["block_percent"] = 100.0 * spent.count() / (double(state.iterations()) * (256.0 / 48000.0));
    for (int32_t v : voices) klarCoreReleaseVoice(v);
    klarCoreProcessBlock();
    klarCoreQuit();
}

}  // namespace

// A new bitrate must be a multiple of 400, or the bytes per frame are rounded down.
BENCHMARK(DecodeFrame)->ArgName("bitrate")->Arg(24000)->Arg(32000)->Arg(48000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixBlockIs14)->ArgName("voices")->Arg(16)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
