/*
 * Translates between game ids and names, using static tables for the names and installable hooks
 * for whatever depends on the running game.
 */
#include "engine/ekExtEnum.h"

#include "game/GameNameTable.h"

namespace ek {

// Null is a constant initialiser, set before any constructor of a global object runs, so a hook
// installed by one is not overwritten.
enGameCarId (*pGameEntryCar)(int entry) = nullptr;
enGameTransmission (*pGameEntryTransmission)(int entry) = nullptr;
const char* (*pGameModeName)(enGameMode mode) = nullptr;
const char* (*pGameCourseName)(enGameCourseId course) = nullptr;

const char* GetECarTypeName(enGameCarId entry) {
    // Without a hook the name shown is that of GAME_CAR_NONE.
    return nsGameNameTable::CarName(pGameEntryCar ? pGameEntryCar(entry) : GAME_CAR_NONE);
}

const char* GetETransmissionName(enGameTransmission entry) {
    return nsGameNameTable::TransmissionName(pGameEntryTransmission ? pGameEntryTransmission(entry)
                                                                    : GAME_TRANSMISSION_NONE);
}

enGameCarId GetECarType_FromName(const char* name) {
    return enGameCarId(nsGameNameTable::Find(nsGameNameTable::kCarNames, name));
}
enGameTransmission GetETransmission_FromName(const char* name) {
    return enGameTransmission(nsGameNameTable::Find(nsGameNameTable::kTransmissionNames, name));
}

// Without the hook this gives an empty string and not a table name, so callers need no null check
// in that case.
const char* GetEGameModeName(enGameMode mode) { return pGameModeName ? pGameModeName(mode) : ""; }

enGameMode GetEGameMode_FromName(const char* name) {
    return enGameMode(nsGameNameTable::Find(nsGameNameTable::kModeNames, name));
}

}  // namespace ek
