/*
 * Turns one table of box sizes into the files for the breakable street objects: a CSV of physical
 * parameters and, for each of four cities, a normal and an attract placement. The size table feeds
 * both sides, so the collision box in the CSV and the distance from the kerb change together.
 * Placement walks the city layout's cross-sections, picks a type, a side and a yaw for each, and
 * hands plain records to the serialiser. The serialiser appends raw bytes in a fixed order, so the
 * order of its calls is the file format.
 */
#include "mkdata/BreakObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/BreakObjectNames.h"
#include "mkdata/CityLayout.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {


// Half width, half depth, half height (decimetres).
const float kSize[43][3] = {
    {6, 1, 8},   {8, 3, 4},   {8, 3, 4},   {2, 8, 5},   {3, 3, 8},   {3, 3, 8},   {15, 6, 13}, {2, 2, 12},
    {5, 4, 3},   {2, 2, 4},   {4, 4, 6},   {4, 4, 7},   {4, 4, 7},   {10, 1, 5},  {4, 1, 4},   {1, 1, 5},
    {4, 4, 9},   {4, 4, 9},   {4, 4, 9},   {10, 1, 4},  {3, 1, 12},  {3, 1, 12},  {3, 1, 12},  {8, 3, 4},
    {4, 1, 4},   {10, 1, 4},  {1, 1, 12},  {10, 6, 12}, {5, 5, 5},   {2, 2, 4},   {5, 5, 12}, {8, 2, 8},
    {8, 2, 8},   {8, 2, 8},   {8, 2, 8},   {8, 2, 8},   {8, 2, 8},   {8, 2, 8},   {8, 2, 8},  {8, 2, 8},
    {8, 2, 8},   {8, 2, 8},   {8, 2, 8}};

// Light objects fly along with the car for a few frames.
bool Carried(int type) { return type == 8 || type == 9 || type == 10 || type == 11; }

// Appends the value's bytes as they lie in memory, so the files take the byte order of the machine
// that runs the tool.
void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutF(std::string& s, float v) { s.append(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

// The table holds width, depth, height while the vector is x, y, z, so the last two swap: type 3
// is {2, 8, 5} and comes back as (2, 5, 8). An unknown type gets a zero box.
stVector3 BreakObjectHalfSize(int type) {
    if (type < 0 || type > 42) return stVector3{0, 0, 0};
    return stVector3{kSize[type][0], kSize[type][2], kSize[type][1]};
}

// Each record is 160 bytes: type 4, position 12, scale 12, identity matrix 64, world matrix 64 and
// a closing zero 4. The count is not checked against the records.
std::string BreakObjectPlacementFile(const std::vector<stBOPlacement>& objects, int32_t count) {
    std::string s;
    Put32(s, static_cast<uint32_t>(count));
    Put32(s, 0);
    Put32(s, 0);
    for (const stBOPlacement& o : objects) {
        Put32(s, static_cast<uint32_t>(o.type));
        PutF(s, o.pos.x), PutF(s, o.pos.y), PutF(s, o.pos.z);
        for (int i = 0; i < 3; ++i) PutF(s, 1.0f);
        // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix.
        for (int i = 0; i < 16; ++i) PutF(s, i % 5 == 0 ? 1.0f : 0.0f);
        const float c = std::cos(o.yaw), sn = std::sin(o.yaw);
        // Row-major with the translation in the last row. The third row (sn, 0, c) is where the
        // model's z axis points, which agrees with a yaw taken as atan2(dx, dz). The height is
        // added here, while the position written earlier stays on the ground.
        const float w[16] = {c, 0, -sn, 0, 0, 1, 0, 0, sn, 0, c, 0, o.pos.x, o.pos.y + o.height, o.pos.z, 1};
        for (float f : w) PutF(s, f);
        Put32(s, 0);
    }
    return s;
}

std::string BreakObjectPlacementFile(const std::vector<stBOPlacement>& objects) {
    return BreakObjectPlacementFile(objects, static_cast<int32_t>(objects.size()));
}

// Every row must supply its values in the header's order: 18 named columns, 24 corner coordinates,
// then 18 normal components.
std::string BreakObjectCsv() {
    static const char* const kCorner[8] = {"BR_D", "BL_D", "FL_D", "FR_D", "BR_U", "BL_U", "FL_U", "FR_U"};
    std::string s = "<<model_data>>\nname,weight,height,hit_correct,roll_max,roll_min,blow_y_max,speed_reduce,"
                    "slope_blow_y,vec_reduce,move_count,rand_ofs_person,sub_slope_blow_y,slope_max_y,reduce_rot,"
                    "rot_rand,alpha_reduce_dist,alpha_reduce";
    for (const char* c : kCorner) s += std::string(",vtx_") + c + "_x,vtx_" + c + "_y,vtx_" + c + "_z";
    for (int n = 1; n <= 6; ++n) {
        char b[64];
        std::snprintf(b, sizeof b, ",nml%d_x,nml%d_y,nml%d_z", n, n, n);
        s += b;
    }
    s += "\n";
    // Corner signs in the order back right, back left, front left, front right (lower, then upper).
    const int sx[4] = {1, -1, -1, 1}, sz[4] = {-1, -1, 1, 1};
    // Same face order as stBOPieceShape: back, left, front, right, bottom, top.
    const float nml[6][3] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int t = 0; t < 43; ++t) {
        const float hx = kSize[t][0], hz = kSize[t][1], hy = kSize[t][2];
        const float volume = hx * hz * hy;
        // Type 0 is 6 x 1 x 8 = 48, giving 0.74; type 6 is 15 x 6 x 13 = 1170, giving 6.35.
        const float weight = 0.5f + volume / 200.0f;  // heavier as bigger, never 0
        char b[512];
        std::snprintf(b, sizeof b, "%s,%.3f,%.3f,1.1,2.5,1.0,1.5,0.6,0.15,0.05,%d,0.5,0.8,1.2,0.05,0.02,300,0.05",
                      BreakObjectModelName(t), weight, hy, Carried(t) ? 20 : 0);
        s += b;
        // The lower four corners come before the upper four, as in kCorner. They run from -hy to
        // hy, so the origin is the box's centre, which is why placements lift an object by its
        // half height.
        for (int u = 0; u < 2; ++u)
            for (int k = 0; k < 4; ++k) {
                std::snprintf(b, sizeof b, ",%g,%g,%g", sx[k] * hx, u ? hy : -hy, sz[k] * hz);
                s += b;
            }
        for (const auto& n : nml) {
            std::snprintf(b, sizeof b, ",%g,%g,%g", n[0], n[1], n[2]);
            s += b;
        }
        s += "\n";
    }
    s += "<<end_model_data>>\n<<common_adjust_data>>\nname,rand_ofs,blow_ofs_xz,speed_ofs,reflect,gravity,"
         "rand_ofs_max_x,rand_ofs_max_y,rand_ofs_max_z,rand_ofs_min_x,rand_ofs_min_y,rand_ofs_min_z\n"
         "common_param,0.5,0.15,0.02,0.4,0.12,20,10,20,-20,0,-20\n<<end_common_adjust_data>>\n";
    return s;
}

std::vector<stBOPlacement> BreakObjectPlacement(int course, bool attract) {
    std::vector<stBOPlacement> out;
    if (course < 1 || course > 4) return out;
    if (attract && course == 2) {
        // The showcase's thirteen: the twelve letters and a big cone, before the start.
        const stCityStation& s0 = CityLayout(course).stations.front();
        for (int i = 0; i < 13; ++i) {
            // Types 31 to 42 are the letters, then type 4 closes the row, spaced 10 apart from -60
            // to +60 about the station's centre.
            const int type = i < 12 ? 31 + i : 4;
            out.push_back({type, {s0.centre.x + 10.0f * (i - 6), s0.centre.y, s0.centre.z}, 0, BreakObjectHalfSize(type).y});
        }
    }
    // Kinds along the streets: the city's own set, in turn.
    static const int kStreet[] = {10, 1, 11, 9, 16, 7, 20, 6, 21, 17, 22, 3, 2, 8, 13, 19, 14, 18, 15, 30, 0, 28, 4};
    static const int kSan[] = {23, 24, 1, 25, 26, 16, 27, 28, 6, 9, 10, 4};
    const stCityLayout& layout = CityLayout(course);
    const std::size_t n = layout.stations.size();
    int k = 0;
    // About two hundred along the course, every third cross-section at the least.
    const std::size_t step = std::max<std::size_t>(3, n / 200);
    // With 1000 stations the step is 5; below 800 it is 3. A step of at least 3 also makes i /
    // step start at 0 and grow by one each round, so the sides strictly alternate.
    for (std::size_t i = 2; i < n; i += step) {
        const stCityStation& st = layout.stations[i];
        // The modulo closes the loop, so the last station faces the first.
        const stCityStation& next = layout.stations[(i + 1) % n];
        const bool left = (i / step) % 2 == 0;
        const float yaw = std::atan2(next.centre.x - st.centre.x, next.centre.z - st.centre.z);
        const size_t nSan = sizeof kSan / sizeof *kSan, nStreet = sizeof kStreet / sizeof *kStreet;
        int type = course == 3 ? kSan[static_cast<size_t>(k) % nSan] : kStreet[static_cast<size_t>(k) % nStreet];
        // Chicago and New York have fire hydrants on their pavements.
        if ((course == 1 || course == 4) && k % 9 == 4) type = 29;
        // Advances even when a hydrant replaced the table's kind, so the rotation through the set
        // goes on unshifted.
        ++k;
        // At the kerb on one side, facing the road, its road face a little
        // over the road's edge: the engine keeps a car's corners within the
        // edges, so anything wholly beyond them no car could ever hit.
        const stVector3& edge = left ? st.pt[2] : st.pt[3];
        const stVector3& kerb = left ? st.pt[1] : st.pt[4];
        stVector3 outward{kerb.x - edge.x, 0, kerb.z - edge.z};
        const float len = std::sqrt(outward.x * outward.x + outward.z * outward.z);
        // If edge and kerb coincide, the direction stays zero and the object stands on the edge,
        // instead of dividing by zero.
        if (len > 0) outward.x /= len, outward.z /= len;
        // The yaw runs along the street, so the model's x axis lies across it and the half width
        // is what reaches towards the road.
        const float half = BreakObjectHalfSize(type).x;
        // Type 6 has half width 15 and moves out 12, leaving 3 over the road; type 3 has half
        // width 2 and does not move.
        const float shift = half - std::min(kBreakObjectIntoRoad, half);  // a narrow one stands on the edge
        const stVector3 p{edge.x + outward.x * shift, kerb.y, edge.z + outward.z * shift};
        out.push_back({type, p, yaw, BreakObjectHalfSize(type).y});
    }
    return out;
}

namespace {

// Indexed by course number from 1, so slot 0 is a filler.
const char* const kCity[5] = {nullptr, "chicago", "london", "sanfrancisco", "newyork"};

// Stops at the first failed write and leaves the files already written in place.
bool WriteBreakObjects(const std::string& root, std::string& error) {
    if (!WriteDataFile(root, "data/csv/break_object/break_object.csv", BreakObjectCsv(), error)) return false;
    for (int c = 1; c <= 4; ++c)
        for (int attract = 0; attract < 2; ++attract) {
            const std::string rel = std::string("data/editor/object_bin_file/ajust_game/") + (attract ? "atract_" : "") +
                                    kCity[c] + ".bin";
            if (!WriteDataFile(root, rel, BreakObjectPlacementFile(BreakObjectPlacement(c, attract != 0)), error))
                return false;
        }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("race/break_objects", nsMkdata::WriteBreakObjects);
