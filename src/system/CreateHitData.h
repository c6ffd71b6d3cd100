// The eight ground-collision files, read whole at start-up and kept for the
// whole run. The holder owns the buffers; the course map data borrows the
// checked headers through the eight globals.
#pragma once

#include <string>
#include <vector>

#include "common/GroundColl.h"
#include "common/Singleton.h"

// Headers of the mapped files; null until start-up has read them.
extern stGroundCollHeader* grd_chi_HIT;
extern stGroundCollHeader* grd_lon_HIT;
extern stGroundCollHeader* grd_san_HIT;
extern stGroundCollHeader* grd_ny_HIT;
extern stGroundCollHeader* grd_chi_drop_shadow;
extern stGroundCollHeader* grd_lon_drop_shadow;
extern stGroundCollHeader* grd_san_drop_shadow;
extern stGroundCollHeader* grd_lon_dropshadow_at;  // London in the attract demo

class clCreateHitData : public teSingleton<clCreateHitData> {
public:
    static constexpr int FILE_COUNT = 8;
    static const char* const FILES[FILE_COUNT];  // in reading order

    clCreateHitData() = default;
    ~clCreateHitData();  // clears the globals, then frees the buffers

    // Reads and maps the files in order. On the first one that is missing,
    // unreadable or refused by the mapping: false with its path; the globals
    // stay null.
    bool load(std::string& failedPath);

private:
    std::vector<uint32_t> m_buffer[FILE_COUNT];  // word-aligned for the in-place views
};
