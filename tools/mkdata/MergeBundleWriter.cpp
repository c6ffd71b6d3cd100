/*
 * Builds merge bundles in memory from a player record. Pin and NonPin list the named parts, with
 * the record first and then filler bytes for photo and runs. Assemble puts that list behind a
 * fixed-size header, where a part's index selects its size and name slot, so an absent part stays
 * in the list as an empty entry.
 */
#include "mkdata/MergeBundleWriter.h"

#include <cstring>

#include "game/MergeBundle.h"
#include "game/ghost/GhostData.h"
#include "mkdata/PlayerDbTree.h"

namespace nsMergeBundleWriter {

namespace {

void PutI32(std::vector<char>& b, int offset, int32_t v) {
    for (int i = 0; i < 4; ++i) b[offset + i] = char(uint32_t(v) >> (8 * i) & 0xFF);
}

// Byte i is (7i + seed) mod 256: seed 3 gives 3, 10, 17, so files with neighbouring seeds differ
// from the first byte.
std::string Filled(unsigned n, unsigned seed) {
    std::string s(n, '\0');
    for (unsigned i = 0; i < n; ++i) s[i] = char((i * 7 + seed) & 0xFF);
    return s;
}

}  // namespace

std::vector<char> Assemble(uint8_t course, const std::vector<stPart>& parts) {
    using namespace nsMergeBundle;
    std::vector<char> b(HEADER_SIZE, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char(0xFF);
    b[OFS_COURSE] = char(course);
    PutI32(b, OFS_HEADER, HEADER_SIZE);
    for (size_t k = 0; k < parts.size() && k < PART_COUNT; ++k) {
        PutI32(b, OFS_SIZES + 4 * int(k), int32_t(parts[k].data.size()));
        // Longer names are cut; the header's zero fill supplies the terminator.
        std::strncpy(&b[OFS_NAMES + NAME_SIZE * k], parts[k].name.c_str(), NAME_SIZE - 1);
        b.insert(b.end(), parts[k].data.begin(), parts[k].data.end());
    }
    // Written last, because the total counts the header and the parts appended above.
    PutI32(b, OFS_TOTAL, int32_t(b.size()));
    return b;
}

std::string RecordBytes(const stGhostPinPlayerData& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
std::string RecordBytes(const stGhostNonPinPlayerData& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::vector<char> Pin(const stGhostPinPlayerData& r, bool photo, int runs, unsigned runBytes) {
    const clGhostId& id = r.GetId();
    std::vector<stPart> parts(6);
    parts[0] = {nsGhostData::GetGhostFileName(id, 0), RecordBytes(r)};
    if (photo)
        parts[1] = {nsGhostData::GetPhotoFileName(id, 0), Filled(nsPlayerDbTree::PHOTO_SIZE, id.m_number)};
    // Course c uses slot 1 + c: runs = 5 fills slots 2 and 4, leaving 3 and 5 empty.
    for (int c = 1; c <= 4; ++c)
        if (runs >> (c - 1) & 1)
            parts[1 + c] = {nsGhostData::GetTrailFileName(id, c), Filled(runBytes, id.m_number + c)};
    return Assemble(nsMergeBundle::PIN_COURSE, parts);
}

std::vector<char> NonPin(const stGhostNonPinPlayerData& r, int course, unsigned runBytes) {
    const clGhostId& id = r.GetId();
    return Assemble(
        uint8_t(course - 1),
        {{nsGhostData::GetGhostFileName(id, course), RecordBytes(r)},
         {nsGhostData::GetPhotoFileName(id, course), Filled(nsPlayerDbTree::PHOTO_SIZE, id.m_number)},
         {nsGhostData::GetTrailFileName(id, course), Filled(runBytes, id.m_number + course)}});
}

}  // namespace nsMergeBundleWriter
