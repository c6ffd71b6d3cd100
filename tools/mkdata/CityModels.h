// The four cities' area tables, area models, skylines and sky domes, built
// from the city layout every run: road, kerbs and pavements from the road's
// cross-sections, buildings on the layout's blocks. Used by mkdata and tests.
#pragma once

#include <string>

#include "mkdata/ModelContainer.h"

namespace nsMkdata {

// Area blocks per course 1..4, the finish block included: 24, 57, 24, 61.
int CityAreaBlockCount(int course);
// data/csv/map/area/map_<city>.csv (the attract file has the same content).
std::string CityAreaCsv(int course);
// The road, kerb and pavement model of race area `area`.
stModelDesc CityRoadModel(int course, int area);
// The buildings standing by race area `area`.
stModelDesc CityBuildingModel(int course, int area);
// The disc the city's roads lie in, in x and z, with the skyline on its rim.
struct stCityDisc {
    float cx = 0, cz = 0, radius = 0;
};
stCityDisc CityDisc(int course);
stModelDesc CitySkylineModel(int course);
stModelDesc CitySkyModel(int course);

}  // namespace nsMkdata
