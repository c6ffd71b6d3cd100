// Damaged and hostile record files through every path of the store: load,
// searches, pruning, clean-up, mates, judge data and the dump. Nothing may
// crash, read outside a record or overflow (the sanitizer build runs these).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/ghost/GhostData.h"
#include "game/ghost/GhostHostileCases.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

using T = clGhostId;

using nsGhostHostile::Bytes;
using nsGhostHostile::Cases;
using nsGhostHostile::stHostile;

// The fixture supplies the temporary save tree, in which each record is kept twice, under save0
// and save1.
class GhostHostileRecordTest : public nsGhostTest::clSaveTreeTest {};

TEST_F(GhostHostileRecordTest, EveryPathSurvives) {
    for (const stHostile& h : Cases()) {
        SCOPED_TRACE(h.name);
        clGhostManager db;
        // The healthy record beside the damaged ones: it must still load, and its photo must
        // survive the clean-up.
        const stGhostPinPlayerData good = nsPlayerDbTree::MakePin(1, 0, nsGhostTest::Ago(100), 123);
        nsPlayerDbTree::WritePinWithFiles(good);
        std::string pin = Bytes(nsPlayerDbTree::MakePin(2, 0, nsGhostTest::Ago(50)));
        std::string guest = Bytes(nsPlayerDbTree::MakeNonPin(3, 0, nsGhostTest::Ago(50)));
        h.damage(pin, guest);
        nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/PPL-0-000002.gst", pin);
        nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/NPL-0-000003_London.gst", guest);
        // The last-play file gets the start of the damaged PIN record, so this reader meets
        // contents of another kind as well as a wrong length.
        nsPlayerDbTree::WriteRaw("ghost/player/last/LST-0-000000_London.gst",
                                 pin.substr(0, std::min<size_t>(pin.size(), 40)));
        db.load();
        EXPECT_TRUE(db.has(good.GetId()));
        db.removeUnuseData();
        EXPECT_TRUE(ExistsBoth(nsGhostData::GetPhotoFileName(good.GetId(), 0)));
        for (stGhostPinPlayerData* r : db.getPinPlayerDataList()) {
            // A dummy, a player that is not in the store, and the record's own dummy id, which one
            // of the cases has damaged.
            std::vector<T> ids = {T(T::DMY, 2, 0), T(T::PPL, 9, 9), r->m_dummy};
            r->AddMate(ids);
            r->AddCourseMate(ids, 1);
            r->UpdateMateSum();
            r->UpdateCourseMate();
            std::vector<int> slots;
            r->GetCourseMateOldestIndexDummy(&slots, 16, 3);
            r->GetOldDummyMateIndex(&slots, 100);
            // An index must come back even when the dates and counts of the mates are nonsense.
            EXPECT_GE(r->GetCourseMateOldestIndex(2, 0, true), 0);
            stMergeJudgeData j;
            r->GetMergeJudgeData(j);
            // A record rebuilt from its judge data must keep the id, including one that was
            // repaired on loading.
            const stGhostPinPlayerData back(j);
            EXPECT_EQ(back.GetId(), r->GetId());
        }
        for (stGhostNonPinPlayerData* r : db.getNonPinPlayerDataList(GAME_COURSE_LONDON)) {
            stMergeJudgeData j;
            r->GetMergeJudgeData(j);
            EXPECT_EQ(stGhostNonPinPlayerData(j).GetId(), r->GetId());
        }
        stGhostSplitSearchTmp tmp;
        stGhostPinPlayerData out;
        // The search runs in steps. The limit of three keeps a search that never reports its end
        // from hanging the test.
        for (int i = 0; i < 3 && !tmp.m_end; ++i) db.splitSearchById(tmp, T(T::PPL, 2, 0), out, 1);
        stGhostLastPlayData last;
        db.searchByCourse(GAME_COURSE_LONDON, last);
        EXPECT_TRUE(db.dump(m_dir.file("dump.xml").c_str()));
        db.removeOldPinPlayerData();
        db.removeOldNonPinPlayerData();
        db.clear();
    }
}

TEST_F(GhostHostileRecordTest, BadChecksumInOneCopyAndInBoth) {
    const stGhostPinPlayerData r = nsPlayerDbTree::MakePin(4, 0, nsGhostTest::Ago(10));
    nsPlayerDbTree::WritePin(r);
    const std::string name = "ghost/player/pinplayer/PPL-0-000004.gst";
    std::string framed = nsTest::ReadFile(m_dir.file("save0/" + name));
    // Changes one byte but leaves the stored checksum alone, so the two no longer match.
    framed[10] ^= 0x55;
    nsTest::WriteFile(m_dir.file("save0/" + name), framed);
    {
        clGhostManager db;
        db.load();
        EXPECT_TRUE(db.has(r.GetId()));  // the second copy
    }
    // Now both copies are bad and there is nothing to fall back on. A new manager is needed, since
    // the first one had already loaded the record.
    nsTest::WriteFile(m_dir.file("save1/" + name), framed);
    clGhostManager db;
    db.load();
    EXPECT_FALSE(db.has(r.GetId()));
    EXPECT_TRUE(ExistsBoth(name));  // skipped, never deleted
}

TEST(GhostHostileJudgeTest, AllOnesAndAllZeros) {
    // Stands in for judge data with every bit off and then every bit on, the extremes of each
    // packed field.
    for (uint8_t fill : {uint8_t(0), uint8_t(0xFF)}) {
        stMergeJudgeData j;
        j.m_kind = fill ? -1 : 0;
        std::memset(j.m_bits, fill, sizeof j.m_bits);
        stGhostPinPlayerData p(j);
        stGhostNonPinPlayerData g(j);
        EXPECT_LE(p.GetId().m_type, 6);
        // With all bits set the number field could exceed six digits, so the constructor has to
        // limit it.
        EXPECT_LE(p.GetId().m_number, 999999u);
        stMergeJudgeData again;
        p.GetMergeJudgeData(again);
        g.GetMergeJudgeData(again);
        // Filling an existing record is a second way in besides the constructor and must cope with
        // the same bits.
        p.Init(j);
        g.Init(j);
    }
}

}  // namespace
