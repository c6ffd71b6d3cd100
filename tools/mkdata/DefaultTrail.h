// The built-in runs of the default ghost players: one file per run number and
// level that the default tables use, 79 in all.
#pragma once

#include <string>
#include <vector>

namespace nsMkdata {

// The writer's name, for WriteAll's skip list: the 79 races take seconds.
constexpr const char* kDefaultTrailWriter = "ghost/default_trail";

// Game-data names (data/ghost/default_trail/...), sorted, each once.
std::vector<std::string> DefaultTrailFiles();

}  // namespace nsMkdata
