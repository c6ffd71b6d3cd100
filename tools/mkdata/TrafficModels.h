// The traffic cars and each city's traffic lines, laid from the traffic's
// wake table on the generated course line every run. Used by mkdata and tests.
#pragma once

#include <vector>

#include "mkdata/ModelContainer.h"

namespace nsMkdata {

// ot_l, ot_m1, ot_m2, ot_m3, ot_lm, ot_ll: saloon, hatch, van, taxi, bus and
// lorry in game units, with their head-light nodes.
stModelDesc TrafficCarModel(int kind);
// Groups "Line_A".."Line_F" of point nodes "a_1".. for course 1..4: line
// point c of a wake row (P, c) lies in an oncoming lane about 200 m ahead of
// course point P.
stModelDesc TrafficLineModel(int course);
// Whether the traffic's line choice at player point P can pick the line.
bool TrafficLineSelected(int course, int P, int line);
// The course points (fractional) the line points of one line stand at.
std::vector<float> TrafficLineCoursePoints(int course, int line);

}  // namespace nsMkdata
