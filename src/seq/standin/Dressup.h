// The dress-up helpers now live with the player-entry screens.
#pragma once

#include "seq/entry/DressupParts.h"
