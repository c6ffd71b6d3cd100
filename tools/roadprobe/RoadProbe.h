// The road probe: for a city and an odometer position, the road frame's world
// point, height, edges, heading, normal and curvature and every area query.
#pragma once

#include <ostream>
#include <string>

namespace nsRoadProbe {

// City by area name ("London") or course number 1..4. False with a message
// on `out` when the city is unknown.
bool Probe(const std::string& city, float odo, float px, std::ostream& out);

}  // namespace nsRoadProbe
