// Writer of ground-collision files: triangles and wall lines sorted into a
// grid. Used by the city writers and, through the fixtures, by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/GroundColl.h"

namespace nsMkdata {

struct stGroundTri {
    stVector3 p[3];  // clockwise seen from above (+y), so the inside test passes
    uint32_t wallMask = 0;
    uint32_t attribute = 0;
};

struct stGroundWallLine {
    float x0, z0, x1, z1;
};

struct stGroundGrid {
    int32_t columns = 1, rows = 1;
    float cellWidth = 1, cellDepth = 1;
    float xOffset = 0, zOffset = 0;  // world x + xOffset = distance from the grid's low edge
};

// A plane record for a triangle, with its rectangle, edges and plane.
stGroundCollPlane MakeGroundPlane(const stGroundTri& t);

// The file: header, cell table with its terminating record, then each
// cell's triangles and walls. Each item is listed in every cell its
// rectangle overlaps.
std::string BuildGroundFile(const stGroundGrid& grid, const std::vector<stGroundTri>& tris,
                            const std::vector<stGroundWallLine>& walls);

// Test fixtures.
std::string GroundFixtureFlatGrid();   // 4 x 4 cells of 10, flat at y 0, two triangles a cell
std::string GroundFixtureBridge();     // one cell, decks at y 0 and y 10
std::string GroundFixtureVertical();   // a b = 0 triangle before a flat one
std::string GroundFixtureWallEdge();   // flat ground, a wall edge along x = 5
std::string GroundFixtureWallLines();  // flat ground, two wall lines crossing one cell
std::string GroundFixtureBit31();      // three bit-31 triangles, each in two cells
// Name and bytes of each damaged file that mapping must refuse.
std::vector<std::pair<std::string, std::string>> GroundFixtureDamaged();

}  // namespace nsMkdata

namespace nsMkdata {

// Swaps P1 and P2 when needed so that the grid's inside test passes the
// triangle's interior; the wall-edge mask follows its edges.
void OrientGroundTri(stGroundTri& t);

// Ground attributes of the cities: 0 road, 1 kerb, the pavement a code no
// effect reads, and on stretches of road San Francisco's fallen leaves and
// New York's snow, which the car effects read.
constexpr uint32_t kGroundPavement = 16, kGroundLeaves = 64, kGroundSnow = 2;
// The road's attribute at the engine's odometer reading odo (mm) of course 1..4.
uint32_t CityRoadCover(int course, float odo);

// The ground and drop-shadow files of a city, from its layout.
std::string CityGroundFile(int course);
std::string CityShadowFile(int course);

}  // namespace nsMkdata
