// The engine's step time: one step is fdT seconds (1 / frame rate). The step
// driver sets it when a race is set up.
#pragma once

namespace ek {

class CElapse {
public:
    static inline float fdT = 1.0f / 60.0f;
};

}  // namespace ek
