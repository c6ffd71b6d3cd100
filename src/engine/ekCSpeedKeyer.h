// Speed table writers: developer recorders that turn a drive along the course
// into text lines of speed tables, to paste into the course data. Whoever
// records feeds them the car's road frame and absolute speed (mm/s) once per
// step; nothing in a race calls them. One recording at a time per writer;
// they append to their file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/ekCSlit.h"

namespace ek {

// Writes a line whenever a new 20 m step begins with a speed far enough from
// the last line's.
class CSpeedKeyer {
public:
    static std::FILE* fp;
    static float fAZ_;
    static float fAbsSpeed_;
    static int32_t eAreaId_;
    static bool bWriteOk_;

    // Opens the file for appending unless one is open, resets the state and
    // writes the opening line. False when no file is open afterwards.
    static bool FileOpen(const char* path);
    // Does nothing without an open file.
    static void Sampling(const CSlit& frame, float absSpeed);
    // Writes the closing line and closes; false when a write or the close
    // failed, and without an open file, where it does nothing.
    static bool FileClose();
    // The speed change (mm/s) a new line needs at this speed.
    static float GetSpeedStep(float absSpeed);
};

// Writes the speed at the start of every speed row of the course tables.
class CSpeedSampler {
public:
    static std::FILE* fp;
    static float fAZ_;
    static int32_t eAreaId_;
    static bool bWriteOk_;

    static bool FileOpen(const char* path);
    static void Sampling(const CSlit& frame, float absSpeed);
    static bool FileClose();
};

}  // namespace ek
