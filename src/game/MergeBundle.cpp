/*
 * Decides whether a received merge bundle may be used. Check first proves that the header and part
 * sizes fit the received bytes, then takes the player id from part 0 and compares each stored file
 * name with the one ExpectedName builds from that id. The order matters, because the id and names
 * are read only after the sizes have been verified.
 */
#include "game/MergeBundle.h"

#include <cstdio>
#include <cstring>

#include "game/Game.h"
#include "game/ghost/GhostId.h"

namespace nsMergeBundle {

// Assembled from single bytes, so neither the alignment of the bundle nor the byte order of the
// host matters. Four 0xFF bytes give -1.
int32_t ReadI32(const char* bundle, int offset) {
    const auto* p = reinterpret_cast<const uint8_t*>(bundle + offset);
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// The same names as nsGhostData's, built from the constant course table only:
// the game object's course text is not read on the link thread.
const char* ExpectedName(const uint8_t id[12], bool pin, int course, int part, char (&out)[NAME_SIZE]) {
    // Set first, so that the early returns below hand back an empty name.
    out[0] = 0;
    const int32_t type = static_cast<int32_t>(ReadU32(id));
    // clGhostId::getFileName's stem: type name, cabinet, number.
    char stem[64];
    std::snprintf(stem, sizeof stem, "%s-%u-%06u", GetGhostTypeName(clGhostId::emGhostType(type)),
                  ReadU32(id + 8), ReadU32(id + 4));
    const char* const* courses = nsGameNameTable::kCourseNames;
    if (pin) {
        if (type != clGhostId::PPL) return out;
        // Parts 2..5 take courses[1] to courses[4], so part 2 is the run of the first course.
        if (part == 0)
            std::snprintf(out, NAME_SIZE, "ghost/player/pinplayer/%s.gst", stem);
        else if (part == 1)
            std::snprintf(out, NAME_SIZE, "ghost/camera/%s_Camera.bin", stem);
        else if (part >= 2 && part <= 5)
            std::snprintf(out, NAME_SIZE, "ghost/trail/%s_%s.bin", stem, courses[part - 1]);
        return out;
    }
    if (type != clGhostId::NPL || course < 0 || course > 3) return out;
    // The guest index starts at 0 and the first course is at table entry 1, hence the + 1.
    const char* c = courses[course + 1];
    if (part == 0)
        std::snprintf(out, NAME_SIZE, "ghost/player/nonpinplayer/%s_%s.gst", stem, c);
    else if (part == 1)
        std::snprintf(out, NAME_SIZE, "ghost/camera/%s_%s_Camera.bin", stem, c);
    else if (part == 2)
        std::snprintf(out, NAME_SIZE, "ghost/trail/%s_%s.bin", stem, c);
    return out;
}

bool Check(bool pin, const char* bundle, int size) {
    if (!bundle || size < HEADER_SIZE) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(bundle);
    if (b[0] != 0xFF || b[1] != 0xFF || b[2] != 0xFF || b[3] != 0xFF) return false;
    const int course = b[OFS_COURSE];
    if (pin ? course != PIN_COURSE : course > 3) return false;
    if (ReadI32(bundle, OFS_HEADER) != HEADER_SIZE) return false;
    const int32_t total = ReadI32(bundle, OFS_TOTAL);
    if (total > size) return false;
    // Summed in 64 bits, since several sizes near the 32-bit limit would wrap around. Negative
    // sizes are refused before they could offset a large one.
    int64_t end = HEADER_SIZE;
    for (int k = 0; k < PART_COUNT; ++k) {
        const int32_t n = PartSize(bundle, k);
        if (n < 0) return false;
        end += n;
    }
    if (end > total) return false;
    // Sixteen bytes cover the id, which is 12 bytes at offset 4. This also makes part 0 mandatory.
    if (PartSize(bundle, 0) < 16) return false;
    if (!pin)
        for (int k = 3; k < PART_COUNT; ++k)
            if (PartSize(bundle, k) != 0) return false;
    uint8_t id[12];
    std::memcpy(id, b + HEADER_SIZE + RECORD_ID_OFS, sizeof id);
    for (int k = 0; k < PART_COUNT; ++k) {
        if (PartSize(bundle, k) == 0) continue;
        const char* name = PartName(bundle, k);
        // The terminator must lie within the field before strcmp may read the name.
        if (!std::memchr(name, 0, NAME_SIZE)) return false;
        char want[NAME_SIZE];
        ExpectedName(id, pin, course, k, want);
        if (want[0] == 0 || std::strcmp(name, want) != 0) return false;
    }
    return true;
}

}  // namespace nsMergeBundle
