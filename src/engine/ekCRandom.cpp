/*
 * Steps a 32-bit linear congruential generator that relies on unsigned wraparound.
 */
#include "engine/ekCRandom.h"

namespace ek {

uint32_t RandomGlobal = 100;

float Random() {
    RandomGlobal = RandomGlobal * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(RandomGlobal >> 8) * (1.0f / 16777216.0f);
}

}  // namespace ek
