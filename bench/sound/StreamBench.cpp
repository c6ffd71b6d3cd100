// The music stream with the game's sizes (1,764,000-byte reads, a two-block
// ring) over the generated music bank on disk.
// StreamStart: from voSound2StreamReadyEx to the first block queued (the
// stream reports ready), for a PCM piece and the IS14 piece.
// ReaderWakeupsPerMinute: the reader's block reads during one minute of music
// mixed as fast as the core can (counted through the library's file hook).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "mkdata/SoundBank.h"
#include "mkdata/SoundBgm.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Bus.h"
#include "sound/VoSound2File.h"
#include "sound/VoSound2Stream.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

namespace {

std::atomic<int> s_reads{0};
VOS_SOUND2_FILE_READ_FUNC s_read = nullptr;
int64_t CountingRead(voSINT32 fd, void* buf, int64_t n) {
    s_reads++;
    return s_read(fd, buf, n);
}

struct stMusic {
    std::string config, path;
    stMusic() {
        klarCoreInitWithoutDevice();
        config = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        voSound2Init(config.data(), config.size());
        voSound2BusSetVol(1, 0);
        std::string bank, error;
        nsMkdata::BgmBankBytes(bank, error);
        char dir[] = "/tmp/streambenchXXXXXX";
        path = std::string(nsTest::ScratchDtemp(dir)) + "/BGM.vbk";
        std::ofstream(path, std::ios::binary) << bank;
        voSound2StreamInit(1);
        voSound2StreamSetBuffer(0, 1764000, 0, 0, 0, 2);
        voSound2StreamAllocate();
        s_read = voSound2GetFileReadFunc();
        voSound2SetFileReadFunc(&CountingRead);
    }
    ~stMusic() {
        Stop();
        voSound2StreamQuit();
        voSound2Quit();
        std::remove(path.c_str());
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }
    static void Stop() {
        voSound2StreamStop(0);
        while (voSound2StreamGetStatus(0) != 0) {
            klarCoreProcessBlock();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
};

void StreamStart(benchmark::State& state) {
    stMusic m;
    const int tone = int(state.range(0));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        voSound2StreamReadyEx(0, m.path.c_str(), 0, tone);
        while (voSound2StreamIsReady(0) != 1) std::this_thread::yield();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        m.Stop();
    }
}
BENCHMARK(StreamStart)->Arg(0)->Arg(nsMkdata::kBgmIs14Tone)->UseManualTime()->Unit(benchmark::kMillisecond);

void ReaderWakeupsPerMinute(benchmark::State& state) {
    stMusic m;
    const int tone = int(state.range(0));
    constexpr int kBlocksPerMinute = 60 * 48000 / 256;
    for (auto _ : state) {
        voSound2StreamStartEx(0, m.path.c_str(), 0, tone);
        while (voSound2StreamGetStatus(0) != 3) std::this_thread::yield();
        s_reads = 0;
        for (int b = 0; b < kBlocksPerMinute; ++b) {
            klarCoreProcessBlock();
            // Give the reader its turn when it was woken, as the device's pacing does.
            if (b % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.counters["wakeups_per_minute"] = s_reads.load();
        m.Stop();
    }
}
BENCHMARK(ReaderWakeupsPerMinute)
    ->Arg(0)
    ->Arg(nsMkdata::kBgmIs14Tone)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
