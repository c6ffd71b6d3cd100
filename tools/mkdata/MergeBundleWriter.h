// Merge bundles as a linked cabinet sends them, for tests, benchmarks and the
// fuzz corpus: header, part sizes and names, then the parts back to back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ghost/GhostPlayerData.h"

namespace nsMergeBundleWriter {

struct stPart {
    std::string name;  // save-relative
    std::string data;
};

// Byte 5 is `course` (0xFF for a PIN player); at most six parts, the rest absent.
std::vector<char> Assemble(uint8_t course, const std::vector<stPart>& parts);

// The record's bytes as the store keeps them.
std::string RecordBytes(const stGhostPinPlayerData& r);
std::string RecordBytes(const stGhostNonPinPlayerData& r);

// A PIN player's bundle: the record, the photo when `photo`, and a run of
// `runBytes` bytes for each course c (1..4) whose bit c - 1 is set in `runs`.
std::vector<char> Pin(const stGhostPinPlayerData& r, bool photo, int runs, unsigned runBytes = 512);
// A guest's bundle for course c (1..4): record, photo and run.
std::vector<char> NonPin(const stGhostNonPinPlayerData& r, int course, unsigned runBytes = 512);

}  // namespace nsMergeBundleWriter
