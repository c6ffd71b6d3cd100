// The checks a bundle from a linked cabinet passes before it takes a merge slot.
#include <gtest/gtest.h>

#include "MergeBundleCases.h"
#include "game/MergeBundle.h"

using namespace nsMergeTest;

// Guards the other side of the check: a rule made too strict would turn away bundles with optional
// parts left out, the first and last course, or a six-digit number.
TEST(MergeBundleTest, HonestBundlesPass) {
    const struct {
        const char* what;
        bool pin;
        std::vector<char> bytes;
    } cases[] = {
        {"PIN, all six parts", true, FullPin()},
        {"PIN, record only", true, RecordOnlyPin()},
        {"PIN, no photo, runs 2 and 4", true, nsMergeBundleWriter::Pin(PinRecord(), false, 0xA)},
        {"guest on Chicago", false, Guest(1)},
        {"guest on New York", false, Guest(4)},
        {"guest of cabinet 3, number 999999", false, nsMergeBundleWriter::NonPin(GuestRecord(999999, 3), 3)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(nsMergeBundle::Check(c.pin, c.bytes.data(), int(c.bytes.size()))) << c.what;
        // Trailing bytes past the total are the link's business, not a fault.
        std::vector<char> longer = c.bytes;
        longer.resize(longer.size() + 100, 'x');
        EXPECT_TRUE(nsMergeBundle::Check(c.pin, longer.data(), int(longer.size()))) << c.what;
    }
}

TEST(MergeBundleTest, MalformedAndHostileBundlesAreRefused) {
    for (const auto& c : BadBundles()) {
        // A size of -1 stands for the whole vector; the other cases hand over fewer bytes than
        // they hold.
        const int size = c.size < 0 ? int(c.bytes.size()) : c.size;
        EXPECT_FALSE(nsMergeBundle::Check(c.pin, c.bytes.data(), size)) << c.what;
    }
    // A null buffer has to be refused even when the size given with it is plausible.
    EXPECT_FALSE(nsMergeBundle::Check(true, nullptr, 5000));
}

// The names are built without the game object; they must stay those the
// player files are known by.
TEST(MergeBundleTest, ExpectedNamesAreThePlayerFileNames) {
    for (const clGhostId& id : {clGhostId(clGhostId::PPL, 12, 2), clGhostId(clGhostId::NPL, 345678, 0)}) {
        const bool pin = id.m_type == clGhostId::PPL;
        uint8_t raw[12];
        // ExpectedName takes the id as raw bytes, so this copy depends on the memory layout of
        // clGhostId, and twelve bytes are read from its start.
        std::memcpy(raw, &id, sizeof raw);
        char out[nsMergeBundle::NAME_SIZE];
        for (int course = 0; course < 4; ++course) {
            // File names count courses from 1 and use 0 for a PIN player's record and photo, which
            // belong to no single course; the bundle counts from 0.
            const int c = pin ? 0 : course + 1;
            EXPECT_EQ(nsMergeBundle::ExpectedName(raw, pin, course, 0, out),
                      nsGhostData::GetGhostFileName(id, c));
            EXPECT_EQ(nsMergeBundle::ExpectedName(raw, pin, course, 1, out),
                      nsGhostData::GetPhotoFileName(id, c));
            // For a PIN player the loop variable picks the run: parts 2 to 5 are the runs on
            // courses 1 to 4. A guest has one run, always part 2, on the bundle's own course.
            if (pin)
                EXPECT_EQ(nsMergeBundle::ExpectedName(raw, pin, 0, 2 + course, out),
                          nsGhostData::GetTrailFileName(id, course + 1));
            else
                EXPECT_EQ(nsMergeBundle::ExpectedName(raw, pin, course, 2, out),
                          nsGhostData::GetTrailFileName(id, c));
        }
        // An id whose type contradicts the flag gets an empty name, not one built for the wrong
        // kind of player.
        EXPECT_STREQ(nsMergeBundle::ExpectedName(raw, !pin, 0, 0, out), "");
    }
}
