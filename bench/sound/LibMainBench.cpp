// The sound library's frame step and the core block it feeds.
// LibMain: one voSound2Main with N playing library voices (mixed groups and
// pans, two fades running, the compressor on, delayed tones queued); the
// goal is under 0.2 ms at 64 voices (1.2 % of a 16.7 ms frame).
// LibBlock: one 256-frame core block at 48 kHz with 64 library voices (mono
// 22,050 Hz bank tones panned over 5.1, a quarter sending to the reverb).
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

namespace {

struct stLib {
    std::string config, bank;
    std::vector<voUINT32> ids;
};

// Groups of the game's configuration for 64 voices, or one big group.
void Start(stLib& s, int voices) {
    klarCoreInitWithoutDevice();
    nsMkdata::stSoundConfigDesc d = nsMkdata::GameSoundConfig();
    if (voices > 64) d.groups[0].voices = 192;
    s.config = nsMkdata::SoundConfigBytes(d);
    voSound2Init(s.config.data(), s.config.size());
    std::vector<nsMkdata::stToneDesc> tones;
    const int groups[5] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        nsMkdata::stToneDesc t;
        t.samples = nsMkdata::SineTone(220.0 * (i + 1), 22050, 22050);
        t.loop = true;
        t.voiceGrp = groups[i];
        t.fxSendBus = 0;
        t.fxSendVol = i == 0 ? -6.0f : -90.0f;
        tones.push_back(t);
    }
    nsMkdata::stToneDesc delayed = tones[0];
    delayed.delayTime = 1000000;
    tones.push_back(delayed);
    s.bank = nsMkdata::SoundBankBytes(1, tones);
    voSINT32 h;
    voSound2BankRegister(s.bank.data(), s.bank.size(), &h);
    // 64 voices over the groups' limits (32, 8, 18, 4, 2), or 192 in group 0.
    const int per[5] = {32, 8, 18, 4, 2};
    int n = 0;
    for (int g = 0; g < 5 && n < voices; ++g)
        for (int k = 0; k < (voices > 64 ? (g == 0 ? voices : 0) : per[g]) && n < voices; ++k, ++n) {
            voUINT32 id;
            // A quarter of the 64 send to the reverb: group 0's first 16.
            const int tone = voices > 64 ? 0 : g;
            voSound2KeySetOnHandle(h, tone, 1.0f, float((n * 37) % 360) - 180.0f, 0, &id);
            if (voices <= 64 && g == 0 && k >= 16) voSound2SetFxVolDecibel(id, -90);
            s.ids.push_back(id);
        }
    for (int k = 0; k < 8; ++k) {
        voUINT32 id;
        voSound2KeyOnHandle(h, 5, &id);
    }
    voSound2Fade(s.ids[0], 0.2f, 1000000);
    voSound2Fade(s.ids[1], 0.3f, 1000000);
    voSound2Main(16);
    klarCoreProcessBlock();
}

void Stop() {
    // The voices are let go while a thread steps blocks; the core quits with none running.
    std::atomic<bool> stop{false};
    std::thread pump([&] {
        while (!stop) klarCoreProcessBlock();
    });
    voSound2KeyAllOffNonRelease();
    stop = true;
    pump.join();
    voSound2Quit();
}

int Playing() {
    int n = 0;
    for (voSINT32 ch = 0; ch < voSound2VoiceGetChNum(); ++ch) {
        voSINT32 st = 0;
        voSound2VoiceGetState(ch, &st);
        n += st == 1;
    }
    return n;
}

void LibMain(benchmark::State& state) {
    stLib s;
    Start(s, int(state.range(0)));
    for (auto _ : state) voSound2Main(16);
    state.counters["playing"] = Playing();
    Stop();
}
BENCHMARK(LibMain)->Arg(64)->Arg(192)->Unit(benchmark::kMicrosecond);

void LibBlock(benchmark::State& state) {
    stLib s;
    Start(s, 64);
    for (auto _ : state) klarCoreProcessBlock();
    state.counters["playing"] = Playing();
    Stop();
}
BENCHMARK(LibBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
