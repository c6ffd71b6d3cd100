// A course of effects written into the working directory for a test: the
// effect list, one placement file and per effect its folder.
#pragma once

#include <string>
#include <vector>

#include "XclFixtures.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"

namespace nsTestXcl {

struct stPlace {
    int id;
    const char* name;
    int startType, startPoint, endType, endPoint;
    float x = 0, y = 0, z = 0;
    int rotate = 0;
};

inline void Put(const std::string& rel, const std::string& bytes) {
    std::string error;
    nsMkdata::WriteDataFile(".", rel, bytes, error);
}

inline std::string White4() {
    return nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 4, 4, 1, false,
                              [](int, int, int, int) { return nsMkdata::stRGBA{255, 255, 255, 255}; });
}

// An effect that plays until it is ended: a looping emitter.
inline stXclbDesc Lasting() {
    stXclbDesc d;
    stXclbEmitter e = Emitter(1.0f);
    e.loop = true;
    d.emitters.push_back(e);
    d.particles.push_back(Particle(0.5f));
    return d;
}

// Effects "loop" and "tex" (its list naming a.dds, then b.dds on its last line).
inline void WriteEffects() {
    Put("data/xcl/xcl_def.csv", "0,loop,loop\n1,tex,tex\n2,..,up\n");
    Put("data/xcl/loop/loop.xclb", WriteXclb(Lasting()));
    Put("data/xcl/loop/loop.csv", "a.dds\nend\n");
    Put("data/xcl/loop/a.dds", White4());
    Put("data/xcl/tex/tex.xclb", WriteXclb(Lasting()));
    Put("data/xcl/tex/tex.csv", "a.dds\nb.dds\n");
    Put("data/xcl/tex/a.dds", White4());
    Put("data/xcl/tex/b.dds", White4());
}

inline std::string PlacementCsv(const std::vector<stPlace>& rows) {
    std::string s;
    for (const stPlace& r : rows)
        s += std::to_string(r.id) + "," + r.name + "," + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
             std::to_string(r.z) + "," + std::to_string(r.rotate) + "," + std::to_string(r.startType) + "," +
             std::to_string(r.startPoint) + "," + std::to_string(r.endType) + "," + std::to_string(r.endPoint) +
             "\n";
    return s;
}

inline void WritePlacement(const char* file, const std::vector<stPlace>& rows) {
    Put(std::string("data/xcl/") + file, PlacementCsv(rows));
}

}  // namespace nsTestXcl
