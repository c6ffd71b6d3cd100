/*
 * Turns a car's levels, or a rival's strength and balance, into six rates that add up to 1, which
 * GetPace then uses to weight a course cell's six speeds.
 */
#include "engine/ekCSpeedNavi.h"

#include "engine/ekDebug.h"

namespace ek {
namespace {
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

void CPaceMaker::Init(int power, int handling) {
    for (float& r : fRate) r = 0;
    // Level 10 is rate 0 here and 24 is rate 1; 600 PS takes the remainder, so levels 17 and 10
    // give 0.5, 0 and 0.5.
    if (power + handling > 20) {
        Power22() = Clamp01((power - 10) * 0.071428575f);
        Handling22() = Clamp01((handling - 10) * 0.071428575f);
        Ps600() = 1 - Power22() - Handling22();
        return;
    }
    float e = Clamp01(power * 0.1f), g = Clamp01(handling * 0.1f);
    // The lower level's column gets a negative rate so that the sum stays 1: power 8 and handling
    // 5 give 0.8, -0.3 and norm 0.5.
    if (e > g) {
        Ps600() = e;
        Handling10() = g - e;
        Norm() = 1 - g;
    } else {
        Ps600() = g;
        Power10() = e - g;
        Norm() = 1 - e;
    }
}

void CPaceMaker::Init(float strength, float balance) {
    for (float& r : fRate) r = 0;
    Power22() = (1 - balance) * 0.5f * strength;
    Handling22() = (balance + 1) * 0.5f * strength;
    Norm() = 1 - strength;
}

void CPaceMaker::PrintParameter() const {
    MesPrint("PaceMaker P22:%f H22:%f 600PS:%f P10:%f H10:%f Norm:%f\n", fRate[0], fRate[1], fRate[2],
             fRate[3], fRate[4], fRate[5]);
}

float CPaceMaker::GetPace(const SSpeedCell& c) const {
    // The cell's columns run norm, handling 10, power 10, 600 PS, handling 22, power 22.
    return fRate[5] * c.fSpeed[0] + fRate[4] * c.fSpeed[1] + fRate[3] * c.fSpeed[2] + fRate[2] * c.fSpeed[3] +
           fRate[1] * c.fSpeed[4] + fRate[0] * c.fSpeed[5];
}

}  // namespace ek
