// The game's sound step per frame during a race: the library's frame step
// and the slot controller's push with engine slot 0's eight layers, nine
// loops and ten one-shots playing, and the environment sounds' step with
// 40 emitters along the car's way (the core stepped by hand, no device).
// "frame_percent" is the share of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <boost/filesystem.hpp>

#include "audio/SNDApi.h"
#include "audio/clAudioControl.h"
#include "audio/clAudioEnvSound.h"
#include "audio/clAudioEnvSoundPeers.h"
#include "mkdata/EnvironmentSound.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Sound3DConfig.h"
#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSystem.h"

namespace {

// A race in scene 21 with the car driving along +x, 1 unit a frame.
struct stBenchRace : nsAudio::clAudioEnvSoundPeers {
    float x = 0;
    int getScene() const override { return 21; }
    bool hasLine() const override { return true; }
    float getSpeed() const override { return 120; }
    bool getOwnTrack(stTrack& t) const override {
        t = stTrack();
        t.pos = clVector3f(x, 0, 0);
        t.point = int(x) / 20;
        return true;
    }
    void getCarMatrix(float m[16]) const override {
        for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
};

// 40 emitters: ambience points either side of the road every 25 units,
// line emitters beside it, the bell, the rush and the siren.
std::string BenchPlacements() {
    std::vector<nsMkdata::stEnvPlacement> r;
    for (int i = 0; i < 40; ++i) {
        nsMkdata::stEnvPlacement p;
        const int kind = i % 8;
        p.tone = kind == 5 ? 10 : kind == 6 ? 11 : kind == 7 ? 27 : uint32_t(1 + i % 9);
        p.kind = kind == 4 || kind == 6 ? 1 : 0;
        p.a = {25.0f * float(i), 0, i % 2 ? 20.0f : -20.0f};
        p.b = {25.0f * float(i) + 60, 0, i % 2 ? 20.0f : -20.0f};
        p.radius = 60;
        p.height = 10;
        p.volume = 0.8f;
        r.push_back(p);
    }
    return nsMkdata::EnvPlacementBytes(r);
}

// The sound part of the data tree in a folder of its own, the working
// directory while it lives. The benchmark runs RaceFrame several times: each
// run removes its tree (the banks take some 100 MB).
class clSoundTree {
public:
    clSoundTree() {
        char tmpl[] = "/tmp/audiobenchXXXXXX";
        if (!nsTest::ScratchDtemp(tmpl)) return;
        m_dir = tmpl;
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) m_cwd = cwd;
        std::string error;
        for (const std::string& w : nsMkdata::WriterNames())
            if (w.rfind("sound/", 0) == 0 && !nsMkdata::Write(w, m_dir, error)) return;
        m_ok = !m_cwd.empty() && chdir(m_dir.c_str()) == 0;
    }
    ~clSoundTree() {
        if (m_ok && chdir(m_cwd.c_str()) != 0) return;  // never remove the folder we stand in
        boost::system::error_code ec;
        if (!m_dir.empty()) boost::filesystem::remove_all(m_dir, ec);
    }
    bool ok() const { return m_ok; }
    const char* dir() const { return m_dir.c_str(); }

private:
    std::string m_dir, m_cwd;
    bool m_ok = false;
};

void RaceFrame(benchmark::State& state) {
    const clSoundTree tree;
    const char* dir = tree.dir();
    std::string error;
    if (!tree.ok()) {
        state.SkipWithError("cannot write the data tree");
        return;
    }
    klarCoreInitWithoutDevice();
    const std::string cfg = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
    const std::string cfg3d = nsMkdata::Sound3DConfigBytes(nsMkdata::Game3DConfig());
    voSound2Init(cfg.data(), cfg.size());
    voSound2_3DInit(cfg3d.data(), cfg3d.size());
    if (!nsMkdata::WriteDataFile(dir, std::string(nsAudio::ENV_PLACEMENT_DIR) + "chicago.bin", BenchPlacements(),
                                 error)) {
        state.SkipWithError("cannot write the placements");
        return;
    }
    stBenchRace race;
    nsAudio::clAudioEnvSoundPeers::set(&race);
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
        auto* env = new nsAudio::clAudioEnvSound();
        env->SetStage(1);
        int rpm = 1000;
        double total = 0;
        int counted = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            nsAudio::clAudioManage::setEngineRpm(0, rpm);
            rpm = rpm >= 8900 ? 1000 : rpm + 37;
            voSound2Main(16);
            c.update();
            race.x = race.x >= 1000 ? 0 : race.x + 1;
            env->Update();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            counted = std::max(counted, nsAudio::play_max);
        }
        state.counters["frame_percent"] = 100.0 * total / double(state.iterations()) / (1.0 / 60.0);
        // The most counted emitters playing at once along the way (the cap is 4).
        state.counters["env_counted_playing_peak"] = double(counted);
        // Freeing the banks waits for the voices' release: step the core meanwhile.
        std::atomic<bool> stop{false};
        std::thread pump([&] {
            while (!stop) {
                klarCoreProcessBlock();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        delete env;
        voSound2KeyAllOffNonRelease();
        c.EngSndEnd(0);
        delete pc;
        stop = true;
        pump.join();
    }
    nsAudio::clAudioEnvSoundPeers::set(nullptr);
    voSound2Quit();
    voSound2_3DQuit();
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
