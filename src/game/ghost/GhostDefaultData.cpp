/*
 * Generates the four 80-row opponent tables from small pattern arrays and turns a single row into
 * a full player record. Row computes each entry from a course and a row number, and the macros
 * spell out the 80 calls per table. Everything up to the pointer list is constant data, ready
 * before any code runs. The constructor then copies a row into the record's bounded fields, adding
 * the version, id and date.
 */
#include "game/ghost/GhostDefaultData.h"

#include "game/ghost/GhostData.h"

namespace {

// Indexed by k. The first eight entries name each car once, so every level offers all eight; the
// last two are repeats.
constexpr int kCar[10] = {1, 2, 4, 3, 7, 8, 5, 6, 1, 2};
// Replaces the repeats at k = 8 and 9 on even levels, so neighbouring levels double different
// cars.
constexpr int kCarEven[2] = {4, 3};
// Levels 1..4, k = 0..9.
constexpr int kAero[4][10] = {{2, 2, 2, 2, 1, 2, 2, 2, 2, 1},
                              {2, 2, 2, 1, 2, 2, 2, 1, 2, 2},
                              {2, 1, 1, 2, 2, 1, 2, 2, 1, 2},
                              {1, 1, 2, 1, 1, 2, 1, 1, 2, 1}};
constexpr int kFin[4][10] = {{2, 2, 1, 2, 2, 1, 2, 2, 1, 1},
                             {1, 1, 2, 1, 1, 2, 1, 1, 1, 2},
                             {1, 1, 1, 2, 1, 1, 1, 2, 1, 1},
                             {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr int kWing[4][10] = {{3, 2, 1, 3, 2, 1, 3, 2, 1, 3},
                              {1, 1, 2, 1, 1, 3, 1, 1, 1, 2},
                              {1, 3, 1, 2, 1, 2, 1, 3, 1, 2},
                              {1, 1, 2, 1, 1, 2, 1, 1, 1, 1}};
constexpr int kBonnet[4][10] = {{5, 4, 3, 2, 3, 2, 3, 2, 1, 2},
                                {3, 3, 2, 3, 3, 2, 3, 3, 3, 2},
                                {1, 1, 3, 1, 1, 2, 1, 1, 3, 1},
                                {2, 1, 1, 2, 1, 1, 2, 1, 2, 1}};
// The values 2..13 run on cyclically from one level to the next: level 1 ends at 11 and level 2
// starts at 12.
constexpr int kWheel[4][10] = {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                               {12, 13, 2, 3, 4, 5, 6, 7, 8, 9},
                               {10, 11, 12, 13, 2, 3, 4, 5, 6, 7},
                               {8, 9, 10, 11, 12, 13, 2, 3, 4, 5}};
// Run number ranges [first, last] per course and level.
constexpr int kRuns[4][8][2] = {
    {{1, 2}, {3, 5}, {6, 8}, {9, 11}, {12, 13}, {15, 16}, {17, 18}, {19, 20}},
    {{1, 3}, {4, 4}, {5, 8}, {9, 11}, {12, 14}, {15, 16}, {17, 18}, {19, 20}},
    {{1, 3}, {4, 6}, {7, 9}, {10, 12}, {13, 14}, {15, 16}, {17, 18}, {19, 20}},
    {{1, 2}, {3, 5}, {6, 7}, {8, 11}, {12, 14}, {15, 16}, {17, 18}, {19, 20}},
};

// Here course counts from 0. Row 37 of course 0 gives level 4 and k 7; its runs are 9..11, so the
// run is 9 + 7 % 3 = 10, with car 6, color 5 and frame 8.
constexpr stGhostDefaultTableRow Row(int course, int r) {
    const int level = r / 10 + 1, k = r % 10;
    const bool low = level <= 4;
    const int first = kRuns[course][level - 1][0], len = kRuns[course][level - 1][1] - first + 1;
    // Filled by position, so the values must stay in the field order of stGhostDefaultTableRow.
    // Levels 5..8 have no pattern rows and take 1 for every part.
    return stGhostDefaultTableRow{static_cast<int8_t>(level),
                                  static_cast<uint8_t>(first + k % len),
                                  (k >= 8 && level % 2 == 0) ? kCarEven[k - 8] : kCar[k],
                                  9 - level,
                                  low ? kAero[level - 1][k] : 1,
                                  low ? kFin[level - 1][k] : 1,
                                  low ? kWing[level - 1][k] : 1,
                                  low ? kBonnet[level - 1][k] : 1,
                                  1,
                                  low ? kWheel[level - 1][k] : 1,
                                  k + 1};
}

// b must be a multiple of ten, or the rows would straddle two levels.
#define RG_ROWS10(c, b)                                                                                  \
    Row(c, b), Row(c, b + 1), Row(c, b + 2), Row(c, b + 3), Row(c, b + 4), Row(c, b + 5), Row(c, b + 6), \
        Row(c, b + 7), Row(c, b + 8), Row(c, b + 9)
#define RG_TABLE(c)                                                                              \
    {                                                                                            \
        RG_ROWS10(c, 0), RG_ROWS10(c, 10), RG_ROWS10(c, 20), RG_ROWS10(c, 30), RG_ROWS10(c, 40), \
            RG_ROWS10(c, 50), RG_ROWS10(c, 60), RG_ROWS10(c, 70)                                 \
    }

}  // namespace

const stGhostDefaultTableRow g_default_ch[80] = RG_TABLE(0);
const stGhostDefaultTableRow g_default_lo[80] = RG_TABLE(1);
const stGhostDefaultTableRow g_default_sf[80] = RG_TABLE(2);
const stGhostDefaultTableRow g_default_ny[80] = RG_TABLE(3);
// Same course order as kRuns; index is the course minus 1.
const stGhostDefaultTableRow* const g_default_data_list[4] = {g_default_ch, g_default_lo, g_default_sf,
                                                              g_default_ny};

// Nothing is range-checked: course must be 1..4 and row 0..79.
stGhostDefaultPlayerData::stGhostDefaultPlayerData(int course, int row) {
    const stGhostDefaultTableRow& t = g_default_data_list[course - 1][row];
    m_header.m_version = 1;
    // The id holds only the row, so the same id occurs on every course and needs the course beside
    // it to be unique.
    m_header.m_id = clGhostId(clGhostId::DEF, row);
    m_custom.m_dress.set(t.color, t.aero, t.fin, t.wing, t.bonnet, t.vinyl, t.wheel);
    m_history.m_car = static_cast<int8_t>(t.car);
    m_history.m_date.set(clDateTime());
    m_trail.m_skill = t.level;
    m_trail_no = t.trail;
    m_camera_frame = t.frame;
}
