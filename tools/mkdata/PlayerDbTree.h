// Writers of player database files for tests, benchmarks and playerdb: the
// three record files, gzip-compressed runs and photos, all through the save
// system into save0/ and save1/ below the current directory, and two sample
// trees. The run command's data tree holds no player database.
#pragma once

#include <string>
#include <vector>

#include "common/DateTime.h"
#include "game/ghost/GhostPlayerData.h"

namespace nsPlayerDbTree {

constexpr unsigned PHOTO_SIZE = 120 * 160 * 3;

// A generated record: id, date and a PIN of digits derived from the number
// (pinDigits < 0: unset PIN).
stGhostPinPlayerData MakePin(int number, int pcb, const clDateTime& date, long long pinDigits = -1);
stGhostNonPinPlayerData MakeNonPin(int number, int pcb, const clDateTime& date, int skill = 3);
// A PIN of up to 12 digits given as text ("1234" sets four digits).
tdPinCode PinFromDigits(const std::string& digits);

bool WritePin(const stGhostPinPlayerData& r);
bool WriteNonPin(const stGhostNonPinPlayerData& r, int course);
bool WriteLast(const stGhostLastPlayData& r, int course);
// Raw bytes under a save-relative name (damaged or short record files).
bool WriteRaw(const std::string& name, const std::string& bytes);
// A small gzip-compressed run and a photo of the id on the course.
bool WriteTrail(const clGhostId& id, int course);
bool WritePhoto(const clGhostId& id, int course);
// Record, runs of every course and photo.
bool WritePinWithFiles(const stGhostPinPlayerData& r);
bool WriteNonPinWithFiles(const stGhostNonPinPlayerData& r, int course);

// A few PIN players with mates, course mates and DMY mates, guest runs on
// every course, last plays, runs and photos, and orphan run and photo files.
struct stSmallTree {
    std::vector<clGhostId> pins;
    std::vector<clGhostId> nonPins[4];
    std::vector<std::string> orphans;  // save-relative
};
stSmallTree WriteSmallTree(const clDateTime& now);

// 1001 PIN records with distinct dates (the oldest first in number order),
// 205 guest records on Chicago and 200 on each other course, some on each
// side of the 5-day limit, with their runs and photos when `files` is set.
void WriteFullTree(const clDateTime& now, bool files, int pinCount = 1001, int chicagoCount = 205,
                   int otherCount = 200);

}  // namespace nsPlayerDbTree
