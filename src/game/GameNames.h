// The name lookups and the player-entry accessors of clGame, inline.
#pragma once

#include <cstring>

#include "game/GameNameTable.h"

// clGame must already be defined where this header is included. Null and unmatched text come back
// as GAME_MODE_NONE, which a caller cannot tell from the text "None".
inline enGameMode clGame::GetMode(const char* text) {
    return enGameMode(nsGameNameTable::Find(nsGameNameTable::kModeNames, text));
}
// An id outside 0..4 selects the object's own mode: -1 with m_mode 3 gives "Time Attack". If
// m_mode is out of range too, the result is "None" rather than a read past the table.
inline const char* clGame::GetModeName(enGameMode mode) const {
    int m = (mode < 0 || mode > 4) ? m_mode : mode;
    return (m >= 0 && m <= 4) ? nsGameNameTable::kModeNames[m] : nsGameNameTable::kModeNames[0];
}
inline enGameCourseId clGame::GetCourse(const char* text) {
    return enGameCourseId(nsGameNameTable::Find(nsGameNameTable::kCourseNames, text));
}
// The same two-stage choice on m_course: 5 with m_course 2 gives "London".
inline const char* clGame::GetCourseName(enGameCourseId course) const {
    int c = (course < 0 || course > 4) ? m_course : course;
    return (c >= 0 && c <= 4) ? nsGameNameTable::kCourseNames[c] : nsGameNameTable::kCourseNames[0];
}
inline enGameCarId clGame::GetCarId(const char* text) {
    return enGameCarId(nsGameNameTable::Find(nsGameNameTable::kCarNames, text));
}
inline const char* clGame::GetCarIdName(enGameCarId car) { return nsGameNameTable::CarName(car); }
inline enGameTransmission clGame::GetTransmission(const char* text) {
    return enGameTransmission(nsGameNameTable::Find(nsGameNameTable::kTransmissionNames, text));
}
inline const char* clGame::GetTransmissionName(enGameTransmission t) {
    return nsGameNameTable::TransmissionName(t);
}
// This table has no "None", so daytime is also the answer for null or unknown text.
inline enGameTime clGame::GetGameTime(const char* text) {
    return enGameTime(nsGameNameTable::Find(nsGameNameTable::kGameTimeNames, text));
}
// Everything from 1 up counts as night, so 5 gives "Night" and -1 gives "DayTime".
inline const char* clGame::GetGameTimeName(enGameTime t) {
    return nsGameNameTable::kGameTimeNames[t < 1 ? 0 : 1];
}
inline enGameType clGame::GetType(const char* text) {
    return enGameType(nsGameNameTable::Find(nsGameNameTable::kTypeNames, text));
}
// An m_type outside 0..2 gives null here, unlike the mode and course names.
inline const char* clGame::GetTypeName() const {
    return (m_type >= 0 && m_type <= 2) ? nsGameNameTable::kTypeNames[m_type] : nullptr;
}
// Falls back to m_scene only for ids outside 0..34. Scene 20 is in range but unnamed, so it gives
// the empty text, not the current scene's name.
inline const char* clGame::GetSceneName(enGameScene scene) const {
    int s = (scene < 0 || scene > 34) ? m_scene : scene;
    const char* name = (s >= 0 && s <= 34) ? nsGameNameTable::kSceneNames[s] : nullptr;
    return name ? name : "";
}

inline void clGame::SetStGamePlayer(stGamePlayer* p, enGamePlayer kind) {
    if (kind >= 1 && kind <= 7) p->m_kind = kind;
}
inline enGamePlayer clGame::GetStGamePlayer(const stGamePlayer* p) { return p->m_kind; }
// 0 or 9 keeps the earlier car, and the caller gets no sign that the value was refused.
inline void clGame::SetStGamePlayerCarId(stGamePlayer* p, enGameCarId car) {
    if (car >= 1 && car <= 8) p->m_car = car;
}
inline enGameCarId clGame::GetStGamePlayerCarId(const stGamePlayer* p) { return p->m_car; }
inline const char* clGame::GetStGamePlayerCarIdName(const stGamePlayer* p) { return GetCarIdName(p->m_car); }
inline void clGame::SetStGamePlayerTransmission(stGamePlayer* p, enGameTransmission t) {
    if (t >= 1 && t <= 2) p->m_transmission = t;
}
inline enGameTransmission clGame::GetStGamePlayerTransmission(const stGamePlayer* p) {
    return p->m_transmission;
}
inline const char* clGame::GetStGamePlayerTransmissionName(const stGamePlayer* p) {
    return GetTransmissionName(p->m_transmission);
}
inline void clGame::SetStGamePlayerColor(stGamePlayer* p, int colour) { p->m_parts.m_bodyColor = colour; }
inline int clGame::GetStGamePlayerColor(const stGamePlayer* p) { return p->m_parts.m_bodyColor; }
inline void clGame::SetStGamePlayerParts(stGamePlayer* p, const stCarParts& parts) { p->m_parts = parts; }
// Hands out the entry's own parts, not a copy: writes through the pointer change the entry,
// including the colour that GetStGamePlayerColor reads. It is valid only while the entry lives.
inline stCarParts* clGame::GetStGamePlayerParts(stGamePlayer* p) { return &p->m_parts; }
// Null is a way to clear the name; a longer text is cut, so "ABCD" is stored as "ABC".
inline void clGame::SetStGamePlayerName(stGamePlayer* p, const char* text) {
    std::memset(p->m_name, 0, sizeof p->m_name);
    if (!text) return;
    // Three letters at most, so the name stays terminated.
    for (int i = 0; i < 3 && text[i]; ++i) p->m_name[i] = text[i];
}
inline const char* clGame::GetStGamePlayerName(const stGamePlayer* p) { return p->m_name; }
// A digit after the first -1 is dropped: 1, 2, -1, 5 stores 1, 2 and leaves the rest at -1. The
// wipe comes first, so pin must not point into the same entry's m_pin.
inline void clGame::SetStGamePlayerPinCode(stGamePlayer* p, const int8_t* pin) {
    std::memset(p->m_pin, -1, sizeof p->m_pin);
    if (!pin) return;
    for (int i = 0; i < 12 && pin[i] != -1; ++i) p->m_pin[i] = pin[i];
}
inline const int8_t* clGame::GetStGamePlayerPinCode(const stGamePlayer* p) { return p->m_pin; }
inline void clGame::SetDummyGhostId(stGamePlayer* p, const clGhostId& id) { p->m_dummyId = id; }
inline const clGhostId& clGame::GetDummyGhostId(const stGamePlayer* p) { return p->m_dummyId; }
