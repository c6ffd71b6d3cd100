// roadprobe <city> <odo mm> [PX mm]: prints what the road frame and the area
// queries say at that place of a city course.
#include <cstdlib>
#include <iostream>

#include "roadprobe/RoadProbe.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: roadprobe <Chicago|London|SanFrancisco|NewYork|1..4> <odo mm> [PX mm]\n";
        return 2;
    }
    char* end = nullptr;
    float odo = std::strtof(argv[2], &end);
    if (!end || *end) {
        std::cerr << "roadprobe: bad odometer \"" << argv[2] << "\"\n";
        return 2;
    }
    float px = 0;
    if (argc == 4) {
        px = std::strtof(argv[3], &end);
        if (!end || *end) {
            std::cerr << "roadprobe: bad lateral offset \"" << argv[3] << "\"\n";
            return 2;
        }
    }
    return nsRoadProbe::Probe(argv[1], odo, px, std::cout) ? 0 : 1;
}
