// The default players' runs are recorded by the race engine itself, one headless
// Time Attack race per file, so every file is one the engine wrote and that
// reaches the goal. A run of level L is driven at a lap time inside the skill
// band the game grades as L, since the chooser pairs players of grade L with
// default players of level L: level 1 drives fastest, level 8 slowest.
#include "mkdata/DefaultTrail.h"

#include <boost/filesystem.hpp>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "engine/ekSeqTable.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"
#include "mkdata/Mkdata.h"
#include "racerun/RaceRun.h"

namespace nsMkdata {

namespace {

struct stRun {
    int course, trail, level;
};

std::vector<stRun> Runs() {
    std::set<std::tuple<int, int, int>> seen;
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r < 80; ++r) {
            const stGhostDefaultTableRow& row = g_default_data_list[c - 1][r];
            seen.insert({c, row.level, row.trail});
        }
    std::vector<stRun> runs;
    for (const auto& t : seen) runs.push_back({std::get<0>(t), std::get<2>(t), std::get<1>(t)});
    return runs;
}

// The lap time a run aims at: the runs of a level spread evenly inside its band.
float TargetLap(int course, int level, int index, int count) {
    const float* t = ek::fGoalSecLevelAry[course];
    const float lo = level == 1 ? t[0] - 6.0f : t[level - 2];
    const float hi = level == 8 ? t[6] + 8.0f : t[level - 1];
    return lo + (hi - lo) * static_cast<float>(index + 1) / static_cast<float>(count + 1);
}

nsRaceRun::stResult Race(int course, float kmh, const std::string& record) {
    nsRaceRun::stOptions o;
    o.course = course;
    o.mode = 3;  // Time Attack: no time limit short of the recorder's 270 s
    o.maxFrames = 60 * 280;
    o.targetKmh = kmh;
    o.record = record;
    return nsRaceRun::Run(o);
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// Records every run so that its lap time lands in its level's band. The lap time goes
// roughly as a + d / speed; two calibration races per course give a and d, and
// each miss refines d from the race just driven.
bool WriteDefaultTrails(const std::string& root, std::string& error) {
    namespace fs = boost::filesystem;
    const std::vector<stRun> runs = Runs();
    std::map<std::pair<int, int>, int> perLevel;
    for (const stRun& r : runs) ++perLevel[{r.course, r.level}];
    std::map<std::pair<int, int>, int> seenInLevel;
    int calibrated = 0;
    float a = 0, d = 0;
    for (const stRun& r : runs) {
        const std::string rel = nsGhostData::GetTrailFileName(r.trail, r.course, r.level);
        // The lap time is the recorder's: every race records, into a scratch file.
        const std::string tmp = (fs::path(root) / (rel + ".rec")).string();
        boost::system::error_code ec;
        fs::create_directories(fs::path(tmp).parent_path(), ec);
        if (ec) {
            error = fs::path(tmp).parent_path().string() + ": " + ec.message();
            return false;
        }
        if (calibrated != r.course) {
            const float v1 = 200, v2 = 260;
            const nsRaceRun::stResult s1 = Race(r.course, v1, tmp), s2 = Race(r.course, v2, tmp);
            if (!s1.goal || !s2.goal) {
                fs::remove(tmp, ec);
                error = "calibration race on course " + std::to_string(r.course) + " missed the goal";
                return false;
            }
            d = (s1.lapTime - s2.lapTime) / (1 / v1 - 1 / v2);
            a = s1.lapTime - d / v1;
            calibrated = r.course;
        }
        const int index = seenInLevel[{r.course, r.level}]++;
        const float target = TargetLap(r.course, r.level, index, perLevel[{r.course, r.level}]);
        float kmh = d / (target - a);
        nsRaceRun::stResult res;
        for (int attempt = 0; attempt < 4; ++attempt) {
            res = Race(r.course, kmh, tmp);
            if (!res.goal) break;
            if (ek::GetPlayerSkill(static_cast<enGameCourseId>(r.course), res.lapTime) == r.level &&
                std::fabs(res.lapTime - target) < 1.0f)
                break;
            const float dHere = (res.lapTime - a) * kmh;
            kmh = dHere / (target - a);
        }
        std::string bytes;
        const bool read = res.goal && !res.targetSave && ReadFile(tmp, bytes);
        fs::remove(tmp, ec);
        if (!read || bytes.empty()) {
            error = rel + ": the recorded race did not reach the goal or was not saved";
            return false;
        }
        if (!WriteDataFile(root, rel, bytes, error)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> DefaultTrailFiles() {
    std::set<std::string> names;
    for (const stRun& r : Runs()) names.insert(nsGhostData::GetTrailFileName(r.trail, r.course, r.level));
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace nsMkdata

MKDATA_WRITER("ghost/default_trail", nsMkdata::WriteDefaultTrails);
