// Save-relative names of the player record, run and photo files, and the
// game-data names of the built-in runs.
#pragma once

#include <string>

#include "game/GameEnum.h"
#include "game/ghost/GhostId.h"

namespace nsGhostData {

extern const char* const course_name_for_default_trail[5];

// The course's name; a course outside 0..4 names the current course, "None"
// without a game object.
const char* CourseName(int course);

std::string GetGhostFileName(const clGhostId& id, int course);
std::string GetTrailFileName(const clGhostId& id, int course);
std::string GetPhotoFileName(const clGhostId& id, int course);
// Built-in run: "data/ghost/default_trail/<course>/<code><NN>_Lv<L>.bin";
// empty for a course outside 0..4.
std::string GetTrailFileName(int number, int course, int level);

}  // namespace nsGhostData
