// racerun [course] [--input auto|full|idle] [--pace] [--mt] [--debug] [--kmh N]
//         [--dump] [--speed-table FILE]
// --pace drives at the course's own speed table instead of a fixed cruise.
// --dump prints the race set-up before the race; --speed-table appends a
// speed table recorded from the player car's road frame to FILE.
// Runs a solo race headless and prints its state once per second.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "racerun/RaceRun.h"

int main(int argc, char** argv) {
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
        } else if (a == "--kmh" && i + 1 < argc) {
            o.targetKmh = static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--speed-table" && i + 1 < argc) {
            o.speedTable = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::printf(
                "usage: racerun [1..4|Chicago|London|SanFrancisco|NewYork] [--input auto|full|idle] [--pace] "
                "[--mt] "
                "[--debug] [--kmh N] [--dump] [--speed-table FILE]\n");
            return 0;
        } else if (int c = nsRaceRun::ParseCourse(a)) {
            o.course = c;
        } else {
            std::fprintf(stderr, "racerun: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    const nsRaceRun::stResult r = nsRaceRun::Run(o);
    std::fputs(r.trace.c_str(), stdout);
    if (!r.speedTableOk)
        std::fprintf(stderr, "racerun: cannot write the speed table %s\n", o.speedTable.c_str());
    return r.initOk && r.speedTableOk ? 0 : 1;
}
