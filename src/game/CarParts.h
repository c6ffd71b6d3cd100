// The seven part ids of a car, as player entries, records and screens pass
// them around. Id 0 is "None"; a car always carries ids from 1 up.
#pragma once

#include <cstdint>

struct stCarParts {
    int32_t m_bodyColor = 1;
    int32_t m_vinyl = 1;
    int32_t m_aero = 1;
    int32_t m_fin = 1;
    int32_t m_wing = 1;
    int32_t m_bonnet = 1;
    int32_t m_wheel = 1;
};

static_assert(sizeof(stCarParts) == 28, "seven 32-bit ids");
