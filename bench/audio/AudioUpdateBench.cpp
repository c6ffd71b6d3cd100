// The game's sound step per frame during a race: the library's frame step
// and the slot controller's push with engine slot 0's eight layers, nine
// loops and ten one-shots playing (the core stepped by hand, no device).
// "frame_percent" is the share of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio/SNDApi.h"
#include "audio/clAudioControl.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Sound3DConfig.h"
#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

namespace {

void RaceFrame(benchmark::State& state) {
    char tmpl[] = "/tmp/audiobenchXXXXXX";
    const char* dir = mkdtemp(tmpl);
    std::string error;
    if (!dir || !nsMkdata::WriteAll(dir, error, {nsMkdata::kDefaultTrailWriter}) || chdir(dir) != 0) {
        state.SkipWithError("cannot write the data tree");
        return;
    }
    klarCoreInitWithoutDevice();
    const std::string cfg = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
    const std::string cfg3d = nsMkdata::Sound3DConfigBytes(nsMkdata::Game3DConfig());
    voSound2Init(cfg.data(), cfg.size());
    voSound2_3DInit(cfg3d.data(), cfg3d.size());
    {
        auto* pc = new nsAudio::clAudioControl();
        nsAudio::clAudioControl& c = *pc;
        nsAudio::clAudioManage::initialize();
        c.setListenerOrientation(0, 0, -1, 0, 1, 0);
        c.update();
        c.EngSndLoad(0, 0);
        c.EngSndStart(0);
        for (int i = 0; i < nsAudio::LOOP_NUM; ++i) c.LoopSndLoad(i, i);
        for (int i : {0, 1, 3, 4, 5, 8, 11, 13, 14}) c.LoopSndStart(i);
        for (int i = 0; i < 10; ++i) c.OneshotSndReq(57 + i);
        int rpm = 1000;
        double total = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            nsAudio::clAudioManage::setEngineRpm(0, rpm);
            rpm = rpm >= 8900 ? 1000 : rpm + 37;
            voSound2Main(16);
            c.update();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.counters["frame_percent"] = 100.0 * total / double(state.iterations()) / (1.0 / 60.0);
        // Freeing the banks waits for the voices' release: step the core meanwhile.
        std::atomic<bool> stop{false};
        std::thread pump([&] {
            while (!stop) {
                klarCoreProcessBlock();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        voSound2KeyAllOffNonRelease();
        c.EngSndEnd(0);
        delete pc;
        stop = true;
        pump.join();
    }
    voSound2Quit();
    voSound2_3DQuit();
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
