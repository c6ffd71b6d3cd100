// The course lines along each city's road centre, spaced evenly by distance
// from the start line, and their attribute tables: tunnels where the road
// passes under another part of itself, bright buildings beside the towers.
#include "mkdata/CourseLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ekSeqTable.h"
#include "mkdata/CityLayout.h"
#include "mkdata/Mkdata.h"
#include "roadprobe/RoadProbe.h"

namespace nsMkdata {

int CourseLinePointCount(int course) {
    // Chicago's and San Francisco's races cover less than half of their
    // roads: with a point about every 25 m, as in London and New York, their
    // moving objects' points (Chicago's train at 224-233, its traffic up to
    // 352; San Francisco's trams from 64, planes from 333 to 353) come before
    // the goals at about points 390 and 362, and their breakable objects show
    // as far ahead as there.
    static const int kCount[5] = {0, 880, 200, 760, 212};
    return course >= 1 && course <= 4 ? kCount[course] : 0;
}

std::vector<stVector3> CourseLinePoints(int course) {
    const int n = CourseLinePointCount(course);
    std::vector<stVector3> out;
    nsRoadProbe::clRoadWalker w(course);
    const float step = w.length() / static_cast<float>(n);
    float odo = 0;
    for (int i = 0; i < n; ++i) {
        // The frame follows a few sections a step: walk it in 2 m steps.
        const float target = step * static_cast<float>(i);
        while (odo + 2000.0f < target) w.at(odo += 2000.0f, 0);
        const nsRoadProbe::stRoadSample s = w.at(target, 0);
        odo = target;
        out.push_back({s.x * 0.01f, s.y * 0.01f, s.z * 0.01f});
    }
    return out;
}

int CourseGoalPoint(int course) {
    const int n = CourseLinePointCount(course);
    if (n == 0) return 0;
    const nsRoadProbe::clRoadWalker w(course);
    const ek::SStageDetail d = ek::GetStageDetail(static_cast<enGameCourseId>(course));
    const float run = d.fGoalOdo - d.fStartOdo;  // mm, as the walker's length
    if (run >= 0.95f * w.length()) return n;
    return std::max(0, std::min(n, static_cast<int>(run / (w.length() / static_cast<float>(n)))));
}

std::string CourseLineFile(const std::vector<stVector3>& points, bool flag) {
    std::string out(5 + 12 * points.size(), '\0');
    const uint32_t n = static_cast<uint32_t>(points.size());
    std::memcpy(&out[0], &n, 4);
    out[4] = flag ? 1 : 0;
    for (size_t i = 0; i < points.size(); ++i) std::memcpy(&out[5 + 12 * i], &points[i], 12);
    return out;
}

namespace {

// Inclusive ranges of the points whose flag is set.
std::vector<std::pair<int, int>> Ranges(const std::vector<bool>& set) {
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < static_cast<int>(set.size()); ++i) {
        if (!set[i]) continue;
        int j = i;
        while (j + 1 < static_cast<int>(set.size()) && set[j + 1]) ++j;
        r.emplace_back(i, j);
        i = j;
    }
    return r;
}

std::string Section(const char* name, const std::vector<std::pair<int, int>>& ranges) {
    std::string s = std::string("<<") + name + ">>\nStart,End\n";
    for (const auto& r : ranges) s += std::to_string(r.first) + "," + std::to_string(r.second) + "\n";
    return s + "<<end-" + name + ">>\n";
}

std::string AttributeCsv(int course, const std::vector<stVector3>& line) {
    const stCityLayout& L = CityLayout(course);
    std::vector<bool> tunnel(line.size()), bright(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const stVector3& p = line[i];
        // Another part of the road within 8 m across and 4 m or more above.
        for (const stCityStation& s : L.stations)
            if (std::hypot(s.centre.x - p.x, s.centre.z - p.z) < 80.0f && s.centre.y - p.y > 40.0f) {
                tunnel[i] = true;
                break;
            }
        // A block of 40 m or more within 40 m.
        for (const stCityBlock& b : L.blocks) {
            if (b.height < 400.0f) continue;
            const float cx = 0.25f * (b.corner[0].x + b.corner[1].x + b.corner[2].x + b.corner[3].x);
            const float cz = 0.25f * (b.corner[0].y + b.corner[1].y + b.corner[2].y + b.corner[3].y);
            if (std::hypot(cx - p.x, cz - p.z) < 400.0f) {
                bright[i] = true;
                break;
            }
        }
        // New York's towers stand everywhere: every other stretch of 24 points
        // counts as an avenue without lit fronts, where tail-lamp glows show.
        if (course == 4 && (i / 24) % 2 == 1) bright[i] = false;
    }
    return Section("tonnel", Ranges(tunnel)) + Section("bright-building", Ranges(bright));
}

bool WriteCourseLines(const std::string& root, std::string& error) {
    static const char* const kLine[5] = {nullptr, "data/line/line_chicago.bin", "data/line/line_london.bin",
                                         "data/line/line_sanfrancisco.bin", "data/line/line_new_rork.bin"};
    static const char* const kCsv[5] = {
        nullptr, "data/csv/map/line/line_chicago.csv", "data/csv/map/line/line_london.csv",
        "data/csv/map/line/line_sanfrancisco.csv", "data/csv/map/line/line_newyork.csv"};
    for (int c = 1; c <= 4; ++c) {
        const std::vector<stVector3> line = CourseLinePoints(c);
        if (!WriteDataFile(root, kLine[c], CourseLineFile(line, false), error)) return false;
        if (!WriteDataFile(root, kCsv[c], AttributeCsv(c, line), error)) return false;
    }
    return true;
}

MKDATA_WRITER("line/course", WriteCourseLines);

}  // namespace

}  // namespace nsMkdata
