/*
 * Checks the byte layout of the player records, their save and load through two copies, the
 * partial reset by Init and the packed judge form. Records are mostly compared as raw memory, with
 * each other or with bytes read back from disk, so padding counts as much as the named fields. The
 * file tests run on a save tree fixture: they put records there with Save or WriteRaw and then
 * load them. The judge tests need no files; they pack a record into stMergeJudgeData, look at
 * single bit fields and build a new record from the result.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostPlayerData.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

using nsGhostTest::clSaveTreeTest;

// Takes the object as it lies in memory, so two records compare equal only if their padding
// matches too.
template <class R>
std::string Bytes(const R& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Covers the bytes from at up to but not including at + n. There is no bounds check, so callers
// have to make sure of the size first.
bool AllZero(const std::string& b, size_t at, size_t n) {
    for (size_t i = at; i < at + n; ++i)
        if (b[i] != 0) return false;
    return true;
}

// The framed file holds the record between its checksums: read it back raw.
std::string ReadBack(const std::string& name) {
    clFileSaveSystem f(name, "rb");
    // Room for more than the 3712 bytes of a PIN record, so a record that grew would show up as a
    // wrong size.
    std::string out(8192, '\0');
    // The element size is 1, so the returned count is a byte count and the string shrinks to what
    // was read.
    out.resize(f.read(&out[0], 1, unsigned(out.size())));
    return out;
}

// Adds nothing to the fixture but gives these tests their own suite name.
class GhostPlayerDataTest : public clSaveTreeTest {};

TEST_F(GhostPlayerDataTest, FreshPinRecordBytes) {
    const stGhostPinPlayerData r;
    ASSERT_TRUE(r.Save(""));
    // The name comes from the id: a fresh record has none, which gives INVALID with cabinet 0 and
    // number 0.
    const std::string b = ReadBack("ghost/player/pinplayer/INVALID-0-000000.gst");
    ASSERT_EQ(b.size(), 3712u);
    EXPECT_EQ(b[0], 1);
    // Twelve unset PIN digits follow the 16-byte header. The cast keeps the check right where
    // plain char is unsigned and 0xFF would read as 255.
    for (int i = 16; i < 28; ++i) EXPECT_EQ(int8_t(b[i]), -1) << i;
    EXPECT_EQ(b[28], 1);
    EXPECT_TRUE(AllZero(b, 4, 12));
    EXPECT_TRUE(AllZero(b, 3696, 12));
    // These 100 blocks of 12 bytes start where the 64 blocks of 36 bytes checked next end: 188 +
    // 64 * 36 = 2492. A size change in either table moves the offsets after it.
    for (int m = 0; m < 100; ++m) EXPECT_TRUE(AllZero(b, 2492 + 12 * m, 12)) << m;
    for (int m = 0; m < 64; ++m) EXPECT_TRUE(AllZero(b, 188 + 36 * m + 4, 12)) << m;
    // Padding and the unused half of each date are 0.
    EXPECT_TRUE(AllZero(b, 1, 3));
    // The date starts at byte 36: its first 8 bytes hold the time, and the 8 from byte 44 stay 0.
    EXPECT_TRUE(AllZero(b, 28 + 8 + 8, 8));
}

TEST_F(GhostPlayerDataTest, AllKindsRoundTripThroughBothCopies) {
    stGhostPinPlayerData pin = nsPlayerDbTree::MakePin(7, 1, clDateTime(), 123456789012LL);
    pin.m_mate[3] = clGhostId(clGhostId::DMY, 4, 2);
    pin.m_course_mate[2][5].m_count = 9;
    stGhostNonPinPlayerData guest = nsPlayerDbTree::MakeNonPin(8, 2, clDateTime());
    stGhostLastPlayData last;
    last.m_id = guest.GetId();
    last.m_pcb = 2;
    ASSERT_TRUE(pin.Save(""));
    ASSERT_TRUE(guest.Save("London"));
    // Here the caller gives the whole path, while the two saves above build theirs from the id and
    // the course name.
    ASSERT_TRUE(last.Save("ghost/player/last/LST-0-000000_London.gst"));
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        if (copy == 1) {  // only the second copy left
            // One byte cannot hold a framed record, so Load has to turn to the copy under save1.
            nsTest::WriteFile(m_dir.file("save0/ghost/player/pinplayer/PPL-1-000007.gst"), "x");
            nsTest::WriteFile(m_dir.file("save0/ghost/player/nonpinplayer/NPL-2-000008_London.gst"), "x");
            nsTest::WriteFile(m_dir.file("save0/ghost/player/last/LST-0-000000_London.gst"), "x");
        }
        stGhostPinPlayerData p2;
        p2.Init();
        ASSERT_TRUE(p2.Load("ghost/player/pinplayer/PPL-1-000007.gst"));
        EXPECT_EQ(Bytes(p2), Bytes(pin));
        stGhostNonPinPlayerData g2;
        ASSERT_TRUE(g2.Load("ghost/player/nonpinplayer/NPL-2-000008_London.gst"));
        EXPECT_EQ(Bytes(g2), Bytes(guest));
        stGhostLastPlayData l2;
        ASSERT_TRUE(l2.Load("ghost/player/last/LST-0-000000_London.gst"));
        EXPECT_EQ(Bytes(l2), Bytes(last));
    }
}

TEST_F(GhostPlayerDataTest, VersionAndKindChecks) {
    stGhostPinPlayerData pin = nsPlayerDbTree::MakePin(1, 0, clDateTime());
    // The changed version goes into a copy; pin itself stays valid for the kind check further
    // down.
    std::string b = Bytes(pin);
    b[0] = 2;
    nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/v2.gst", b);
    const stGhostNonPinPlayerData guest = nsPlayerDbTree::MakeNonPin(1, 0, clDateTime());
    // Each kind is put into the other kind's folder, so Load has to refuse it by its content and
    // not by its path.
    nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/guest.gst", Bytes(guest));
    nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/pin.gst", Bytes(pin));
    stGhostPinPlayerData r;
    // A refused load still writes to r, so a caller must not take the record as unchanged after
    // false.
    EXPECT_FALSE(r.Load("ghost/player/pinplayer/v2.gst"));
    EXPECT_EQ(r.m_header.m_version, 2);  // the first 16 bytes are the file's
    EXPECT_FALSE(r.Load("ghost/player/pinplayer/guest.gst"));
    EXPECT_FALSE(r.Load("ghost/player/pinplayer/missing.gst"));
    stGhostNonPinPlayerData g;
    EXPECT_FALSE(g.Load("ghost/player/nonpinplayer/pin.gst"));
}

TEST_F(GhostPlayerDataTest, ShortFileFillsOnlyItsBytes) {
    const stGhostPinPlayerData pin = nsPlayerDbTree::MakePin(1, 0, clDateTime(), 111111111111LL);
    // 100 of 3712 bytes: a short file is accepted, and the fields beyond its end keep what they
    // held before the load.
    nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/short.gst", Bytes(pin).substr(0, 100));
    stGhostPinPlayerData r;
    // Both fields lie past byte 100 and get values unlike the defaults, so clearing them would be
    // noticed.
    r.m_star = 77;
    r.m_dummy = clGhostId(clGhostId::DMY, 3, 3);
    ASSERT_TRUE(r.Load("ghost/player/pinplayer/short.gst"));
    EXPECT_EQ(Bytes(r).substr(0, 100), Bytes(pin).substr(0, 100));
    EXPECT_EQ(r.m_star, 77);
    EXPECT_EQ(r.m_dummy, clGhostId(clGhostId::DMY, 3, 3));
}

TEST_F(GhostPlayerDataTest, InitKeepsIdentityAndClearsPlay) {
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(5, 1, nsGhostTest::Ago(3600), 123412341234LL);
    r.m_life_time = 9;
    r.m_star = 12;
    r.m_mate[0] = clGhostId(clGhostId::PPL, 1, 1);
    r.m_course_mate[1][2].m_id = clGhostId(clGhostId::PPL, 2, 1);
    r.m_course_mate[1][2].m_count = 4;
    r.m_course_mate[1][2].m_life_time = 6;
    // All 32 bits are set to tell the bits Init rewrites from those it leaves: the seven part
    // fields take the low 27, and 0xFFFFFFFF >> 27 is 0x1F.
    r.m_custom[3].m_dress.m_word = 0xFFFFFFFFu;
    r.m_custom[3].m_count = 5;
    const stGhostPinPlayerData before = r;
    r.Init();
    EXPECT_EQ(r.GetId(), before.GetId());
    EXPECT_TRUE(r.IsSelfPin(before.m_pin));
    // Init keeps the dates, even the one in a mate entry whose id, count and life time are
    // cleared.
    EXPECT_EQ(std::memcmp(r.m_history.m_date.m_bytes, before.m_history.m_date.m_bytes, 16), 0);
    EXPECT_EQ(
        std::memcmp(r.m_course_mate[1][2].m_date.m_bytes, before.m_course_mate[1][2].m_date.m_bytes, 16), 0);
    // The record's own life time survives, unlike the one inside each mate entry.
    EXPECT_EQ(r.m_life_time, 9);
    EXPECT_EQ(r.m_dummy, before.m_dummy);
    EXPECT_EQ(r.m_star, 0);
    EXPECT_EQ(r.m_mate[0], clGhostId());
    EXPECT_EQ(r.m_course_mate[1][2].m_id, clGhostId());
    EXPECT_EQ(r.m_course_mate[1][2].m_count, 0u);
    EXPECT_EQ(r.m_course_mate[1][2].m_life_time, 0);
    EXPECT_EQ(r.m_custom[3].m_count, 0u);
    const stGhostDress& d = r.m_custom[3].m_dress;
    EXPECT_EQ(d.m_word >> 27, 0x1Fu);  // the unused bits stay
    for (int v : {d.color(), d.aero(), d.fin(), d.wing(), d.bonnet(), d.vinyl(), d.wheel()}) EXPECT_EQ(v, 1);
    for (const stGhostTrail& t : r.m_trail) {
        EXPECT_EQ(t.m_skill, 0);
        EXPECT_EQ(t.m_valid, 0);
        EXPECT_EQ(t.m_time, 0.0f);
    }

    stGhostNonPinPlayerData g = nsPlayerDbTree::MakeNonPin(3, 2, nsGhostTest::Ago(60));
    g.m_life_time = 4;
    g.m_star = 3;
    const stGhostNonPinPlayerData gb = g;
    g.Init();
    EXPECT_EQ(g.GetId(), gb.GetId());
    EXPECT_EQ(g.m_pcb, 2);
    EXPECT_EQ(g.m_life_time, 4);
    EXPECT_EQ(g.m_star, 0);
    EXPECT_EQ(g.m_trail.m_skill, 0);
}

TEST_F(GhostPlayerDataTest, RemoveListOrder) {
    stGhostPinPlayerData r;
    r.m_header.m_id = clGhostId(clGhostId::PPL, 7, 1);
    std::vector<std::string> list;
    // The names follow from the id alone, so no file has to exist. The photo comes first, the runs
    // follow in course order and the record file is last.
    r.GetRemoveList(&list);
    const std::vector<std::string> want = {
        "ghost/camera/PPL-1-000007_Camera.bin",  "ghost/trail/PPL-1-000007_Chicago.bin",
        "ghost/trail/PPL-1-000007_London.bin",   "ghost/trail/PPL-1-000007_San Francisco.bin",
        "ghost/trail/PPL-1-000007_New York.bin", "ghost/player/pinplayer/PPL-1-000007.gst"};
    EXPECT_EQ(list, want);
    // A null list must be accepted; the test passes if the call returns.
    r.GetRemoveList(nullptr);
}

// --- merge judge data ---

TEST(GhostJudgeDataTest, PacksAndCutsTheDate) {
    stGhostPinPlayerData r;
    r.m_header.m_id = clGhostId(clGhostId::PPL, 42, 3);
    clDateTime t(2012, 5, 6, 7, 8, 9, 500, 0);
    r.m_history.m_date.set(t);
    stMergeJudgeData j;
    r.GetMergeJudgeData(j);
    const uint32_t want[] = {12, 5, 6, 7, 8, 9};
    // The fields lie end to end: 54 + 7 = 61, 61 + 4 = 65 and so on up to 81 + 6 = 87, where the
    // digit codes begin. The year is counted from 2000, so 2012 is stored as 12.
    const int first[] = {54, 61, 65, 70, 75, 81}, width[] = {7, 4, 5, 5, 6, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(nsMergeJudge::Get(j.m_bits, first[i], width[i]), want[i]) << i;
    EXPECT_EQ(r.m_history.m_date.get(), clDateTime(2012, 5, 6, 7, 8, 9, 0, 0));
    EXPECT_EQ(j.m_kind, -1);  // the sender sets kind and course
    // Each digit takes 4 bits as its value plus one; code 0 means unset and comes back as -1.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(nsMergeJudge::Get(j.m_bits, 87 + 4 * i, 4), 0u);
    const stGhostPinPlayerData back(j);
    EXPECT_EQ(back.GetId(), r.GetId());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back.m_pin[i], -1);
    EXPECT_EQ(back.m_history.m_date.get(), r.m_history.m_date.get());

    r.m_history.m_date.set(clDateTime(2099, 1, 1, 0, 0, 0, 0, 0));
    stGhostNonPinPlayerData g;
    g.m_history.m_date = r.m_history.m_date;
    g.m_header.m_id = clGhostId(clGhostId::NPL, 1, 1);
    stMergeJudgeData jg;
    g.GetMergeJudgeData(jg);
    EXPECT_EQ(nsMergeJudge::Get(jg.m_bits, 54, 7), 99u);
}

TEST(GhostJudgeDataTest, GoldenBytesBothWays) {
    stGhostPinPlayerData r;
    r.m_header.m_id = clGhostId(clGhostId::PPL, 5, 1);
    r.m_history.m_date.set(clDateTime(2012, 5, 6, 7, 8, 9, 0, 0));
    for (int i = 0; i < 12; ++i) r.m_pin[i] = int8_t(i % 10);
    stMergeJudgeData j;
    std::memset(j.m_bits, 0xAB, sizeof j.m_bits);  // bytes after the fields stay as they were
    r.GetMergeJudgeData(j);
    // type 1 | number 5 << 3 | cabinet 1 << 23 | year 12 << 54 | month 5 << 61 | day 6 << 65 |
    // hour 7 << 70 | minute 8 << 75 | second 9 << 81 | digit codes 1..10,1,2 from bit 87.
    // 135 bits: the top bit of byte 16 is cleared, byte 17 on stays.
    const uint8_t golden[] = {0x29, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0xA3, 0xCC,
                              0x41, 0x92, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0x10};
    // Byte 7 mixes two fields: year 12 sets bits 56 and 57 (0x03) and month 5 sets bits 61 and 63
    // (0xA0), giving 0xA3.
    EXPECT_EQ(std::memcmp(j.m_bits, golden, sizeof golden), 0);
    EXPECT_EQ(j.m_bits[17], 0xAB);
    const stGhostPinPlayerData back(j);
    EXPECT_TRUE(back.IsSelfPin(r.m_pin));

    struct Case {
        uint8_t fill;
        clGhostId id;
        clDateTime date;
    };
    // All bits 0 and all bits 1 give the lowest and highest raw values, which unpacking has to
    // bring into range. With all ones the year 127 becomes 99, month 15 becomes 12, hour 31
    // becomes 23 and the 20-bit number 1048575 becomes 999999. The 31-bit cabinet keeps its full
    // 2147483647.
    const Case cases[] = {
        {0x00, clGhostId(clGhostId::TYPE_NONE, 0, 0), clDateTime(2011, 1, 1, 0, 0, 0, 0, 0)},
        {0xFF, clGhostId(clGhostId::emGhostType(6), 999999, 2147483647),
         clDateTime(2099, 12, 31, 23, 59, 59, 0, 0)},
    };
    for (const Case& c : cases) {
        stMergeJudgeData in;
        std::memset(in.m_bits, c.fill, sizeof in.m_bits);
        const stGhostPinPlayerData p(in);
        EXPECT_EQ(p.GetId(), c.id);
        EXPECT_EQ(p.m_history.m_date.get(), c.date);
        // Code 15 would be digit 14 and is cut to 9.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(p.m_pin[i], c.fill ? 9 : -1);
        const stGhostNonPinPlayerData g(in);
        EXPECT_EQ(g.GetId(), c.id);
    }
}

TEST(GhostJudgeDataTest, EarlyYearsClampTo2011) {
    stGhostNonPinPlayerData g;
    // 2105-01-01 00:00 as stored (outside the game's year window, as a linked peer may send it).
    const uint64_t count = 2489896ull * 86400000000ull;
    std::memset(g.m_history.m_date.m_bytes, 0, 16);
    // Written low byte first straight into the storage, as days times microseconds per day, so
    // set() has no part in it.
    for (int i = 0; i < 8; ++i) g.m_history.m_date.m_bytes[i] = uint8_t(count >> (8 * i));
    ASSERT_EQ(g.m_history.m_date.get().getYear(), 2105);
    stMergeJudgeData j;
    g.GetMergeJudgeData(j);
    // 105 would fit into seven bits, yet the year is stored as 11, the lowest one, and not as the
    // highest, 99.
    EXPECT_EQ(nsMergeJudge::Get(j.m_bits, 54, 7), 11u);
    const stGhostNonPinPlayerData back(j);
    EXPECT_EQ(back.m_history.m_date.get(), clDateTime(2011, 1, 1, 0, 0, 0, 0, 0));
}

}  // namespace
