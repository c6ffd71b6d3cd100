// The battle set-up's decisions on published values: the course vote, the
// merge of the members' ghost blocks by the share table, the partners'
// entries from hostile values, and the group check before the merge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "seq/battle/BattleSetup.h"

using namespace nsBattleSetup;

namespace {

// Bit n of `members` stands for cabinet n, and only members' votes from 1 to 4 count. A course
// with strictly the most votes wins; a tie, or no valid vote at all, falls back to the vote of the
// lowest set bit as it stands. With 0x7 and {0, 1, 2, 0}, courses 1 and 2 tie, so cabinet 0's
// invalid 0 comes back: the caller has to check the range.
TEST(BattleCourseVote, MajorityElseTheLowestMembersCourse) {
    const struct {
        const char* what;
        uint8_t members;
        int votes[4];
        int course;
    } cases[] = {
        {"two different courses: the lower cabinet's", 0x3, {3, 1, 0, 0}, 3},
        {"the same on the other side", 0x6, {0, 4, 2, 0}, 4},
        {"two votes against one", 0x7, {4, 2, 2, 0}, 2},
        {"four cabinets, one each", 0xF, {1, 2, 3, 4}, 1},
        {"two against two", 0xF, {3, 4, 4, 3}, 3},
        {"non-members do not vote", 0x5, {2, 1, 3, 1}, 2},
        {"votes outside 1..4 are not counted", 0x7, {0, 5, 2, 0}, 2},
        {"a hostile 255 against one vote", 0x3, {255, 4, 0, 0}, 4},
        {"no valid vote: the lowest member's, invalid", 0x3, {5, 255, 0, 0}, 5},
        {"tie with an invalid lowest vote", 0x7, {0, 1, 2, 0}, 0},
        {"no members", 0x0, {1, 2, 3, 4}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VoteCourse(c.members, c.votes), c.course) << c.what;
}

// The course raced: the vote's when it names a course, else the cabinet's
// own, whatever a member voted.
TEST(BattleCourseVote, TheGroupRacesOnlyACourseOneToFour) {
    // In the rows with a winner, `own` differs from the expected course, so a wrong fallback
    // shows. For {0, 1, 2, 0} with own 4 the tie yields cabinet 0's 0, which names no course, and
    // 4 is raced.
    const struct {
        const char* what;
        uint8_t members;
        int votes[4];
        int own, course;
    } cases[] = {
        {"a 0 among valid votes", 0x7, {0, 2, 2, 0}, 1, 2},
        {"a 5 among valid votes", 0x7, {2, 5, 2, 0}, 1, 2},
        {"a -1 among valid votes", 0x7, {3, -1, 3, 0}, 1, 3},
        {"a lowest 0 and a tie", 0x7, {0, 1, 2, 0}, 4, 4},
        {"a lowest 5 and a tie", 0x7, {5, 3, 4, 0}, 1, 1},
        {"a lowest -1 and a tie", 0x7, {-1, 2, 1, 0}, 3, 3},
        {"no valid vote", 0x3, {5, -1, 0, 0}, 2, 2},
        {"no members", 0x0, {1, 2, 3, 4}, 2, 2},
        {"all valid", 0xF, {1, 4, 4, 2}, 3, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaceCourse(c.members, c.votes, enGameCourseId(c.own)), c.course) << c.what;
}

// The id is built from both the number and the cabinet, so a different number is enough to make a
// distinct record. The defaults give a usable one; a test overrides just the field it wants to
// spoil.
stGhostExtract Record(int pcb, int number, int db = GHOST_DB_PIN, int car = 2, int skill = 3) {
    stGhostExtract r;
    r.m_pcb = uint8_t(pcb);
    r.m_db = enGhostDB(db);
    r.m_car = car;
    r.m_skill = int8_t(skill);
    r.m_id = clGhostId(clGhostId::PPL, number, pcb + 1);
    return r;
}

// `blocks[n]` is what cabinet n offers and `ghost` receives the merged slots, which the helpers
// then read back.
class BattleMergeTest : public ::testing::Test {
protected:
    // Every member offers seven distinct usable records.
    void Fill(uint8_t members) {
        // Numbers run from 100 * n + 1, for example 201 to 207 for cabinet 2, so no two members
        // offer the same id. Non-members get blank records, which also wipes what an earlier case
        // left there.
        for (int n = 0; n < 4; ++n)
            for (int k = 0; k < BLOCK_RECORDS; ++k)
                blocks[n][k] = Member(members, n) ? Record(n, 100 * n + k + 1) : stGhostExtract();
    }
    static bool Member(uint8_t m, int n) { return (m >> n) & 1; }
    int CountFrom(int pcb) {
        // Free slots are ruled out first, since their `m_pcb` names no owner.
        int c = 0;
        for (int k = 0; k < BLOCK_RECORDS; ++k)
            c += !ghost.GetExtract(k)->IsFree() && ghost.GetExtract(k)->m_pcb == pcb;
        return c;
    }
    // Raw bytes of each slot, joined for one comparison. The explicit length matters: zero bytes
    // inside a record must not cut the copy short.
    std::string Slots() {
        std::string s;
        for (int k = 0; k < BLOCK_RECORDS; ++k)
            s.append(reinterpret_cast<const char*>(ghost.GetExtract(k)), 180);
        return s;
    }
    clGame game;
    clGhost ghost;
    stGhostExtract blocks[4][BLOCK_RECORDS];
};

// Humans and ghosts together make eight cars: three members leave five places, shared 2, 2, 1 with
// the larger shares going to the lower cabinets. Mask 0xA shows that the share follows the rank
// among the members, not the cabinet number.
TEST_F(BattleMergeTest, TheShareTableFillsEightCars) {
    const struct {
        uint8_t members;
        int shares[4];
    } cases[] = {{0x3, {3, 3, 0, 0}}, {0x7, {2, 2, 1, 0}}, {0xF, {1, 1, 1, 1}}, {0xA, {0, 3, 0, 3}}};
    // One `ghost` serves all the cases, so each merge must replace the slots of the one before:
    // six records after the first case, five after the second.
    for (const auto& c : cases) {
        Fill(c.members);
        int humans = 0;
        for (int n = 0; n < 4; ++n) humans += Member(c.members, n);
        MergeBlocks(ghost, c.members, humans, 0, blocks);
        int total = 0;
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(CountFrom(n), c.shares[n]) << int(c.members) << " cabinet " << n;
            total += c.shares[n];
        }
        EXPECT_EQ(ghost.GetExtractSize(), total) << int(c.members);
        EXPECT_EQ(total + humans, 8) << int(c.members);
    }
}

TEST_F(BattleMergeTest, DuplicatesAndForeignRecordsAreSkippedAndLeaveTheSlotsFree) {
    Fill(0x3);
    // Cabinet 1 offers the same default player (skill 4) as cabinet 0, a
    // record of cabinet 0's, and hostile records; then one good one.
    blocks[0][0] = Record(0, 1, GHOST_DB_DEFAULT, 3, 4);
    // Number and car differ from cabinet 0's default record; only the kind and the skill match,
    // and that alone makes it a duplicate.
    blocks[1][0] = Record(1, 900, GHOST_DB_DEFAULT, 5, 4);
    blocks[1][1] = blocks[0][1];
    // With its own cabinet number in place, the record can be refused only for the repeated id.
    blocks[1][1].m_pcb = 1;  // same id claimed again
    // From here each record breaks one thing: the cabinet number, the kind, then a car below and a
    // car above the range.
    blocks[1][2] = Record(7, 901);
    blocks[1][3] = Record(1, 902, 9);
    blocks[1][4] = Record(1, 903, GHOST_DB_PIN, 0);
    blocks[1][5] = Record(1, 904, GHOST_DB_PIN, 12);
    blocks[1][6] = Record(1, 905);
    std::memcpy(blocks[1][6].m_trail, "../../x", 7);
    // Filling the field to its last byte leaves no zero in it. The record still counts as usable;
    // only its path is dropped.
    std::memset(blocks[1][6].m_trail + 7, 'a', sizeof blocks[1][6].m_trail - 7);  // no terminator
    MergeBlocks(ghost, 0x3, 2, 0, blocks);
    EXPECT_EQ(CountFrom(0), 3);
    EXPECT_EQ(CountFrom(1), 1) << "only the last, well-formed record";
    EXPECT_EQ(ghost.GetExtractSize(), 4);
    int defaults = 0;
    for (int k = 0; k < BLOCK_RECORDS; ++k) defaults += ghost.GetExtract(k)->m_db == GHOST_DB_DEFAULT;
    EXPECT_EQ(defaults, 1) << "a default player offered twice is taken once";
    // Cabinet 0's three records take slots 0 to 2, so slot 3 holds cabinet 1's single one.
    EXPECT_TRUE(ghost.GetExtract(3)->GetTrailPath().empty()) << "an unterminated path reads as none";
}

TEST_F(BattleMergeTest, TheSameBlocksGiveByteIdenticalSlots) {
    Fill(0x7);
    blocks[2][0] = Record(2, 5, GHOST_DB_DEFAULT, 4, 6);
    MergeBlocks(ghost, 0x7, 3, 7, blocks);
    const std::string first = Slots();
    // The slots are emptied and a setting of `ghost` is changed between the merges, so equal bytes
    // show that the result depends on the blocks and arguments, not on what `ghost` held before.
    ghost.ExtractClear(-1);
    ghost.SetDefaultFacePoint(1);
    MergeBlocks(ghost, 0x7, 3, 7, blocks);
    EXPECT_EQ(Slots(), first);
}

TEST(BattlePartner, HostileValuesAreBoundedThroughTheSetters) {
    clGame game;
    stGamePlayer& p = game.m_player[2];
    stPartner v;
    v.car = 150;
    for (int& part : v.parts) part = 99;
    // PIN digits are the numbers 0 to 9, not their character codes.
    for (int d = 0; d < 12; ++d) v.pin[d] = char(d % 10);
    v.dummyId = stNetGhostId{};
    v.star = 65535;
    StorePartner(&p, 2, v);
    EXPECT_EQ(int(clGame::GetStGamePlayer(&p)), 4);
    // An out-of-range car or part falls back to 1, while the stars are clamped to 0..9999: 65535
    // becomes 9999 and, below, -3 becomes 0.
    EXPECT_EQ(int(p.m_car), 1);
    EXPECT_EQ(p.m_parts.m_bodyColor, 1);
    EXPECT_EQ(p.m_parts.m_wheel, 1);
    EXPECT_EQ(p.m_stars, 9999);
    EXPECT_TRUE(p.m_carEntered);
    EXPECT_EQ(int(p.m_transmission), int(GAME_TRANSMISSION_AT));
    for (int d = 0; d < 12; ++d) EXPECT_EQ(p.m_pin[d], d % 10);

    // Values in range pass unchanged. The same `v` and player are reused from here on, so each
    // store must also overwrite what the last one left.
    v.car = 5;
    v.parts[0] = 8;
    v.star = -3;
    StorePartner(&p, 2, v);
    EXPECT_EQ(int(p.m_car), 5);
    EXPECT_EQ(p.m_parts.m_bodyColor, 8);
    EXPECT_EQ(p.m_stars, 0);

    // Digits outside -1..9 end the PIN where they stand.
    const char hostile[12] = {1, 2, 10, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    // The 10 at index 2 ends the PIN: 1 and 2 stay, and everything after reads -1, even the valid
    // digits 4 to 9.
    std::memcpy(v.pin, hostile, sizeof v.pin);
    StorePartner(&p, 2, v);
    EXPECT_EQ(p.m_pin[0], 1);
    EXPECT_EQ(p.m_pin[1], 2);
    for (int d = 2; d < 12; ++d) EXPECT_EQ(p.m_pin[d], -1) << d;
    v.pin[2] = char(-7);
    StorePartner(&p, 2, v);
    EXPECT_EQ(p.m_pin[2], -1);
    // A -1 is itself an allowed value, so this checks that a bad digit behind it is still not
    // stored.
    v.pin[2] = char(-1);
    v.pin[3] = char(127);
    StorePartner(&p, 2, v);
    EXPECT_EQ(p.m_pin[1], 2);
    EXPECT_EQ(p.m_pin[3], -1);

    // Frames 0 to 10 are kept; anything else becomes 0.
    for (const int f : {-1, 11, 99, 255}) EXPECT_EQ(PartnerFrame(f), 0) << f;
    for (const int f : {0, 5, 10}) EXPECT_EQ(PartnerFrame(f), f) << f;
}

// A member counts as changed when it is no longer present or publishes a group other than 7, the
// mask of cabinets 0 to 2. Cabinet 3 is no member, so its 9 in the last row changes nothing.
TEST(BattleGroupCheck, AChangedOrMissingMemberIsSeen) {
    const bool members[4] = {true, true, true, false};
    const struct {
        const char* what;
        bool present[4];
        int published[4];
        bool changed;
    } cases[] = {
        {"all agree", {true, true, true, false}, {7, 7, 7, 0}, false},
        {"a member gone", {true, false, true, false}, {7, 7, 7, 0}, true},
        {"a member with another group", {true, true, true, false}, {7, 3, 7, 0}, true},
        {"a member that left its own group", {true, true, true, false}, {7, 7, 0, 0}, true},
        {"an outsider is not looked at", {true, true, true, true}, {7, 7, 7, 9}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupChanged(0, 0x7, members, c.present, c.published), c.changed) << c.what;
}

}  // namespace
