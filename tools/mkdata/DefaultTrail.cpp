// FOLLOW-UP: the runs themselves are to be recorded by the race engine through
// racerun's recording option (Time Attack, each level's cruise speed a step
// above the level below) once that option exists; until then mkdata names
// the files and writes none of them.
#include "mkdata/DefaultTrail.h"

#include <set>

#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"

namespace nsMkdata {

std::vector<std::string> DefaultTrailFiles() {
    std::set<std::string> names;
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r < 80; ++r) {
            const stGhostDefaultTableRow& row = g_default_data_list[c - 1][r];
            names.insert(nsGhostData::GetTrailFileName(row.trail, c, row.level));
        }
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace nsMkdata
