/*
 * Loads the ground-collision files into memory and publishes a checked header for each through a
 * global pointer. FILES and l_globals are paired by index, so both lists must keep the same order.
 * The headers are views into m_buffer, so they are valid only while the holder lives and its
 * buffers are not resized.
 */
#include "system/CreateHitData.h"

#include <cstring>
#include <fstream>

stGroundCollHeader* grd_chi_HIT = nullptr;
stGroundCollHeader* grd_lon_HIT = nullptr;
stGroundCollHeader* grd_san_HIT = nullptr;
stGroundCollHeader* grd_ny_HIT = nullptr;
stGroundCollHeader* grd_chi_drop_shadow = nullptr;
stGroundCollHeader* grd_lon_drop_shadow = nullptr;
stGroundCollHeader* grd_san_drop_shadow = nullptr;
stGroundCollHeader* grd_lon_dropshadow_at = nullptr;

namespace {

stGroundCollHeader** const l_globals[clCreateHitData::FILE_COUNT] = {
    &grd_chi_HIT,         &grd_lon_HIT,         &grd_san_HIT,         &grd_ny_HIT,
    &grd_chi_drop_shadow, &grd_lon_drop_shadow, &grd_san_drop_shadow, &grd_lon_dropshadow_at};

}  // namespace

const char* const clCreateHitData::FILES[FILE_COUNT] = {
    "data/hit/grd_chi_HIT.bin",         "data/hit/grd_lon_HIT.bin",
    "data/hit/grd_san_HIT.bin",         "data/hit/grd_ny_HIT.bin",
    "data/hit/grd_chi_drop_shadow.bin", "data/hit/grd_lon_drop_shadow.bin",
    "data/hit/grd_san_drop_shadow.bin", "data/hit/grd_lon_dropshadow_at.bin"};

clCreateHitData::~clCreateHitData() {
    for (stGroundCollHeader** g : l_globals) *g = nullptr;
}

bool clCreateHitData::load(std::string& failedPath) {
    for (int i = 0; i < FILE_COUNT; ++i) {
        // Opening at the end makes tellg() return the file size.
        std::ifstream in(FILES[i], std::ios::binary | std::ios::ate);
        bool ok = static_cast<bool>(in);
        std::streamoff size = ok ? static_cast<std::streamoff>(in.tellg()) : -1;
        ok = ok && size >= 0;
        if (ok) {
            // The extra word covers a size that is not a multiple of 4 and gives an empty file a
            // buffer too: 10 bytes take 3 words.
            m_buffer[i].assign(static_cast<size_t>(size) / 4 + 1, 0);
            in.seekg(0);
            ok = static_cast<bool>(in.read(reinterpret_cast<char*>(m_buffer[i].data()), size));
        }
        stGroundCollHeader* h =
            ok ? clGroundColl::mapping(m_buffer[i].data(), static_cast<size_t>(size)) : nullptr;
        if (!h) {
            // One bad file withdraws the headers already published, so users see either the full
            // set or none.
            for (stGroundCollHeader** g : l_globals) *g = nullptr;
            failedPath = FILES[i];
            return false;
        }
        *l_globals[i] = h;
    }
    return true;
}
