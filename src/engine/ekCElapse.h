// The engine's step time: one step is fdT seconds (1 / frame rate). The step
// driver sets it when a race is set up; fBasedT is the 60 Hz base step that
// frame-rate independent models advance by.
#pragma once

namespace ek {

class CElapse {
public:
    static inline float fdT = 1.0f / 60.0f;
    static inline float fInvdT = 60.0f;
    static inline float fBasedT = 1.0f / 60.0f;
    static inline float fMul = 1.0f;  // step multiplier of the followers

    static void SetFrameRate(float fps) {
        fdT = 1.0f / fps;
        fInvdT = fps;
    }
};

}  // namespace ek
