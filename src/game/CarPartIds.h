// The seven part ids of a car and their record, as player entries, records,
// screens and the operator's bookkeeping pass them around. Id 0 is "None"; a
// car always carries ids from 1 up.
#pragma once

#include <cstdint>

// Part ids; value = index into the name table, 1..last on a car.
enum enCarPartsBodyColorId : int { CAR_PARTS_BODY_COLOR_NONE = 0, CAR_PARTS_BODY_COLOR_MAX = 8 };
enum enCarPartsVinylId : int { CAR_PARTS_VINYL_NONE = 0, CAR_PARTS_VINYL_MAX = 17 };
enum enCarPartsAeroId : int { CAR_PARTS_AERO_NONE = 0, CAR_PARTS_AERO_NOT_USE, CAR_PARTS_AERO_SET };
enum enCarPartsFinId : int { CAR_PARTS_FIN_NONE = 0, CAR_PARTS_FIN_NOT_USE, CAR_PARTS_FIN_SET };
enum enCarPartsWingId : int { CAR_PARTS_WING_NONE = 0, CAR_PARTS_WING_MAX = 3 };
enum enCarPartsBonnetId : int { CAR_PARTS_BONNET_NONE = 0, CAR_PARTS_BONNET_MAX = 5 };
enum enCarPartsWheelId : int { CAR_PARTS_WHEEL_NONE = 0, CAR_PARTS_WHEEL_MAX = 13 };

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
