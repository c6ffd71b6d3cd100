// A line reader for single test values in a text file: a line holding the
// label, and on the next line the value, possibly between braces and followed
// by a comma ("DummyInt" then "{ 12 },"). Failures are reported through
// ek::MesPrint and give the default; nothing in a race calls it.
#pragma once

#include <cstdio>

namespace ek {

class CFileBase {
public:
    std::FILE* fp = nullptr;
    char sFileName[128] = {};
    char sLine[256] = {};

    CFileBase() = default;
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;
    ~CFileBase() { Close(); }

    // Opens a path of 1 to 127 characters for reading.
    bool Open(const char* path);
    void Close();
    // Reads lines until one contains the label (it stays in sLine); false at
    // the end of the file, after reporting it.
    bool MoveToLabel(const char* label);
};

// Every ",", "{" and "}" becomes a blank, in place.
void BraceColonToSpace(char* s);
// Removes every tab, line feed and blank, in place.
void CutBlank(char* s);

// The value under "DummyInt" (default 1) and "DummyFloat" (default 0.0).
int LoadDummyInt(const char* path);
float LoadDummyFloat(const char* path);

}  // namespace ek
