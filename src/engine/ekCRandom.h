// The engine's one pseudo-random sequence, seeded with 100 when the program
// starts and never re-seeded: what a race draws depends on every draw before.
#pragma once

#include <cstdint>

namespace ek {

extern uint32_t RandomGlobal;

// Advances the sequence and returns a value in [0, 1).
float Random();

}  // namespace ek
