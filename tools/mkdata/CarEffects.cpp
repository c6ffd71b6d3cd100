#include "mkdata/CarEffects.h"

#include <sstream>

#include "mkdata/Mkdata.h"

namespace nsMkdata {

const char* const kCarEffectCodes[8] = {"grb", "fc3s", "se3p", "ncec", "z34", "bnr34", "fd3s", "cz4a"};

namespace {

// The car models' widths (their tail-lamp nodes stand 0.7 apart from the flank inwards).
const float kCarWidth[8] = {17.6f, 16.9f, 17.6f, 17.2f, 18.4f, 17.9f, 17.6f, 18.1f};

std::string Num(float v) {
    if (v == 0) return "0";
    std::ostringstream o;
    o << v;
    return o.str();
}

void TailSection(std::ostringstream& o, const char* variant, int car, bool aero) {
    o << "<<tail-light-" << variant << ">>\n";
    o << "Name,RotX,RotY,ScaleX,ScaleY,TransX,TransY,TransZ\n";
    const float width = kCarWidth[car - 1];
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 4; ++i) {
            // The outer lamps glow widest; the aero body's lamps sit further back.
            const float scale = i == 1 ? 1.6f : i == 4 ? 0.9f : 1.2f;
            const float tilt = side == 0 ? 6.0f : -6.0f;
            o << "TR_" << (side == 0 ? "L" : "R") << i << ",0," << Num(tilt) << "," << Num(scale) << ",1,0,0.2,"
              << (aero ? "-0.6" : "-0.2") << "\n";
        }
    // A corrected line for the innermost right lamp: the last line wins.
    o << "; inner right lamp nearer the number plate\n";
    o << "TR_R4,0,-6,0.9,1," << Num(width > 18.0f ? 0.3f : 0.2f) << ",0.2," << (aero ? "-0.6" : "-0.2") << "\n";
    o << "<<end-tail-light-" << variant << ">>\n";
}

void Group(std::ostringstream& o, float base, float count, float offset, float step) {
    o << "," << Num(base) << "," << Num(count) << "," << Num(offset) << "," << Num(step);
}

// One line of the table: component `c` (0..3 = x, y, z, w) of the three phases.
void SmokeLine(std::ostringstream& o, const char* name, const char* label, int c, const stStartSmokePhase phases[3]) {
    o << name << "," << label;
    for (int p = 0; p < 3; ++p) {
        const stStartSmokePhase& f = phases[p];
        const float n = f.spread;
        // 0-3 position offset around the wheel, up off the road.
        const float posBase[4] = {0, 1.5f, 0, 0};
        Group(o, posBase[c], c == 1 ? 1 : n, c == 1 ? 0 : -(n - 1) / 2, c == 1 ? 0 : 0.6f);
        // 4-7 velocity in the car's axes: up and backwards.
        const float velBase[4] = {0, f.lift, f.back, 0};
        Group(o, velBase[c], n, -(n - 1) / 2, c == 1 ? 0.01f : 0.03f);
        // 8-11 scale, 12-15 growth.
        Group(o, c == 3 ? 0 : f.scale, n, 0, c == 3 ? 0 : 0.25f);
        Group(o, c == 3 ? 0 : f.grow, n, 0, c == 3 ? 0 : 0.01f);
        // 16-19 colour, 20-23 colour change (only alpha changes).
        Group(o, c == 3 ? f.alpha : f.grey, 1, 0, 0);
        Group(o, c == 3 ? f.fade : 0, 1, 0, 0);
        // 24 hold end, 25 unused, 26 frames, 27 interval, 28 count.
        o << "," << Num(c == 0 ? f.hold : 0) << ",0," << Num(c == 0 ? f.frames : 0) << ","
          << Num(c == 0 ? f.interval : 1) << "," << Num(c == 0 ? f.count : 1);
    }
    o << "\n";
}

bool WriteCarEffects(const std::string& root, std::string& error) {
    for (int car = 1; car <= 8; ++car)
        if (!WriteDataFile(root, std::string("data/csv/effect/car/car_effect_") + kCarEffectCodes[car - 1] + ".csv",
                           CarEffectCsv(car), error))
            return false;
    return WriteDataFile(root, "data/csv/effect/car_effect_bunrout.csv", StartSmokeSampleCsv(), error);
}

}  // namespace

std::string CarEffectCsv(int car) {
    if (car < 1 || car > 8) car = 1;
    const std::string code = kCarEffectCodes[car - 1];
    std::ostringstream o;
    o << "; " << code << ": lamp models and tail-light glows\n";
    o << "<<light>>\n,Path\n";
    o << "Normal,data/model/effect/ef_" << code << "/ef_" << code << "_lamp.bin\n";
    o << "Aero,data/model/effect/ef_" << code << "/ef_" << code << "_a01_lamp.bin\n";
    o << "<<end-light>>\n";
    TailSection(o, "Normal", car, false);
    TailSection(o, "Aero", car, true);
    return o.str();
}

std::string StartSmokeCsv(const stStartSmokePhase phases[3]) {
    static const char* const kCourse[4] = {"CHICAGO", "LONDON", "SANFRANCISCO", "NEWYORK"};
    static const char* const kLabel[8] = {"RL_X", "RL_Y", "RL_Z", "RL_W", "RR_X", "RR_Y", "RR_Z", "RR_W"};
    std::ostringstream o;
    o << "; start smoke: 29 values a phase, phases 0 and 1 for every car, 2 the own car's burn-out\n";
    o << "<<bunrout_data>>\n";
    o << "course,wheel,POS_BASE\n";
    for (int c = 0; c < 4; ++c)
        for (int l = 0; l < 8; ++l) SmokeLine(o, l == 0 ? kCourse[c] : "", kLabel[l], l % 4, phases);
    o << "<<end_bunrout_data>>\n";
    return o.str();
}

std::string StartSmokeSampleCsv() {
    stStartSmokePhase p[3];
    // Thick grey smoke for about 2 s.
    p[0].frames = 120;
    p[0].interval = 2;
    p[0].count = 3;
    p[0].grey = 0.62f;
    p[0].alpha = 0.85f;
    p[0].scale = 2.6f;
    // A lighter trail after it.
    p[1].frames = 240;
    p[1].interval = 4;
    p[1].count = 1;
    p[1].grey = 0.75f;
    p[1].alpha = 0.45f;
    p[1].fade = 0.02f;
    // The own car's burn-out, 3 s, fading.
    p[2].frames = 180;
    p[2].interval = 2;
    p[2].count = 3;
    p[2].grey = 0.68f;
    p[2].alpha = 0.9f;
    p[2].scale = 2.8f;
    p[2].back = -0.5f;
    return StartSmokeCsv(p);
}

std::string StartSmokeFixture() {
    stStartSmokePhase p[3];
    for (stStartSmokePhase& f : p) {
        f.frames = 60;
        f.interval = 2;
        f.count = 3;
        f.spread = 1;
    }
    return StartSmokeCsv(p);
}

std::string StartSmokeFixtureTruncated() {
    const std::string full = StartSmokeFixture();
    const size_t sf = full.find("\nSANFRANCISCO");
    return full.substr(0, sf + 1);
}

std::string StartSmokeFixtureHugeCount() {
    stStartSmokePhase p[3];
    for (stStartSmokePhase& f : p) {
        f.frames = 60;
        f.interval = 2;
        f.count = 3;
        f.spread = 1;
    }
    p[0].count = 2147483647.0f;
    std::string s = StartSmokeCsv(p);
    // The cell as written, not as the float prints it.
    const std::string printed = Num(2147483647.0f);
    for (size_t at = s.find("," + printed + ","); at != std::string::npos; at = s.find("," + printed + ",", at + 1))
        s.replace(at + 1, printed.size(), "2147483647");
    return s;
}

MKDATA_WRITER("csv/effect/car", WriteCarEffects);

}  // namespace nsMkdata
