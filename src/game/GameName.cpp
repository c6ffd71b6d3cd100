// The name tables of clGame and the player-entry accessors.
#include <cstring>

#include "game/Game.h"

namespace {

// Order and spelling both matter in these tables: the position is the enumeration value, and the
// text is what Find compares against.
const char* const kModeNames[] = {"None", "Single", "Battle", "Time Attack", "Debug"};
const char* const kCourseNames[] = {"None", "Chicago", "London", "San Francisco", "New York"};
const char* const kCarNames[] = {"None",       "Subaru Impreza", "Mazda RX-7 FC3S",
                                 "Mazda RX-8", "Mazda Roadster", "Nissan Z34",
                                 "Nissan R34", "Mazda RX-7",     "Mitubishi EvoX"};
const char* const kTransmissionNames[] = {"None", "AT", "MT"};
const char* const kGameTimeNames[] = {"DayTime", "Night"};
const char* const kTypeNames[] = {"GDI", "LOCA TEST", "MASTER"};
// Only entries 0 to 15 are written out; the language sets the remaining 19 to null.
const char* const kSceneNames[35] = {
    "None",           "Title",       "Select [MODE}", "Select [CAR]", "Select [COURSE]", "Camera",
    "Camera Wait",    "Battle Wait", "Race Start",    "Race Play",    "Race End",        "Pin Information",
    "Pin Opereation", "Game Over",   "Test Mode",     "Debug Menu"};

// The length comes from the array type, so the loop follows a table that grows. The match is exact
// and case-sensitive: "Time Attack" gives 2 in the mode table, while "time attack", null or
// unknown text gives 0, the same result as a match on the first entry.
template <int N>
int Find(const char* const (&table)[N], const char* text) {
    if (!text) return 0;
    // The null test must come before strcmp, which cannot take a null pointer.
    for (int i = 0; i < N; ++i)
        if (table[i] && std::strcmp(table[i], text) == 0) return i;
    return 0;
}

}  // namespace

enGameMode clGame::GetMode(const char* text) { return enGameMode(Find(kModeNames, text)); }
// An id out of range stands for the current mode: -1 with m_mode 2 gives "Battle". The second
// check covers m_mode itself being out of range, which gives "None".
const char* clGame::GetModeName(enGameMode mode) const {
    int m = (mode < 0 || mode > 4) ? m_mode : mode;
    return (m >= 0 && m <= 4) ? kModeNames[m] : kModeNames[0];
}
enGameCourseId clGame::GetCourse(const char* text) { return enGameCourseId(Find(kCourseNames, text)); }
const char* clGame::GetCourseName(enGameCourseId course) const {
    int c = (course < 0 || course > 4) ? m_course : course;
    return (c >= 0 && c <= 4) ? kCourseNames[c] : kCourseNames[0];
}
enGameCarId clGame::GetCarId(const char* text) { return enGameCarId(Find(kCarNames, text)); }
// No current car is consulted here: 0 and below give "None", and 9 gives entry 1, "Subaru
// Impreza".
const char* clGame::GetCarIdName(enGameCarId car) { return kCarNames[car < 1 ? 0 : (car > 8 ? 1 : car)]; }
enGameTransmission clGame::GetTransmission(const char* text) {
    return enGameTransmission(Find(kTransmissionNames, text));
}
const char* clGame::GetTransmissionName(enGameTransmission t) {
    return kTransmissionNames[t < 1 ? 0 : (t > 2 ? 1 : t)];
}
// Entry 0 is a real value in this table, so null or unknown text reads as daytime.
enGameTime clGame::GetGameTime(const char* text) { return enGameTime(Find(kGameTimeNames, text)); }
const char* clGame::GetGameTimeName(enGameTime t) { return kGameTimeNames[t < 1 ? 0 : 1]; }
enGameType clGame::GetType(const char* text) { return enGameType(Find(kTypeNames, text)); }
const char* clGame::GetTypeName() const {
    return (m_type >= 0 && m_type <= 2) ? kTypeNames[m_type] : nullptr;
}
// The result can be null, since scenes 16 to 34 have no name; test it before use as text. An id of
// 40 with m_scene 9 gives "Race Play".
const char* clGame::GetSceneName(enGameScene scene) const {
    int s = (scene < 0 || scene > 34) ? m_scene : scene;
    return (s >= 0 && s <= 34) ? kSceneNames[s] : nullptr;
}

// A kind outside 1..7 leaves the entry as it was, so passing 0 does not reset it to none.
void clGame::SetStGamePlayer(stGamePlayer* p, enGamePlayer kind) {
    if (kind >= 1 && kind <= 7) p->m_kind = kind;
}
enGamePlayer clGame::GetStGamePlayer(const stGamePlayer* p) { return p->m_kind; }
void clGame::SetStGamePlayerCarId(stGamePlayer* p, enGameCarId car) {
    if (car >= 1 && car <= 8) p->m_car = car;
}
enGameCarId clGame::GetStGamePlayerCarId(const stGamePlayer* p) { return p->m_car; }
const char* clGame::GetStGamePlayerCarIdName(const stGamePlayer* p) { return GetCarIdName(p->m_car); }
void clGame::SetStGamePlayerTransmission(stGamePlayer* p, enGameTransmission t) {
    if (t >= 1 && t <= 2) p->m_transmission = t;
}
enGameTransmission clGame::GetStGamePlayerTransmission(const stGamePlayer* p) { return p->m_transmission; }
const char* clGame::GetStGamePlayerTransmissionName(const stGamePlayer* p) {
    return GetTransmissionName(p->m_transmission);
}
// The colour is part of m_parts, so a later SetStGamePlayerParts overwrites it; set the parts
// first.
void clGame::SetStGamePlayerColor(stGamePlayer* p, int colour) { p->m_parts.m_bodyColor = colour; }
int clGame::GetStGamePlayerColor(const stGamePlayer* p) { return p->m_parts.m_bodyColor; }
void clGame::SetStGamePlayerParts(stGamePlayer* p, const stCarParts& parts) { p->m_parts = parts; }
stCarParts* clGame::GetStGamePlayerParts(stGamePlayer* p) { return &p->m_parts; }
void clGame::SetStGamePlayerName(stGamePlayer* p, const char* text) {
    // Clearing first keeps old letters out: "AB" over "XYZ" leaves no Z. It also means null
    // empties the name, and text must not point into m_name.
    std::memset(p->m_name, 0, sizeof p->m_name);
    if (!text) return;
    // Three letters at most, so the name stays terminated.
    for (int i = 0; i < 3 && text[i]; ++i) p->m_name[i] = text[i];
}
const char* clGame::GetStGamePlayerName(const stGamePlayer* p) { return p->m_name; }
void clGame::SetStGamePlayerPinCode(stGamePlayer* p, const int8_t* pin) {
    std::memset(p->m_pin, -1, sizeof p->m_pin);
    if (!pin) return;
    // Copying ends at the first -1 or after 12 digits, so a full PIN needs no end mark and a short
    // one keeps -1 in the rest.
    for (int i = 0; i < 12 && pin[i] != -1; ++i) p->m_pin[i] = pin[i];
}
const int8_t* clGame::GetStGamePlayerPinCode(const stGamePlayer* p) { return p->m_pin; }
void clGame::SetDummyGhostId(stGamePlayer* p, const clGhostId& id) { p->m_dummyId = id; }
const clGhostId& clGame::GetDummyGhostId(const stGamePlayer* p) { return p->m_dummyId; }
