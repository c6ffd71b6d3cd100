// The merge bundle: one player's record, photo and runs as a linked cabinet
// sends them, already unpacked (little-endian):
//   0   4      marker, four bytes 0xFF
//   4   1      0
//   5   1      course index 0..3 of a guest record; 0xFF for a PIN record
//   8   4      total length (header + parts)
//   12  4      header length, 1576
//   16  6 x 4  size of parts 0..5 (0 = absent)
//   40  6x256  save-relative file name of each part, zero-terminated
//   1576       the parts' data, back to back in part order
// A PIN bundle holds the record, the photo and the runs of courses 1..4; a
// guest bundle the record, the photo and the run of its course.
//
// Check() is what the link thread runs before a bundle takes a merge slot. It
// reads only the bundle and constant tables, and accepts a bundle only when
// every part it names lies inside it and every name is the one the sending
// side builds for the player in the record: a linked cabinet can then write
// only the files of the player it sends.
#pragma once

#include <cstdint>

namespace nsMergeBundle {

constexpr int HEADER_SIZE = 1576;
constexpr int PART_COUNT = 6;
constexpr int NAME_SIZE = 256;
constexpr int OFS_COURSE = 5;
constexpr int OFS_TOTAL = 8;
constexpr int OFS_HEADER = 12;
constexpr int OFS_SIZES = 16;
constexpr int OFS_NAMES = 40;
constexpr int RECORD_ID_OFS = 4;  // the record's id: bytes 4..15 of part 0
constexpr uint8_t PIN_COURSE = 0xFF;

int32_t ReadI32(const char* bundle, int offset);
inline int32_t PartSize(const char* bundle, int part) { return ReadI32(bundle, OFS_SIZES + 4 * part); }
inline const char* PartName(const char* bundle, int part) { return bundle + OFS_NAMES + NAME_SIZE * part; }

// The name the sending side gives part `part` of the player `id` (the raw 12
// bytes of a record's id); "" when the part has no name for that player.
// `course` is the guest record's course index 0..3 (unused for a PIN player).
// Writes at most NAME_SIZE bytes into out and returns out.
const char* ExpectedName(const uint8_t id[12], bool pin, int course, int part, char (&out)[NAME_SIZE]);

bool Check(bool pin, const char* bundle, int size);

}  // namespace nsMergeBundle
