// The 80 built-in opponents of each course, compiled in; their runs are game
// data under data/ghost/default_trail/.
#pragma once

#include <cstdint>

#include "game/ghost/GhostPlayerData.h"

struct stGhostDefaultTableRow {
    int8_t level;
    uint8_t trail;
    int32_t car;
    int32_t color, aero, fin, wing, bonnet, vinyl, wheel;
    int32_t frame;
};

extern const stGhostDefaultTableRow g_default_ch[80];
extern const stGhostDefaultTableRow g_default_lo[80];
extern const stGhostDefaultTableRow g_default_sf[80];
extern const stGhostDefaultTableRow g_default_ny[80];
extern const stGhostDefaultTableRow* const g_default_data_list[4];

struct stGhostDefaultPlayerData {
    stGhostDefaultPlayerData() = default;
    // The record of row `row` of course 1..4's table.
    stGhostDefaultPlayerData(int course, int row);

    stGhostHeader m_header;
    stGhostCustom m_custom;
    stGhostHistory m_history;
    stGhostTrail m_trail;
    teBound<uint8_t, 0, 3, 0> m_pcb;
    teBound<uint8_t, 0, 255, 0> m_trail_no;
    teBound<int32_t, 0, 10, 0> m_camera_frame;
};
