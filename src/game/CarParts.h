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

// Display names of the part ids; "unknown" outside a table.
namespace CarParts {
namespace detail {
template <int N>
inline const char* Name(const char* const (&t)[N], int v) {
    return (v < 0 || v >= N) ? "unknown" : t[v];
}
inline const char* const kBodyColor[] = {"None",     "Color 01", "Color 02", "Color 03", "Color 04",
                                         "Color 05", "Color 06", "Color 07", "Color 08"};
inline const char* const kAero[] = {"None", "NotUse", "Set"};
inline const char* const kFin[] = {"None", "NotUse", "Set"};
inline const char* const kWing[] = {"None", "Default", "GT-Wing Straight", "GT-Wing 3D"};
inline const char* const kBonnet[] = {"None",          "Default", "Aero", "Carbon", "Engine(Body Color)",
                                      "Engine(Carbon)"};
inline const char* const kVinyl[] = {
    "None",           "Default",        "Line Single", "Line Double", "Line Tire Track", "Fire Solid",
    "Fire Gradation", "Fire Paint",     "Trival 01",   "Trival 02",   "Drelo Blinko",    "Drelo Vortex",
    "Competition 01", "Competition 02", "Japanism 01", "Japanism 02", "Graffiti 01",     "Graffiti 02"};
inline const char* const kWheel[] = {"None",
                                     "Default",
                                     "RE30 - Bronze",
                                     "RE30 - Chrome Silver",
                                     "TE37 - Bronze",
                                     "TE37 - White",
                                     "GT-C - Mercury Silver",
                                     "GT-C - Spark Silver",
                                     "Sebring Superior EX - Diamond Cut/Side Diamond Black",
                                     "Sebring Superior EX - Shining Silver",
                                     "BL-10-SX - Triple Chrome Plated",
                                     "BL-10-SX - Spark Silver",
                                     "X401 - Triple Chrome Plated",
                                     "X401 - Deep Black"};
}  // namespace detail
inline const char* GetBodyColorIdName(int v) { return detail::Name(detail::kBodyColor, v); }
inline const char* GetAeroIdName(int v) { return detail::Name(detail::kAero, v); }
inline const char* GetFinIdName(int v) { return detail::Name(detail::kFin, v); }
inline const char* GetWingIdName(int v) { return detail::Name(detail::kWing, v); }
inline const char* GetBonnetIdName(int v) { return detail::Name(detail::kBonnet, v); }
inline const char* GetVinylIdName(int v) { return detail::Name(detail::kVinyl, v); }
inline const char* GetWheelIdName(int v) { return detail::Name(detail::kWheel, v); }
}  // namespace CarParts
