// The debris colour table: a pair of colours for each of Chicago, London and
// San Francisco, and for New York a default plus one colour per course
// light. Read within its cells: a missing or short line is white.
#pragma once

#include <string>
#include <vector>

#include "common/Vector.h"

class clCSVObject;

struct stDestroyPat {
    static constexpr const char* FILE = "data/csv/break_object_light/destroy_pat.csv";
    enum { LINE_COUNT = 27 };

    clVector4f courseColors[3][2];  // [Chicago, London, San Francisco][light -2, other]
    std::vector<clVector4f> newYorkLightColors;
    clVector4f newYorkColor;
    int newYorkLightColorCount = 0;

    stDestroyPat();
};

// Fills the table from lines 1..27 of an open sheet. Returns the lines that
// were missing or had fewer than four cells (each read as white).
std::vector<int> ReadDestroyPat(const clCSVObject& csv, stDestroyPat* out);

// Reads the file (all white when it cannot be opened) and reports a missing
// or damaged file in one line on standard error.
void LoadDestroyPat(const char* path, stDestroyPat* out);

// The tint of debris on a course (1..4) for a course-light index: -2 the
// objects of no light area, -1 (and below) the others, 0.. New York's lights.
clVector4f DestroyPatColor(const stDestroyPat& table, int course, int lightIndex);
