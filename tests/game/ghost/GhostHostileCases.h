// Damaged and hostile record files: a valid PIN and guest record's bytes are
// changed case by case (lengths, out-of-range cars, skills, flags, dates and
// ids). Shared by the store's tests and the developer database screens.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "game/ghost/GhostData.h"

namespace nsGhostHostile {

// Copies the record's memory as it is, so the fixed offsets used below hold just as long as the
// struct layout does.
template <class R>
std::string Bytes(const R& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Writes the count with its lowest byte first. The caller must make sure that at + 8 lies within
// the string.
inline void PutDate(std::string& b, size_t at, uint64_t count) {
    for (int i = 0; i < 8; ++i) b[at + i] = char(count >> (8 * i));
}

// Changes both strings in place. Apart from the length cases, a damage function indexes fixed
// offsets without checking, so it needs freshly made, full-length records.
struct stHostile {
    std::string name;
    std::function<void(std::string& pin, std::string& guest)> damage;
};

inline std::vector<stHostile> Cases() {
    std::vector<stHostile> c;
    // A length of 28 ends just before the PIN record's car byte at offset 28. The guest record is
    // capped at 75 bytes, so the larger lengths do not pad it further.
    for (size_t len : {0, 1, 15, 16, 27, 28, 100, 3711})
        c.push_back({"length " + std::to_string(len), [len](std::string& p, std::string& g) {
                         p.resize(len);
                         g.resize(std::min<size_t>(len, 75));
                     }});
    c.push_back({"car -128", [](std::string& p, std::string& g) { p[28] = char(-128), g[20] = char(-128); }});
    c.push_back({"car 12, skills 100 and -5", [](std::string& p, std::string& g) {
                     p[28] = 12, g[20] = 12;
                     p[156] = 100, p[164] = char(-5), g[64] = 100;
                 }});
    c.push_back({"dress words and counts all ones", [](std::string& p, std::string& g) {
                     // Eight dress entries of 12 bytes each, of which the first 9 are overwritten.
                     for (int i = 0; i < 8; ++i) std::memset(&p[60 + 12 * i], 0xFF, 9);
                     std::memset(&p[30], 0xFF, 2);
                     std::memset(&g[52], 0xFF, 9);
                     // Course mates are 64 entries of 36 bytes from offset 188. They end at 188 +
                     // 64 * 36 = 2492, where the list of 100 mate ids changed in a later case
                     // begins.
                     for (int m = 0; m < 64; ++m) std::memset(&p[188 + 36 * m], 0xFF, 4);
                 }});
    c.push_back({"flags other than 0 and 1", [](std::string& p, std::string& g) {
                     p[32] = p[52] = p[53] = char(0x7F), g[24] = g[44] = g[45] = g[65] = char(0xFE);
                 }});
    c.push_back({"no date", [](std::string& p, std::string& g) {
                     PutDate(p, 36, uint64_t(clDateTime::NO_DATE)),
                         PutDate(g, 28, uint64_t(clDateTime::NO_DATE));
                 }});
    c.push_back({"dates at both ends of the count", [](std::string& p, std::string& g) {
                     // As signed 64-bit counts these are the largest and the smallest value, where
                     // adding or subtracting a span of time could overflow.
                     PutDate(p, 36, 0x7FFFFFFFFFFFFFFFull), PutDate(g, 28, 0x8000000000000000ull);
                     // The date lies 20 bytes into each course mate. Odd entries get 0 and even
                     // ones all ones, so sorting by age meets both extremes in one list.
                     for (int m = 0; m < 64; ++m) PutDate(p, 188 + 36 * m + 20, m % 2 ? 0 : ~0ull);
                 }});
    c.push_back({"ids of type 6 and numbers above 999999", [](std::string& p, std::string&) {
                     for (int m = 0; m < 100; ++m) {
                         const int32_t type = m % 2 ? 6 : 5;
                         const uint32_t big = 0xFFFFFFF0u;
                         std::memcpy(&p[2492 + 12 * m], &type, 4);
                         std::memcpy(&p[2492 + 12 * m + 4], &big, 4);
                     }
                     const uint32_t big = 0xFFFFFFFFu;
                     std::memcpy(&p[8], &big, 4);
                     std::memcpy(&p[3696 + 4], &big, 4);
                 }});
    return c;
}

}  // namespace nsGhostHostile
