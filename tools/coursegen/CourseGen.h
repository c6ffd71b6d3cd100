// The course generator: builds the four city courses (centre-line samples and
// attribute tables) deterministically from a rounded street polygon per city
// and writes them as C++ tables that the race engine compiles in.
#pragma once

#include <string>
#include <vector>

namespace nsCourseGen {

struct stSample {
    double odo, z, x, latZ, latX, left, right, height, slope;
};
struct stBank {
    int section;
    double from, to, height;
    int kind;
};
struct stBound {
    double az, left, right;
    int value;  // surface kind, or the zebra's "none" flag
};
struct stZone {
    double from, to;
    int value;
};
struct stSpeed {
    double az, speed;
};
struct stSign {
    double from, to;
    int sign, state;
};
struct stOnComer {
    double az;
    int origin;
    double value;
};

// A corner of the centre line: AZ range and radius, all in millimetres.
struct stCorner {
    double from, to, radius;
};

// The lateral acceleration the speed tables allow in a corner (mm/s^2): about
// 1.2 g, well below what the player car's tyres hold at the tables' speeds
// (it runs a 500 m corner at 330 km/h, near 1.7 g, clear of the walls), so a
// driver at the table's pace keeps to the road.
constexpr double kLateralGrip = 12000;
// The speed tables' range (mm/s): no corner may need less than the floor.
constexpr double kSpeedFloor = 54444, kSpeedCap = 84444;

struct stCourse {
    std::string name;  // "Chicago", "London", "SanFrancisco", "NewYork"
    int id;
    double length;
    std::vector<stSample> samples;  // sections + 1
    std::vector<stBank> bankL, bankR;
    std::vector<stBound> surfaceL, surfaceR, zebraL, zebraR;
    std::vector<double> gap;
    std::vector<stZone> nonGuardL, nonGuardR, nonLaneChange, notice, watch;
    std::vector<stSpeed> speed;
    std::vector<double> laneAZ;
    std::vector<stSign> sign;
    std::vector<stOnComer> onComer;
    std::vector<stCorner> corners;  // not emitted: what the speed table is checked against
};

// The four cities in area-id order (Chicago, London, SanFrancisco, NewYork).
std::vector<stCourse> BuildAll();

// The C++ source of one area (ekArea_<name>.cpp); rows without their
// terminating row in the course, which the writer appends.
std::string EmitArea(const stCourse& c);

}  // namespace nsCourseGen
