// The dress-up unlock rule and its helpers: which step of the unlock table a
// play offers, the cars of the dress-up choice, and the files its screen loads.
#pragma once

#include <string>
#include <vector>

#include "game/CarParts.h"
#include "seq/util/menu/dress_up/GetPartsData.h"

// The step offered for a stored step (held to 1..36): a vinyl, wheel, wing or
// bonnet the car already wears is skipped to the next step (36 wraps to 1);
// aero and fin steps are always offered.
enGameCarParts GetDressupStep(int step, const stCarParts& parts);
// Appends what the dress-up screen of the step chosen from `step` and the own
// entry's parts loads; false only for a null list.
bool GetDressupPreloadFiles(std::vector<std::string>* files, int step);
// `parts` with the step's part fitted, or with that kind back to the stock
// part; unchanged for a step outside 1..36.
stCarParts GetDressupNextCarParts(enGameCarParts step, const stCarParts& parts);
stCarParts GetDressupDefaultCarParts(enGameCarParts step, const stCarParts& parts);
// The member of `parts` that a part kind sets (null outside the six kinds).
int32_t* DressupPartOf(stCarParts& parts, enGetPartsType type);
