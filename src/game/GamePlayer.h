// One of the game's eleven player entries: 0..3 the linked cabinets' humans
// by link index, 4..10 the seven ghost slots. The header is the part that the
// ghost extraction fills.
#pragma once

#include <cstdint>

#include "game/CarParts.h"
#include "game/GameEnum.h"
#include "game/ghost/GhostId.h"

struct stGameHeader {
    enGameCarId m_car = enGameCarId(1);
    enGameTransmission m_transmission = GAME_TRANSMISSION_AT;
    stCarParts m_parts;
    char m_name[4] = {'K', 'R', 'V', 0};
    int8_t m_pin[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_stars = 0;
};

struct stGamePlayer : stGameHeader {
    enGamePlayer m_kind = GAME_PLAYER_NONE;
    clGhostId m_dummyId{clGhostId::DMY, 0, 0};
    int32_t m_value[3] = {0, 0, 0};
    bool m_carEntered = false;
};
