// The car parts' display names, their ids read from text, and the record a
// displayed car is built from. The ids themselves are in game/CarPartIds.h.
#pragma once

#include <cstdint>

#include "game/CarPartIds.h"
#include "game/GameEnum.h"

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
// Exact, case-sensitive match in table order; null or no match gives 0.
enCarPartsAeroId GetAeroId(const char* text);
enCarPartsFinId GetFinId(const char* text);
enCarPartsWingId GetWingId(const char* text);
enCarPartsBonnetId GetBonnetId(const char* text);
enCarPartsBodyColorId GetBodyColorId(const char* text);
enCarPartsVinylId GetVinylId(const char* text);
enCarPartsWheelId GetWheelId(const char* text);
inline const char* GetBodyColorIdName(int v) { return detail::Name(detail::kBodyColor, v); }
inline const char* GetAeroIdName(int v) { return detail::Name(detail::kAero, v); }
inline const char* GetFinIdName(int v) { return detail::Name(detail::kFin, v); }
inline const char* GetWingIdName(int v) { return detail::Name(detail::kWing, v); }
inline const char* GetBonnetIdName(int v) { return detail::Name(detail::kBonnet, v); }
inline const char* GetVinylIdName(int v) { return detail::Name(detail::kVinyl, v); }
inline const char* GetWheelIdName(int v) { return detail::Name(detail::kWheel, v); }
}  // namespace CarParts

// What a displayed car is built from. Setters keep a value only inside its
// range, so a bad id from a record or a linked cabinet leaves the default.
class clCarConstructParam {
public:
    clCarConstructParam() = default;
    clCarConstructParam(bool screen, enGameCarId car, enCarPartsBodyColorId colour, enCarPartsVinylId vinyl,
                        enCarPartsAeroId aero, enCarPartsFinId fin, enCarPartsWingId wing,
                        enCarPartsBonnetId bonnet, enCarPartsWheelId wheel, bool nitro);
    ~clCarConstructParam() = default;

    void SetScreenEnv(bool screen) { m_screen = screen; }
    void SetNitro(bool nitro) { m_nitro = nitro; }
    void SetCarId(enGameCarId car);
    void SetColorId(enCarPartsBodyColorId colour);
    void SetVinylId(enCarPartsVinylId vinyl);
    void SetAeroId(enCarPartsAeroId aero);
    void SetFinId(enCarPartsFinId fin);
    void SetWingId(enCarPartsWingId wing);
    void SetBonnetId(enCarPartsBonnetId bonnet);
    void SetWheelId(enCarPartsWheelId wheel);
    void SetStageId(enGameCourseId stage);
    void SetParts(const stCarParts& parts);
    stCarParts GetParts() const;

    bool m_screen = false;
    enGameCarId m_car = enGameCarId(7);
    int32_t m_parts[7] = {1, 1, 1, 1, 1, 1, 1};  // in the order of stCarParts
    enGameCourseId m_stage = GAME_COURSE_NONE;
    bool m_nitro = false;
};
