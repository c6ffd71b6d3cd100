// The name tables of the game's enumerations, without the game object: the
// race engine's debug texts read them too, header-only.
#pragma once

#include <cstring>

#include "game/GameEnum.h"

namespace nsGameNameTable {

inline const char* const kModeNames[] = {"None", "Single", "Battle", "Time Attack", "Debug"};
inline const char* const kCourseNames[] = {"None", "Chicago", "London", "San Francisco", "New York"};
inline const char* const kCarNames[] = {"None",       "Subaru Impreza", "Mazda RX-7 FC3S",
                                        "Mazda RX-8", "Mazda Roadster", "Nissan Z34",
                                        "Nissan R34", "Mazda RX-7",     "Mitubishi EvoX"};
inline const char* const kTransmissionNames[] = {"None", "AT", "MT"};
inline const char* const kGameTimeNames[] = {"DayTime", "Night"};
inline const char* const kTypeNames[] = {"GDI", "LOCA TEST", "MASTER"};
// Scenes 16..34 have no name (null here; GetSceneName gives the empty text).
inline const char* const kSceneNames[35] = {
    "None",           "Title",       "Select [MODE}", "Select [CAR]", "Select [COURSE]", "Camera",
    "Camera Wait",    "Battle Wait", "Race Start",    "Race Play",    "Race End",        "Pin Information",
    "Pin Opereation", "Game Over",   "Test Mode",     "Debug Menu"};

template <int N>
inline int Find(const char* const (&table)[N], const char* text) {
    if (!text) return 0;
    for (int i = 0; i < N; ++i)
        if (table[i] && std::strcmp(table[i], text) == 0) return i;
    return 0;
}

// Out-of-range ids name the first model and gearbox; below 1, "None".
inline const char* CarName(enGameCarId car) { return kCarNames[car < 1 ? 0 : (car > 8 ? 1 : car)]; }
inline const char* TransmissionName(enGameTransmission t) {
    return kTransmissionNames[t < 1 ? 0 : (t > 2 ? 1 : t)];
}

}  // namespace nsGameNameTable
