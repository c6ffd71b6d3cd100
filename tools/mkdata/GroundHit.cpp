/*
 * Builds binary ground collision files: a header, a table of grid cells, and for each cell the
 * triangles and wall lines whose bounding boxes touch it. Callers collect triangles and walls,
 * BuildGroundFile turns each triangle into a plane record with MakeGroundPlane, sorts both kinds
 * into cells and lays out the bytes. One group of functions feeds it small hand-made scenes, and
 * damages one of them on purpose; the other feeds it road strips and block shadows from a city
 * layout. City triangles pass through OrientGroundTri first, since their winding depends on how
 * the road runs.
 */
#include "mkdata/GroundHit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

// Overwrites bytes that already exist; the string is not grown, so at + sizeof v must lie within
// it.
template <class T>
void Put(std::string& out, size_t at, const T& v) {
    std::memcpy(&out[at], &v, sizeof v);
}

// Cells [c0, c1] x [r0, r1] that the rectangle overlaps, clamped to the grid.
bool CellRange(const stGroundGrid& g, float minX, float minZ, float maxX, float maxZ, int& c0, int& c1,
               int& r0, int& r1) {
    c0 = static_cast<int>(std::floor((minX + g.xOffset) / g.cellWidth));
    // The floor matters below zero: a right edge at -3 with width 10 and no offset gives -1, where
    // a plain cast would give 0 and pull an outside shape into column 0. An edge exactly on a cell
    // border counts for the next cell too.
    c1 = static_cast<int>(std::floor((maxX + g.xOffset) / g.cellWidth));
    r0 = static_cast<int>(std::floor((minZ + g.zOffset) / g.cellDepth));
    r1 = static_cast<int>(std::floor((maxZ + g.zOffset) / g.cellDepth));
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, g.columns - 1);
    r1 = std::min(r1, g.rows - 1);
    // False means the rectangle misses the grid entirely, and the four outputs then hold no usable
    // range.
    return c0 <= c1 && r0 <= r1;
}

}  // namespace

// Works out what the file stores for one triangle: its box in x and z, its edges and its unit
// plane a*x + b*y + c*z + d = 0. Flipping the normal leaves the corner order alone;
// OrientGroundTri is what changes that.
stGroundCollPlane MakeGroundPlane(const stGroundTri& t) {
    stGroundCollPlane p = {};
    p.minX = std::min({t.p[0].x, t.p[1].x, t.p[2].x});
    p.maxX = std::max({t.p[0].x, t.p[1].x, t.p[2].x});
    p.minZ = std::min({t.p[0].z, t.p[1].z, t.p[2].z});
    p.maxZ = std::max({t.p[0].z, t.p[1].z, t.p[2].z});
    for (int j = 0; j < 3; ++j) {
        p.p[j] = t.p[j];
        // Edge j runs from corner j to the next, with edge 2 closing back to corner 0. The
        // wallMask bits use the same numbering.
        const stVector3& n = t.p[(j + 1) % 3];
        p.e[j] = {n.x - t.p[j].x, n.y - t.p[j].y, n.z - t.p[j].z};
    }
    // Normal pointing up for the winding the inside test expects.
    const stVector3 u = p.e[0];
    const stVector3 v = {t.p[2].x - t.p[0].x, t.p[2].y - t.p[0].y, t.p[2].z - t.p[0].z};
    float a = u.y * v.z - u.z * v.y, b = u.z * v.x - u.x * v.z, c = u.x * v.y - u.y * v.x;
    if (b < 0.0f) {
        a = -a;
        b = -b;
        c = -c;
    }
    const float len = std::sqrt(a * a + b * b + c * c);
    // A triangle without area has a zero normal; it stays zero here instead of being divided by
    // zero.
    if (len > 0.0f) {
        a /= len;
        b /= len;
        c /= len;
    }
    p.a = a;
    p.b = b;
    p.c = c;
    // Any corner would do, as all three lie on the plane. A level triangle at y = 10 has normal
    // (0, 1, 0) and gets d = -10.
    p.d = -(a * t.p[0].x + b * t.p[0].y + c * t.p[0].z);
    p.wallMask = t.wallMask;
    p.attribute = t.attribute;
    return p;
}

// Sorts first and writes second, because a cell's record needs the final place and length of its
// lists. Shapes are copied into every cell their box overlaps, and each list keeps the input
// order.
std::string BuildGroundFile(const stGroundGrid& g, const std::vector<stGroundTri>& tris,
                            const std::vector<stGroundWallLine>& walls) {
    const size_t n = static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows);
    std::vector<std::vector<stGroundCollPlane>> cellTris(n);
    std::vector<std::vector<stGroundCollWall>> cellWalls(n);
    int c0, c1, r0, r1;
    for (const stGroundTri& t : tris) {
        const stGroundCollPlane p = MakeGroundPlane(t);
        if (!CellRange(g, p.minX, p.minZ, p.maxX, p.maxZ, c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cellTris[static_cast<size_t>(r) * g.columns + c].push_back(p);
    }
    for (const stGroundWallLine& l : walls) {
        // The box is sorted for the cell search, while the two ends keep the order and so the
        // direction they were given in.
        stGroundCollWall w = {std::min(l.x0, l.x1),
                              std::min(l.z0, l.z1),
                              std::max(l.x0, l.x1),
                              std::max(l.z0, l.z1),
                              l.x0,
                              l.z0,
                              l.x1,
                              l.z1};
        if (!CellRange(g, w.minX, w.minZ, w.maxX, w.maxZ, c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cellWalls[static_cast<size_t>(r) * g.columns + c].push_back(w);
    }
    // One record more than there are cells: the last stays all zero and ends the table. A real
    // cell cannot look like it, since its first word is an offset past the table, even when its
    // list is empty.
    size_t at = sizeof(stGroundCollHeader) + (n + 1) * sizeof(stGroundColl);
    std::string out(at, '\0');
    stGroundCollHeader h = {};
    h.columns = g.columns;
    h.rows = g.rows;
    h.cellWidth = g.cellWidth;
    h.cellDepth = g.cellDepth;
    h.xOffset = g.xOffset;
    h.zOffset = g.zOffset;
    h.cellTable = sizeof(stGroundCollHeader);
    Put(out, 0, h);
    for (size_t i = 0; i < n; ++i) {
        stGroundColl cell = {};
        cell.planes = static_cast<uint32_t>(out.size());
        cell.planeCount = static_cast<int32_t>(cellTris[i].size());
        out.append(cellTris[i].size() * sizeof(stGroundCollPlane), '\0');
        // data() of an empty vector may be null, which memcpy does not accept even for zero bytes.
        if (!cellTris[i].empty())
            std::memcpy(&out[cell.planes], cellTris[i].data(),
                        cellTris[i].size() * sizeof(stGroundCollPlane));
        cell.walls = static_cast<uint32_t>(out.size());
        cell.wallCount = static_cast<int32_t>(cellWalls[i].size());
        out.append(cellWalls[i].size() * sizeof(stGroundCollWall), '\0');
        if (!cellWalls[i].empty())
            std::memcpy(&out[cell.walls], cellWalls[i].data(),
                        cellWalls[i].size() * sizeof(stGroundCollWall));
        // Addressed by index, not by a kept pointer, because the appends above may move the
        // string's storage.
        Put(out, sizeof(stGroundCollHeader) + i * sizeof(stGroundColl), cell);
    }
    return out;
}

namespace {

// Two triangles over the square [x0, x1] x [z0, z1] at height y, sharing the
// diagonal from (x0, z0) to (x1, z1).
void Square(std::vector<stGroundTri>& out, float x0, float z0, float x1, float z1, float y,
            uint32_t attr = 0) {
    // a is the half at the (x0, z1) corner, b the half at (x1, z0). Their attributes are attr and
    // attr + 1, so a hit tells which half was found.
    stGroundTri a, b;
    a.p[0] = {x0, y, z0};
    a.p[1] = {x0, y, z1};
    a.p[2] = {x1, y, z1};
    b.p[0] = {x0, y, z0};
    b.p[1] = {x1, y, z1};
    b.p[2] = {x1, y, z0};
    a.attribute = attr;
    b.attribute = attr + 1;
    out.push_back(a);
    out.push_back(b);
}

}  // namespace

// Squares fit the cells exactly, yet their high edges count for the next cell as well: the first
// square ends at x = -10, and (-10 + 20) / 10 = 1. Cell 0 therefore lists 2 triangles, an inner
// cell 8, and the file 98 in all. GroundFixtureDamaged relies on this 4 by 4 layout for its
// offsets.
std::string GroundFixtureFlatGrid() {
    stGroundGrid g;
    g.columns = g.rows = 4;
    g.cellWidth = g.cellDepth = 10;
    g.xOffset = 20;  // grid from x -20 to 20
    g.zOffset = 20;
    std::vector<stGroundTri> t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Square(t, -20.0f + c * 10, -20.0f + r * 10, -10.0f + c * 10, -10.0f + r * 10, 0.0f, 10);
    return BuildGroundFile(g, t, {});
}

// Both levels share a single cell and the same plan area, so only height separates them;
// attributes 1 and 2 mark the road, 5 and 6 the deck.
std::string GroundFixtureBridge() {
    stGroundGrid g;
    g.cellWidth = g.cellDepth = 100;
    std::vector<stGroundTri> t;
    Square(t, 0, 0, 100, 100, 0.0f, 1);   // road below
    Square(t, 0, 0, 100, 100, 10.0f, 5);  // the deck above
    return BuildGroundFile(g, t, {});
}

// The upright plane is listed ahead of a level floor at y = 3 with attributes 7 and 8. With b = 0
// it has no single height over a point, though its box and corners still cover part of the cell.
std::string GroundFixtureVertical() {
    stGroundGrid g;
    g.cellWidth = g.cellDepth = 100;
    std::vector<stGroundTri> t;
    stGroundTri v;  // covers the cell; its plane is replaced by x = 50 below
    v.p[0] = {0, 0, 0};
    v.p[1] = {0, 10, 100};
    v.p[2] = {100, 0, 100};
    t.push_back(v);
    Square(t, 0, 0, 100, 100, 3.0f, 7);
    std::string out = BuildGroundFile(g, t, {});
    // Overwrite the first triangle's plane with a vertical one: b = 0.
    const float plane[4] = {1.0f, 0.0f, 0.0f, -50.0f};
    // Skips the header, the one cell's record, the end record and 96 bytes of the first plane
    // record to reach a, b, c, d. A different grid size or record layout would need a new offset.
    std::memcpy(&out[sizeof(stGroundCollHeader) + 2 * sizeof(stGroundColl) + 96], plane, sizeof plane);
    return out;
}

// The wall here exists only as an edge bit; no wall lines are passed. a and b split the strip x
// 0..5 along its diagonal, and only b has a whole edge on x = 5. The floor goes on behind it with
// attributes 3 and 4.
std::string GroundFixtureWallEdge() {
    stGroundGrid g;
    g.cellWidth = g.cellDepth = 20;
    std::vector<stGroundTri> t;
    // Two triangles meeting along x = 5 from z 0 to z 20; edge 2 of the first
    // runs from (5, 0, 20)... the wall edge of the left one lies on x = 5.
    stGroundTri a;
    a.p[0] = {0, 0, 0};
    a.p[1] = {0, 0, 20};
    a.p[2] = {5, 0, 20};
    stGroundTri b;
    b.p[0] = {0, 0, 0};
    b.p[1] = {5, 0, 20};
    b.p[2] = {5, 0, 0};
    b.wallMask = 1u << 1;  // edge 1: from (5, 20) to (5, 0)
    t.push_back(a);
    t.push_back(b);
    Square(t, 5, 0, 20, 20, 0.0f, 3);
    return BuildGroundFile(g, t, {});
}

// Both walls fall in column 0, where BuildGroundFile keeps them as listed: a step from x = 5 to 15
// crosses x = 8 first, but x = 12 comes first in the file.
std::string GroundFixtureWallLines() {
    stGroundGrid g;
    g.columns = 2;
    g.cellWidth = g.cellDepth = 20;
    std::vector<stGroundTri> t;
    Square(t, 0, 0, 40, 20, 0.0f);
    // Listed first, met further along a step in +x: examination order wins.
    return BuildGroundFile(g, t, {{12, 0, 12, 20}, {8, 0, 8, 20}});
}

std::string GroundFixtureBit31() {
    stGroundGrid g;
    g.columns = 2;
    g.cellWidth = g.cellDepth = 10;
    std::vector<stGroundTri> t;
    // Each triangle spans x 5..15: listed in both cells.
    for (int i = 0; i < 3; ++i) {
        // The three lie apart in z (1..2, 4..5, 7..8) and carry their number in the low bits, so
        // each can be told from the others. They come before the floor in both cells' lists.
        stGroundTri w;
        const float z = 1.0f + 3.0f * i;
        w.p[0] = {5, 0, z};
        w.p[1] = {5, 5, z + 1};
        w.p[2] = {15, 0, z + 1};
        w.attribute = 0x80000000u | static_cast<uint32_t>(i);
        t.push_back(w);
    }
    Square(t, 0, 0, 20, 10, 0.0f);
    return BuildGroundFile(g, t, {});
}

std::vector<std::pair<std::string, std::string>> GroundFixtureDamaged() {
    const std::string good = GroundFixtureFlatGrid();
    std::vector<std::pair<std::string, std::string>> out;
    // Each case starts from a fresh copy of the good file and changes one value. The argument's
    // type sets how many bytes are replaced, hence the explicit int32_t and uint32_t.
    auto with = [&](const char* name, size_t at, auto value) {
        std::string f = good;
        std::memcpy(&f[at], &value, sizeof value);
        out.emplace_back(name, f);
    };
    const size_t cellAt = sizeof(stGroundCollHeader);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    out.emplace_back("empty", std::string());
    // The cell table offset fills bytes 40 to 43, so 43 bytes cut off its last one.
    out.emplace_back("short header", good.substr(0, 43));
    with("zero columns", 0, int32_t{0});
    with("negative rows", 4, int32_t{-1});
    with("zero cell width", 8, 0.0f);
    with("negative cell depth", 12, -1.0f);
    with("infinite cell width", 8, inf);
    with("nan x offset", 32, nan);
    with("infinite z offset", 36, -inf);
    // 0x7FFFFFFF columns by 4 rows do not fit in a 32-bit product.
    with("huge grid", 0, int32_t{0x7FFFFFFF});
    with("cell table beyond end", 40, static_cast<uint32_t>(good.size()));
    with("cell table unaligned", 40, uint32_t{46});
    // Makes cell 5 look like the end record in the middle of the table; the next case fills in the
    // real end record, number 16.
    with("zero first word", cellAt + 5 * sizeof(stGroundColl), uint32_t{0});
    with("no terminating record", cellAt + 16 * sizeof(stGroundColl), uint32_t{44});
    with("negative triangle count", cellAt + 4, int32_t{-1});
    with("triangles beyond end", cellAt + 4, int32_t{1000});
    with("triangles unaligned", cellAt, static_cast<uint32_t>(cellAt + 17 * sizeof(stGroundColl) + 2));
    // So near the top of the 32-bit range that adding the length of the list wraps round to a
    // small number.
    with("triangle offset beyond end", cellAt, uint32_t{0xFFFFFFF0u});
    with("negative wall count", cellAt + 12, int32_t{-5});
    with("walls beyond end", cellAt + 12, int32_t{0x7FFFFFFF});
    with("walls unaligned", cellAt + 8, uint32_t{47});
    // Without walls the file ends in the last cell's triangles, so this cuts the final record
    // short.
    out.emplace_back("cut triangles", good.substr(0, good.size() - 4));
    return out;
}

}  // namespace nsMkdata

#include <algorithm>

#include "mkdata/CityLayout.h"

namespace nsMkdata {

// Gives a triangle the corner order insidePlane accepts. The centroid lies within any triangle
// that has area, so a failed test there is taken as reversed winding. Set wallMask before calling,
// so that the bits move with their edges.
void OrientGroundTri(stGroundTri& t) {
    const float cx = (t.p[0].x + t.p[1].x + t.p[2].x) / 3.0f, cz = (t.p[0].z + t.p[1].z + t.p[2].z) / 3.0f;
    const stGroundCollPlane p = MakeGroundPlane(t);
    if (clGroundColl::insidePlane(p, cx, cz)) return;
    std::swap(t.p[1], t.p[2]);
    const uint32_t m = t.wallMask;
    // Swapping corners 1 and 2 trades edges 0 and 2 and only reverses edge 1, so bits 0 and 2
    // change places: a mask of 4 becomes 1, and 2 stays 2. Higher bits are kept.
    t.wallMask = (m & ~7u) | ((m >> 2) & 1u) | (m & 2u) | ((m & 1u) << 2);
}

namespace {

constexpr float kCityCell = 500.0f;  // 50 m

// Needs at least one triangle, or the start values below would remain as the extent.
stGroundGrid GridAround(const std::vector<stGroundTri>& tris) {
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    for (const stGroundTri& t : tris)
        for (const stVector3& v : t.p) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minZ = std::min(minZ, v.z);
            maxZ = std::max(maxZ, v.z);
        }
    stGroundGrid g;
    g.cellWidth = g.cellDepth = kCityCell;
    g.xOffset = kCityCell - minX;  // one empty cell before the low edges
    g.zOffset = kCityCell - minZ;
    // Leaves an empty cell past the high edges too: an extent of 1200 gives 2 + 3 = 5 columns, the
    // far edge falls in column 3 and column 4 stays empty.
    g.columns = static_cast<int32_t>((maxX - minX) / kCityCell) + 3;
    g.rows = static_cast<int32_t>((maxZ - minZ) / kCityCell) + 3;
    return g;
}

// Attributes of the strips, left to right: pavement, kerb, road, kerb,
// pavement. The road strip may carry its stretch's cover instead.
const uint32_t kStripAttr[5] = {kGroundPavement, 1, 0, 1, kGroundPavement};

// Joins each station's six points to the next station's, giving five strips of two triangles. The
// road strip takes its cover from the odo of the station it starts at.
std::vector<stGroundTri> CityTris(const stCityLayout& L, int course) {
    std::vector<stGroundTri> tris;
    const size_t n = L.stations.size();
    for (size_t i = 0; i < n; ++i) {
        const stCityStation& s = L.stations[i];
        const stCityStation& u = L.stations[(i + 1) % n];  // the road is closed
        for (int k = 0; k < 5; ++k) {
            stGroundTri a, b;
            a.p[0] = s.pt[k];
            a.p[1] = s.pt[k + 1];
            a.p[2] = u.pt[k + 1];
            b.p[0] = s.pt[k];
            b.p[1] = u.pt[k + 1];
            b.p[2] = u.pt[k];
            a.attribute = b.attribute = k == 2 ? CityRoadCover(course, s.odo) : kStripAttr[k];
            if (k == 4) a.wallMask = 1u << 1;  // s.pt[5] -> u.pt[5]: the right guard rail
            if (k == 0) b.wallMask = 1u << 2;  // u.pt[0] -> s.pt[0]: the left guard rail
            OrientGroundTri(a);
            OrientGroundTri(b);
            tris.push_back(a);
            tris.push_back(b);
        }
    }
    return tris;
}

// Follows the same outer edges that CityTris marks in wallMask, as lines in x and z without
// height.
std::vector<stGroundWallLine> CityWalls(const stCityLayout& L) {
    std::vector<stGroundWallLine> walls;
    const size_t n = L.stations.size();
    for (size_t i = 0; i < n; ++i) {
        const stCityStation& s = L.stations[i];
        const stCityStation& u = L.stations[(i + 1) % n];
        for (int k : {0, 5}) walls.push_back({s.pt[k].x, s.pt[k].z, u.pt[k].x, u.pt[k].z});
    }
    return walls;
}

// Positive when o, a, b turn counter-clockwise, zero when they are in line. The y of these points
// holds the world z.
float Cross(const stVector2& o, const stVector2& a, const stVector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of the points (x, z), counter-clockwise.
std::vector<stVector2> Hull(std::vector<stVector2> p) {
    std::sort(p.begin(), p.end(),
              [](const stVector2& a, const stVector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The lower and upper chains together never need more than twice the number of points.
    std::vector<stVector2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Builds the upper chain backwards; t keeps the finished lower chain from being popped.
    // Testing <= 0 in both loops also drops repeated points and points along an edge.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry goes: a square yields 5
    // entries and keeps 4.
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// The shade a block casts on the ground at its foot: the hull of its
// footprint and its roof projected away from the sun.
std::vector<stGroundTri> CityShade(const stCityLayout& L) {
    std::vector<stGroundTri> tris;
    // Shadow length per unit of height, held to 20 for a very low sun. With the sun at (0.6, 0.8,
    // 0), k is 1.25 and a block 40 high shifts its roof by -30 in x.
    const float k = 1.0f / std::max(L.sun.y, 0.05f);
    for (const stCityBlock& b : L.blocks) {
        std::vector<stVector2> pts;
        for (const stVector2& c : b.corner) {
            pts.push_back(c);
            pts.push_back({c.x - L.sun.x * k * b.height, c.y - L.sun.z * k * b.height});
        }
        const std::vector<stVector2> h = Hull(pts);
        // A fan from the first point fills the hull because it is convex; m points give m - 2
        // triangles, and fewer than three give none.
        for (size_t i = 1; i + 1 < h.size(); ++i) {
            stGroundTri t;
            t.p[0] = {h[0].x, b.ground, h[0].y};
            t.p[1] = {h[i].x, b.ground, h[i].y};
            t.p[2] = {h[i + 1].x, b.ground, h[i + 1].y};
            t.attribute = 1;
            OrientGroundTri(t);
            tris.push_back(t);
        }
    }
    return tris;
}

}  // namespace

uint32_t CityRoadCover(int course, float odo) {
    // Truncates to whole stretches of 80000: an odo of 100000 is stretch 1, which has leaves on
    // course 3. Snow lies on stretches 2, 5, 8 and so on of course 4.
    const int stretch = static_cast<int>(odo / 80000.0f);
    if (course == 3 && stretch % 3 == 1) return kGroundLeaves;
    if (course == 4 && stretch % 3 == 2) return kGroundSnow;
    return 0;
}

std::string CityGroundFile(int course) {
    const stCityLayout& L = CityLayout(course);
    const std::vector<stGroundTri> tris = CityTris(L, course);
    return BuildGroundFile(GridAround(tris), tris, CityWalls(L));
}

std::string CityShadowFile(int course) {
    const stCityLayout& L = CityLayout(course);
    // The same grid as the ground, so both layers cover the same area.
    const stGroundGrid g = GridAround(CityTris(L, course));
    // Shade reaching past the grid is listed only in the cells that exist, and shade wholly
    // outside is dropped by CellRange.
    return BuildGroundFile(g, CityShade(L), {});
}

namespace {

bool WriteGroundFiles(const std::string& root, std::string& error) {
    static const char* const kGround[5] = {nullptr, "grd_chi_HIT.bin", "grd_lon_HIT.bin", "grd_san_HIT.bin",
                                           "grd_ny_HIT.bin"};
    // Indexed by course like kGround, but it ends at course 3, so the shadow loop below must stop
    // there.
    static const char* const kShadow[4] = {nullptr, "grd_chi_drop_shadow.bin", "grd_lon_drop_shadow.bin",
                                           "grd_san_drop_shadow.bin"};
    for (int c = 1; c <= 4; ++c)
        if (!WriteDataFile(root, std::string("data/hit/") + kGround[c], CityGroundFile(c), error))
            return false;
    for (int c = 1; c <= 3; ++c)
        if (!WriteDataFile(root, std::string("data/hit/") + kShadow[c], CityShadowFile(c), error))
            return false;
    // The attract demo runs London under the same sun.
    return WriteDataFile(root, "data/hit/grd_lon_dropshadow_at.bin", CityShadowFile(2), error);
}

MKDATA_WRITER("hit/ground", WriteGroundFiles);

}  // namespace

}  // namespace nsMkdata
