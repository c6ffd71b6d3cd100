// Stored player records out of range, as a damaged save would load them: a
// last car outside 1..8, dress colours outside 1..8 and a vinyl beyond its
// table. The car selection, the select menu and the stage each run them all.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/CarParts.h"
#include "game/ghost/GhostPlayerData.h"

namespace nsSelectTest {

struct stBadRecord {
    const char* what;
    int8_t car;                      // the record's last car, raw
    int colour;                      // dress colour of every car, raw (bits 0..3)
    int vinyl;                       // dress vinyl of every car, raw (bits 17..21)
    int wantCar;                     // the car the selection starts on
    int wantColour;                  // its colour
    int wantDressColour, wantVinyl;  // a car's stored dress as read
};

inline const stBadRecord kBadRecords[] = {
    {"car 0", 0, 3, 2, 7, 1, 3, 2},     {"car 9", 9, 3, 2, 7, 1, 3, 2},
    {"car 12", 12, 3, 2, 7, 1, 3, 2},   {"car -128", -128, 3, 2, 7, 1, 3, 2},
    {"colour 0", 3, 0, 2, 3, 1, 1, 2},  {"colour 15", 3, 15, 2, 3, 1, 1, 2},
    {"vinyl 31", 3, 5, 31, 3, 5, 5, 1},
};

// The record of `b` with the PIN `pin`.
inline stGhostPinPlayerData BadRecord(const stBadRecord& b, const int8_t (&pin)[12]) {
    stGhostPinPlayerData r;
    r.Init();
    for (int i = 0; i < 12; ++i) r.m_pin[i] = pin[i];
    static_assert(sizeof(r.m_history.m_car) == 1, "one byte");
    std::memcpy(static_cast<void*>(&r.m_history.m_car), &b.car, 1);
    for (stGhostCustom& c : r.m_custom) c.m_dress.m_word = uint32_t(b.colour) | uint32_t(b.vinyl) << 17;
    return r;
}

// Every part of `p` inside its table.
inline bool PartsInRange(const stCarParts& p) {
    return p.m_bodyColor >= 1 && p.m_bodyColor <= CAR_PARTS_BODY_COLOR_MAX && p.m_vinyl >= 1 &&
           p.m_vinyl <= CAR_PARTS_VINYL_MAX && p.m_aero >= 1 && p.m_aero <= CAR_PARTS_AERO_SET &&
           p.m_fin >= 1 && p.m_fin <= CAR_PARTS_FIN_SET && p.m_wing >= 1 && p.m_wing <= CAR_PARTS_WING_MAX &&
           p.m_bonnet >= 1 && p.m_bonnet <= CAR_PARTS_BONNET_MAX && p.m_wheel >= 1 &&
           p.m_wheel <= CAR_PARTS_WHEEL_MAX;
}

}  // namespace nsSelectTest
