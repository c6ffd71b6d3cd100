/*
 * Builds six car models out of boxes and, for each of four courses, a model of named point nodes
 * marking six traffic lines, then writes them all as container files. For a course, the wake table
 * is filtered by TrafficLineSelected, TrafficLineCoursePoints turns the remaining rows into one
 * fractional course position per line point, and TrafficLineModel places those positions in space,
 * offset sideways from the course line. Both builders link nodes by index into the descriptor's
 * node list, so a child's index is taken just before the child is appended.
 */
#include "mkdata/TrafficModels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "race_draw/OtherCarManager.h"

namespace nsMkdata {
namespace {

const char* const kCarFile[6] = {"ot_l", "ot_m1", "ot_m2", "ot_m3", "ot_lm", "ot_ll"};
const char* const kLineFile[4] = {
    "data/model/stage/chicago_other/othercar_line.bin", "data/model/stage/london_other/othercar_line.bin",
    "data/model/stage/sanfrancisco_other/othercar_line.bin", "data/model/stage/newyork_other/othercar_line.bin"};

}  // namespace

bool TrafficLineSelected(int course, int P, int line) {
    switch (course) {
        case 1: return (P < 35 || P > 110) ? line >= 4 : line <= 3;
        case 2: return line == 0;
        case 3: return true;
        default: return (P < 70 || P > 110) ? line <= 3 : line >= 4;
    }
}

namespace {

stMeshDesc Box(float sx, float sy, float sz, float x, float y, float z, int material) {
    stMeshDesc m = BoxMesh(sx, sy, sz, material);
    for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
        m.positions[i] += x;
        m.positions[i + 1] += y;
        m.positions[i + 2] += z;
    }
    // The bounding sphere has to follow the shifted vertices. Its radius is half the box's
    // diagonal: 3 x 4 x 12 gives 6.5.
    m.boundCenter[0] = x;
    m.boundCenter[1] = y;
    m.boundCenter[2] = z;
    m.boundRadius = 0.5f * std::sqrt(sx * sx + sy * sy + sz * sz);
    return m;
}

}  // namespace

stModelDesc TrafficCarModel(int kind) {
    // width, body height, length, cabin height, cabin length (decimetres); colour
    struct stShape {
        float w, h, l, ch, cl;
        float r, g, b;
    };
    const stShape shapes[6] = {
        {18, 7, 46, 6, 22, 0.55f, 0.10f, 0.12f},   // saloon
        {17, 7, 38, 7, 20, 0.20f, 0.35f, 0.60f},   // hatch
        {19, 9, 48, 9, 34, 0.85f, 0.85f, 0.82f},   // van
        {18, 7, 46, 6, 22, 0.95f, 0.80f, 0.10f},   // taxi
        {25, 26, 110, 0, 0, 0.80f, 0.15f, 0.10f},  // bus
        {24, 14, 80, 16, 56, 0.30f, 0.45f, 0.30f}, // lorry
    };
    // The kind indexes both this table and kCarFile unchecked, so it must be 0 to 5 and the two
    // must keep the same order.
    const stShape& s = shapes[kind];
    stModelDesc d;
    stMaterialDesc body, glass;
    body.diffuse[0] = s.r;
    body.diffuse[1] = s.g;
    body.diffuse[2] = s.b;
    glass.diffuse[0] = glass.diffuse[1] = 0.15f;
    glass.diffuse[2] = 0.2f;
    d.materials = {body, glass};
    stNodeDesc root;
    root.name = kCarFile[kind];
    root.meshes.push_back(Box(s.w, s.h, s.l, 0, 2 + s.h / 2, 0, 0));
    // The cabin rests on the body: the saloon's body spans heights 2 to 9 and its cabin, centred
    // at 12, spans 9 to 15. The bus has cabin height 0 and so gets a single mesh.
    if (s.ch > 0) root.meshes.push_back(Box(s.w * 0.9f, s.ch, s.cl, 0, 2 + s.h + s.ch / 2, kind == 5 ? 10 : -2, 1));
    // This encloses shapes much longer than wide: the bus's farthest corner is about 61 from the
    // centre, within 66. A shape as wide as it is long would stick out.
    root.boundRadius = 0.6f * s.l;
    root.boundCenter[1] = s.h;
    d.nodes.push_back(root);
    d.roots = {0};
    for (int side = 0; side < 2; ++side) {
        stNodeDesc hl;
        hl.name = side ? "HL_NULL_R1" : "HL_NULL_L1";
        hl.named = true;
        hl.transform.translation[0] = (side ? 0.35f : -0.35f) * s.w;
        hl.transform.translation[1] = 2 + 0.5f * s.h;
        hl.transform.translation[2] = 0.5f * s.l;  // the front faces +z, along the line
        // The child is added to d.nodes[0] because root was copied into the list; a change to root
        // here would be lost.
        d.nodes[0].children.push_back(static_cast<int>(d.nodes.size()));
        d.nodes.push_back(hl);
    }
    return d;
}

std::vector<float> TrafficLineCoursePoints(int course, int line) {
    const std::vector<stVector3> points = CourseLinePoints(course);
    const int n = static_cast<int>(points.size());
    float length = 0;
    for (int i = 0; i < n; ++i) {
        const stVector3& a = points[static_cast<size_t>(i)];
        const stVector3& b = points[static_cast<size_t>((i + 1) % n)];
        length += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
    }
    // 2000 units (200 m) expressed in course points through the mean spacing of the closed lap:
    // 100 points on a 20000-unit lap lie 200 apart, which gives 10.
    const float ahead = n > 0 && length > 0 ? 2000.0f / (length / static_cast<float>(n)) : 0;

    // Knots (line point, course point) of the rows that can pick this line,
    // with the points between a row and the next interpolated as the traffic does.
    std::vector<std::pair<int, float>> knots;
    const clOtherCarManager::stWakeData* rows = nullptr;
    int count = 0;
    clOtherCarManager::GetWakeTable(course, &rows, &count);
    for (int r = 0; r < count; ++r) {
        if (rows[r].linePoint < 0 || !TrafficLineSelected(course, rows[r].playerPoint, line)) continue;
        knots.push_back({rows[r].linePoint, static_cast<float>(rows[r].playerPoint) + ahead});
        if (r + 1 < count && rows[r + 1].linePoint >= 0 && TrafficLineSelected(course, rows[r + 1].playerPoint - 1, line))
            knots.push_back({rows[r + 1].linePoint, static_cast<float>(rows[r + 1].playerPoint) + ahead});
    }
    // A line point that several rows name stands ahead of the last of them.
    std::sort(knots.begin(), knots.end(), [](const std::pair<int, float>& a, const std::pair<int, float>& b) {
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    });
    // Only the first of equal line points survives, which the sort made the one with the largest
    // course point: (5, 40) and (5, 52) leave (5, 52). It also keeps the interpolation below from
    // dividing by zero.
    knots.erase(std::unique(knots.begin(), knots.end(),
                            [](const std::pair<int, float>& a, const std::pair<int, float>& b) {
                                return a.first == b.first;
                            }),
                knots.end());
    if (knots.empty()) return {};
    const int last = knots.back().first + 15;  // cars drive on a little past the last spawn point
    std::vector<float> out(static_cast<size_t>(last + 1));
    for (int j = 0; j <= last; ++j) {
        float q;
        if (knots.size() == 1) {
            // One knot gives no slope, so the course point drops by one per line point, against
            // the player's direction: knot (10, 50) puts line point 12 at 48.
            q = knots[0].second - static_cast<float>(j - knots[0].first);
        } else {
            // Picks the segment ending at the first knot not below j; points outside the knots
            // extend the first or last segment. With (0, 60), (10, 40) and (20, 30), point 5 lands
            // at 50 and point 25 at 25.
            size_t k = 1;
            while (k + 1 < knots.size() && knots[k].first < j) ++k;
            const auto& a = knots[k - 1];
            const auto& b = knots[k];
            q = a.second + (b.second - a.second) * static_cast<float>(j - a.first) / static_cast<float>(b.first - a.first);
        }
        out[static_cast<size_t>(j)] = q;
    }
    return out;
}

stModelDesc TrafficLineModel(int course) {
    const std::vector<stVector3> points = CourseLinePoints(course);
    const int n = static_cast<int>(points.size());
    stModelDesc d;
    d.nodes.resize(1);
    d.nodes[0].name = "othercar_line";
    d.roots = {0};
    const char* groups[6] = {"Line_A", "Line_B", "Line_C", "Line_D", "Line_E", "Line_F"};
    const char prefix[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    for (int g = 0; g < 6; ++g) {
        const int gi = static_cast<int>(d.nodes.size());
        d.nodes.push_back({});
        d.nodes[static_cast<size_t>(gi)].name = groups[g];
        d.nodes[static_cast<size_t>(gi)].named = true;
        d.nodes[0].children.push_back(gi);
        if (n < 2) continue;
        const std::vector<float> q = TrafficLineCoursePoints(course, g);
        for (size_t j = 0; j < q.size(); ++j) {
            // Positions may lie beyond the lap or below zero and are wrapped: with 100 points,
            // 103.25 becomes 3.25 and -2.5 becomes 97.5.
            float f = std::fmod(q[j], static_cast<float>(n));
            if (f < 0) f += static_cast<float>(n);
            // A tiny negative f plus n can round to n itself; the remainder turns that into point
            // 0.
            const int i0 = static_cast<int>(f) % n, i1 = (i0 + 1) % n;
            const float t = f - std::floor(f);
            const stVector3& a = points[static_cast<size_t>(i0)];
            const stVector3& b = points[static_cast<size_t>(i1)];
            const float dx = b.x - a.x, dz = b.z - a.z, len = std::sqrt(dx * dx + dz * dz);
            // Oncoming lanes left of the centre line: 2 m and 3 m out.
            const float side = 20.0f + 10.0f * static_cast<float>(g % 2);
            // The segment's direction turned by a right angle: heading +z, the offset goes to +x.
            // Coinciding points give no offset instead of a division by zero.
            const float lx = len > 0 ? dz / len : 0, lz = len > 0 ? -dx / len : 0;
            stNodeDesc node;
            node.name = std::string(1, prefix[g]) + "_" + std::to_string(j + 1);
            node.named = true;
            node.transform.translation[0] = a.x + (b.x - a.x) * t + lx * side;
            node.transform.translation[1] = a.y + (b.y - a.y) * t;
            node.transform.translation[2] = a.z + (b.z - a.z) * t + lz * side;
            d.nodes[static_cast<size_t>(gi)].children.push_back(static_cast<int>(d.nodes.size()));
            d.nodes.push_back(node);
        }
    }
    return d;
}

namespace {

bool WriteTraffic(const std::string& root, std::string& error) {
    for (int k = 0; k < 6; ++k)
        if (!WriteDataFile(root, std::string("data/model/car/othercar/") + kCarFile[k] + ".bin",
                           WriteModelContainer(TrafficCarModel(k)), error))
            return false;
    for (int c = 1; c <= 4; ++c)
        if (!WriteDataFile(root, kLineFile[c - 1], WriteModelContainer(TrafficLineModel(c)), error)) return false;
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("stage/traffic", nsMkdata::WriteTraffic);
