// The road probe: for a city and an odometer position, the road frame's world
// point, height, edges, heading, normal and curvature and every area query.
#pragma once

#include <ostream>
#include <string>

namespace nsRoadProbe {

// City by area name ("London") or course number 1..4. False with a message
// on `out` when the city is unknown.
bool Probe(const std::string& city, float odo, float px, std::ostream& out);

// What the city's ground-collision file (data/hit/ below the working
// directory) gives under an engine-millimetre point: height in game units,
// normal and attribute. False when the file is missing or refused.
struct stGroundProbe {
    bool found = false;
    bool nearest = false;
    float height = 0;
    float nx = 0, ny = 0, nz = 0;
    unsigned long attribute = 0;
};
bool GroundUnder(int course, float x, float y, float z, stGroundProbe& out);

}  // namespace nsRoadProbe

namespace nsRoadProbe {

// One place of a course's road frame, in engine millimetres on the engine's
// axes (y up).
struct stRoadSample {
    float x, y, z;          // world point of the frame at (odo, PX)
    float leftPX, rightPX;  // road edges
    float height;           // the frame's own height
};

// Walks one city's road frame forward; each step may move a few sections.
class clRoadWalker {
public:
    explicit clRoadWalker(int course);  // 1..4
    ~clRoadWalker();
    float length() const;  // mm
    stRoadSample at(float odo, float px);

private:
    struct stPimpl;
    stPimpl* m_pimpl;
};

}  // namespace nsRoadProbe
