// The pace maker: one car's mix of the course's six pace columns.
#pragma once

#include "engine/ekCArea.h"

namespace ek {

class CPaceMaker {
public:
    // Rates in this order: power 22, handling 22, 600 PS, power 10, handling 10, norm.
    float fRate[6] = {0, 0, 0, 0, 0, 1};

    // The player car's form, from its power and handling levels.
    void Init(int power, int handling);
    // The rivals' form: strength 0 the norm column, 1 the level-22 columns;
    // balance -1 power 22 only .. +1 handling 22 only.
    void Init(float strength, float balance);
    void PrintParameter() const;

    // The rate-weighted speed of the cell, in millimetres per second.
    float GetPace(const SSpeedCell& cell) const;

    float& Power22() { return fRate[0]; }
    float& Handling22() { return fRate[1]; }
    float& Ps600() { return fRate[2]; }
    float& Power10() { return fRate[3]; }
    float& Handling10() { return fRate[4]; }
    float& Norm() { return fRate[5]; }
};

}  // namespace ek
