// Time to mix one 256-frame block (5.33 ms of sound at 48 kHz) with 1, 16 and
// 64 looping voices, each resampled from 44.1 kHz, with and without the
// reverb on effect bus 0. "block_percent" is the share of the block's own
// duration that mixing it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreFxFrvb.h"
#include "sound/core/KlarCoreSystem.h"

namespace {

struct stSetup {
    std::string header;
    std::string body;
    std::vector<uint8_t> reverb;
    std::vector<int32_t> voices;
};

std::string Header(uint32_t frames) {
    const uint32_t h[5] = {1, 44100, frames, 0, frames};
    return std::string(reinterpret_cast<const char*>(h), sizeof(h));
}

void MixBlock(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool reverb = state.range(1) != 0;
    klarCoreInitWithoutDevice();
    stSetup s;
    const uint32_t frames = 44100;
    s.header = Header(frames);
    for (uint32_t k = 0; k < frames; ++k) {
        const int16_t v = int16_t(8000 * std::sin(2 * M_PI * 440 * k / 44100.0));
        s.body += char(v & 0xFF);
        s.body += char((v >> 8) & 0xFF);
    }
    if (reverb) {
        s.reverb.resize(klarCoreFxFRVBGetBufferSize());
        klarCoreFxFRVBInit(s.reverb.data(), nullptr);
        klarCoreFxBusSetFx(0, 0, KlarFourCC("FRVB"), s.reverb.data());
    }
    for (int i = 0; i < count; ++i) {
        const int32_t v = klarCoreAcquireVoice();
        klarCoreVoiceSubmitBuffer(v, KlarFourCC("PCML"), s.header.data(), uint32_t(s.header.size()),
                                  s.body.data(), uint32_t(s.body.size()));
        klarCoreVoiceSetVolume(v, 1.0f / count);
        klarCoreVoiceSetPitch(v, 1.0f + 0.01f * i);
        if (reverb) klarCoreVoiceSetFxVolume(v, 0.3f);
        klarCoreVoicePlay(v);
        s.voices.push_back(v);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        klarCoreProcessBlock();
        benchmark::DoNotOptimize(klarCoreGetMasterBuffer()[0]);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Percent of the block's own 5.33 ms spent mixing it.
    state.counters["block_percent"] =
        100.0 * spent.count() / (double(state.iterations()) * (256.0 / 48000.0));
    for (int32_t v : s.voices) klarCoreReleaseVoice(v);
    klarCoreProcessBlock();
    klarCoreFxBusClearFx(0);
}

}  // namespace

BENCHMARK(MixBlock)
    ->ArgNames({"voices", "reverb"})
    ->ArgsProduct({{1, 16, 64}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
