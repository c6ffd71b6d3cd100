// The game's sound layer as the engine calls it: the layer's own declarations.
// Every program that links the engine links the layer (or, in the engine's
// tests, a recorder that defines the calls the engine makes).
#pragma once

#include "audio/SNDApi.h"
