// The record export to the operator's USB stick: what it reads of the layers
// above the store (the game clock, the cabinet's serial number and stick
// device, the player database), given by the caller, and its pieces that a
// test checks on their own.
#pragma once

#include <functional>
#include <string>

#include "testmode/TestMode.h"

struct clTestMode::stExportSource {
    int year = 2011, month = 1, day = 1;
    long long timeOfDay = 0;  // seconds since midnight of the game clock
    std::string serial;       // the serial-number text
    std::string device = "/dev/sdb1";
    unsigned uid = 0;  // the mount's file owner: the program's own user
    int pinPlayers = 0;
    int nonPinPlayers[4] = {};  // by course index
    // Writes the player records' XML there; null without a player database.
    std::function<bool(const std::string& path)> dump;
    // Whether the folder holds another file system than its parent; null:
    // compares the two devices.
    std::function<bool(const std::string& folder)> isMountPoint;
    int commandTimeoutMs = 30000;
};

namespace nsTestModeExport {

enum { PHOTO_W = 120, PHOTO_H = 160, PHOTO_BYTES = PHOTO_W * PHOTO_H * 3, BMP_BYTES = PHOTO_BYTES + 26 };

// The digits of the serial text read as one decimal number (its last 18).
long long SerialNumber(const std::string& text);
// "<serial>_<y>_<m>_<d>_<hours>_<minutes>".
std::string ExportName(const clTestMode::stExportSource& source);
// The BMP of one photo's pixels: a 12-byte core header, BGR pixels.
std::string PhotoBmp(const unsigned char* rgb);
bool IsMountPoint(const std::string& folder);

}  // namespace nsTestModeExport
