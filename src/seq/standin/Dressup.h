// The dress-up helpers the race and credit flows call, until the player-entry
// issue builds the dress-up screens: no files to preload, and the car parts
// unchanged by a dress-up step.
#pragma once

#include <string>
#include <vector>

#include "game/CarParts.h"
#include "seq/util/menu/dress_up/GetPartsData.h"

// The dress-up files the play counter unlocks; false when there are none.
bool GetDressupPreloadFiles(std::vector<std::string>* files, int playCounter);
// The parts with the next unlocked part of a dress-up row, and with that
// row's default part.
stCarParts GetDressupNextCarParts(enGameCarParts row, const stCarParts& parts);
stCarParts GetDressupDefaultCarParts(enGameCarParts row, const stCarParts& parts);
