// racerun [course] [--input auto|full|idle] [--pace] [--mt] [--debug] [--kmh N]
//         [--mode single|timeattack] [--record FILE] [--target FILE]... [--band-off]
//         [--dump] [--speed-table FILE]
//         [--rivals N|N0,N1,...] [--link HOST:PORT --pcb P --cabinets MASK [--lag N]] [--frames N]
// --link races a battle through tools/racehub; MASK has a bit per cabinet taking part.
// --rivals N0,N1,... gives a battle's cabinets 0, 1, ... that many CPU rivals each,
// in one target list that every cabinet is given alike.
// --sound DIR [--seconds N] runs in the data tree DIR with sound, in real time.
// --pace drives at the course's own speed table instead of a fixed cruise.
// --dump prints the race set-up before the race; --speed-table appends a
// speed table recorded from the player car's road frame to FILE.
// Runs a solo race headless and prints its state once per second.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "audio/clAudioManage.h"
#include "common/CSVObjectManager.h"
#include "racerun/RaceRun.h"

int main(int argc, char** argv) {
    std::string soundDir;
    int seconds = 0;
    nsRaceRun::stOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--input" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v == "auto")
                o.input = nsRaceRun::enInput::Auto;
            else if (v == "full")
                o.input = nsRaceRun::enInput::Full;
            else if (v == "idle")
                o.input = nsRaceRun::enInput::Idle;
            else {
                std::fprintf(stderr, "racerun: unknown input %s\n", v.c_str());
                return 2;
            }
        } else if (a == "--pace") {
            o.input = nsRaceRun::enInput::Pace;
        } else if (a == "--mt") {
            o.transmission = 2;
        } else if (a == "--debug") {
            o.mode = 4;
            o.maxFrames = 600;
        } else if (a == "--mode" && i + 1 < argc) {
            const int m = nsRaceRun::ParseMode(argv[++i]);
            if (!m) {
                std::fprintf(stderr, "racerun: unknown mode %s\n", argv[i]);
                return 2;
            }
            o.mode = m;
        } else if (a == "--record" && i + 1 < argc) {
            o.record = argv[++i];
        } else if (a == "--target" && i + 1 < argc) {
            if (o.targets.size() >= 7) {
                std::fprintf(stderr, "racerun: at most seven targets\n");
                return 2;
            }
            o.targets.push_back(argv[++i]);
        } else if (a == "--rivals" && i + 1 < argc) {
            const std::string v = argv[++i];
            int sum = 0;
            bool ok = true;
            if (v.find(',') == std::string::npos) {
                o.rivals = sum = std::atoi(v.c_str());
            } else {
                // Per cabinet id, for a battle: every cabinet is given the same list.
                for (size_t at = 0; at <= v.size() && ok;) {
                    const size_t end = std::min(v.find(',', at), v.size());
                    const int n = std::atoi(v.substr(at, end - at).c_str());
                    ok = n >= 0 && o.cabinetRivals.size() < 4;
                    o.cabinetRivals.push_back(n);
                    sum += n;
                    at = end + 1;
                }
            }
            if (!ok || sum < 0 || sum > 7) {
                std::fprintf(stderr, "racerun: --rivals takes 0..7, or a count per cabinet (0..7 in all)\n");
                return 2;
            }
        } else if (a == "--link" && i + 1 < argc) {
            o.link = argv[++i];
        } else if (a == "--pcb" && i + 1 < argc) {
            o.pcb = std::atoi(argv[++i]);
        } else if (a == "--cabinets" && i + 1 < argc) {
            o.cabinets = static_cast<int>(std::strtol(argv[++i], nullptr, 0));
        } else if (a == "--lag" && i + 1 < argc) {
            o.lag = std::atoi(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            o.maxFrames = std::atoi(argv[++i]);
        } else if (a == "--band-off") {
            o.bandOff = true;
        } else if (a == "--kmh" && i + 1 < argc) {
            o.targetKmh = static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--speed-table" && i + 1 < argc) {
            o.speedTable = argv[++i];
        } else if (a == "--sound" && i + 1 < argc) {
            soundDir = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            std::printf(
                "usage: racerun [1..4|Chicago|London|SanFrancisco|NewYork] [--input auto|full|idle] [--pace] "
                "[--mt] [--debug] [--kmh N] [--mode single|timeattack] [--record FILE] [--target FILE]... "
                "[--band-off] [--dump] [--speed-table FILE] [--rivals N|N0,N1,...] "
                "[--link HOST:PORT --pcb P --cabinets MASK [--lag N]] [--frames N] [--sound DIR [--seconds "
                "N]]\n");
            return 0;
        } else if (int c = nsRaceRun::ParseCourse(a)) {
            o.course = c;
        } else {
            std::fprintf(stderr, "racerun: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // Time Attack allows 999 s; the recorder keeps 270 s.
    if (o.mode == 3) o.maxFrames = 60 * 280;
    if (!o.link.empty() &&
        (o.pcb < 0 || o.pcb > 3 || !(o.cabinets >> o.pcb & 1) || o.cabinets <= 0 || o.cabinets > 15)) {
        std::fprintf(stderr, "racerun: --pcb must be one of the --cabinets\n");
        return 2;
    }
    int cabinetRivals = 0;
    for (int n : o.cabinetRivals) cabinetRivals += n;
    if (o.targets.size() + o.rivals + cabinetRivals > 7) {
        std::fprintf(stderr, "racerun: at most seven targets and rivals together\n");
        return 2;
    }
    // With sound: the race runs in a generated data tree (with pcmdrv.dll), in
    // real time, and the engine's own calls drive the sound layer.
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<nsAudio::clAudio> audio;
    auto next = std::chrono::steady_clock::now();
    int soundFrame = 0;
    if (!soundDir.empty()) {
        if (chdir(soundDir.c_str()) != 0) {
            std::fprintf(stderr, "racerun: cannot enter %s\n", soundDir.c_str());
            return 2;
        }
        if (seconds > 0) o.maxFrames = 60 * seconds;
        csv.reset(new clCSVObjectManager(64));
        audio.reset(new nsAudio::clAudio());
        audio->loadVolumeCSVData();
        nsAudio::SNDSetAttractVolume(15, true);
        // One step before the race: the library's listener takes the game's.
        audio->update();
        o.afterExec = [&] {
            audio->update();
            // What the engine asked of the sound layer, twice a second, so a
            // listener can compare it with what sounds.
            if (++soundFrame % 30 == 0)
                std::printf("sound frame=%d rpm=%d air=%.3f turbin=%.3f\n", soundFrame,
                            nsAudio::clAudioManage::getEngineRpm(0),
                            nsAudio::clAudioManage::getLoopVolPer(nsAudio::CAR_SOUND_AIR),
                            nsAudio::clAudioManage::getLoopVolPer(nsAudio::CAR_SOUND_TURBIN));
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        };
    }
    const nsRaceRun::stResult r = nsRaceRun::Run(o);
    if (audio) {
        // The race's end released the engine and the loops: half a second
        // more of frames lets the releases play out before the device closes.
        for (int i = 0; i < 30; ++i) {
            audio->update();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        std::fflush(stdout);
    }
    audio.reset();
    std::fputs(r.trace.c_str(), stdout);
    if (!r.speedTableOk)
        std::fprintf(stderr, "racerun: cannot write the speed table %s\n", o.speedTable.c_str());
    return r.initOk && r.speedTableOk ? 0 : 1;
}
