// Sample animations of the selection, PIN, profile, dress-up and racer-list
// widgets, the profile card's preview table and the PIN pad model. Each file
// draws its widgets' placeholder pictures at the places listed here on the
// 1360 x 768 screen; every segment (the frame ranges the widgets address)
// starts again at its place and drifts, so two segments differ on screen.
#pragma once

#include <vector>

#include "mkdata/MenuAnime.h"

namespace nsMkdata {

const std::vector<stMenuAnimeFile>& MenuWidgetAnimeFiles();
const std::vector<stMenuAnimePlace>& MenuWidgetAnimeLayout();

}  // namespace nsMkdata
