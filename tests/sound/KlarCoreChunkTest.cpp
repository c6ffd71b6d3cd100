/*
 * Checks klarCoreChunkParse on byte strings built in place, first as a walk over a small WAVE file
 * and then on single inputs that are short, padded or too large. Parse wraps the call and collects
 * the result, id, size and consumed bytes in one record. A walk advances by the consumed count, so
 * that number matters as much as the id and size.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/core/KlarCoreChunk.h"
#include "sound/core/KlarCoreTypes.h"

namespace {

struct stParsed {
    int32_t result;
    std::string id;
    uint32_t size;
    uint32_t parsed;
};

stParsed Parse(const std::string& bytes, int endian = KLAR_CHUNK_LITTLE_ENDIAN) {
    // The outputs start with recognisable values, so a test can tell an id or size that the parser
    // left alone ("----", 12345) from one it stored.
    uint32_t id = KlarFourCC("----"), size = 12345, parsed = 0;
    stParsed r;
    r.result = klarCoreChunkParse(bytes.data(), uint32_t(bytes.size()), endian, &id, &size, &parsed);
    r.id.assign(reinterpret_cast<const char*>(&id), 4);
    r.size = size;
    r.parsed = parsed;
    return r;
}

// Four bytes, lowest first: Le(16) gives 10 00 00 00.
std::string Le(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST(KlarCoreChunk, WalkOfWaveHeaderSeesFormThenChunks) {
    // The RIFF header counts as a step of 12 bytes that reports the form, which lets the walk
    // enter the container. The data size of 5 is rounded up to 6 for the pad byte, so the steps 12
    // + 24 + 14 add up to the 50 bytes of the file.
    std::string file = "RIFF" + Le(0) + "WAVE" + "fmt " + Le(16) + std::string(16, 'x') + "data" + Le(5) +
                       std::string(5, 'y') + std::string(1, '\0');
    std::vector<stParsed> seen;
    for (size_t pos = 0; pos < file.size();) {
        stParsed p = Parse(file.substr(pos));
        ASSERT_EQ(p.result, 0);
        seen.push_back(p);
        pos += p.parsed;
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, "WAVE");
    EXPECT_EQ(seen[0].size, 4u);
    EXPECT_EQ(seen[0].parsed, 12u);
    EXPECT_EQ(seen[1].id, "fmt ");
    EXPECT_EQ(seen[1].size, 16u);
    EXPECT_EQ(seen[1].parsed, 24u);
    EXPECT_EQ(seen[2].id, "data");
    EXPECT_EQ(seen[2].size, 6u);
    EXPECT_EQ(seen[2].parsed, 14u);
}

TEST(KlarCoreChunk, ShortAndOversizedInputEndTheWalk) {
    struct stCase {
        const char* what;
        std::string bytes;
        int endian;
        int32_t result;
        uint32_t parsed;
        const char* id;  // null: left unchanged
        uint32_t size;
    } cases[] = {
        {"3 bytes", "RIF", 1, int32_t(KLAR_ERROR_SHORT), 3, nullptr, 12345},
        {"7 bytes", std::string("fmt \x10\x00\x00", 7), 1, int32_t(KLAR_ERROR_FORMAT), 7, nullptr, 12345},
        {"container cut at 10",
         std::string("FORM\0\0\0\x20"
                     "AI",
                     10),
         0, int32_t(KLAR_ERROR_UNKNOWN_ID), 10, nullptr, 4},
        {"odd size padded", "abcd" + Le(7) + std::string(8, 'z'), 1, 0, 16, "abcd", 8},
        {"size past the end", "abcd" + Le(100) + std::string(8, 'z'), 1, int32_t(KLAR_ERROR_UNKNOWN_ID), 16,
         "abcd", 100},
        {"big-endian reading of a small size", std::string("abcd\x10\0\0\0", 8) + std::string(16, 'z'), 0,
         int32_t(KLAR_ERROR_UNKNOWN_ID), 24, "abcd", 268435456},
        {"little-endian reading of it", std::string("abcd\x10\0\0\0", 8) + std::string(16, 'z'), 1, 0, 24,
         "abcd", 16},
        {"size field of all ones", "abcd" + Le(0xFFFFFFFF), 1, int32_t(KLAR_ERROR_UNKNOWN_ID), 8, "abcd",
         0xFFFFFFFF},
    };
    // An odd size of 7 is reported as 8, but a size of all ones stays as it is: rounding it up
    // would wrap to 0 and make the chunk look empty.
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        const stParsed p = Parse(c.bytes, c.endian);
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(p.parsed, c.parsed);
        // The cut container expects no particular id, and because its result is
        // KLAR_ERROR_UNKNOWN_ID the id is not compared at all.
        if (c.id) {
            EXPECT_EQ(p.id, c.id);
        } else if (c.result != int32_t(KLAR_ERROR_UNKNOWN_ID)) {
            EXPECT_EQ(p.id, "----");
        }
        EXPECT_EQ(p.size, c.size);
    }
}

}  // namespace
