// Damaged and hostile record files through every path of the store: load,
// searches, pruning, clean-up, mates, judge data and the dump. Nothing may
// crash, read outside a record or overflow (the sanitizer build runs these).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

using T = clGhostId;

template <class R>
std::string Bytes(const R& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

void PutDate(std::string& b, size_t at, uint64_t count) {
    for (int i = 0; i < 8; ++i) b[at + i] = char(count >> (8 * i));
}

struct stHostile {
    std::string name;
    std::function<void(std::string& pin, std::string& guest)> damage;
};

std::vector<stHostile> Cases() {
    std::vector<stHostile> c;
    for (size_t len : {0, 1, 15, 16, 27, 28, 100, 3711})
        c.push_back({"length " + std::to_string(len), [len](std::string& p, std::string& g) {
                         p.resize(len);
                         g.resize(std::min<size_t>(len, 75));
                     }});
    c.push_back({"car -128", [](std::string& p, std::string& g) { p[28] = char(-128), g[20] = char(-128); }});
    c.push_back({"car 12, skills 100 and -5", [](std::string& p, std::string& g) {
                     p[28] = 12, g[20] = 12;
                     p[156] = 100, p[164] = char(-5), g[64] = 100;
                 }});
    c.push_back({"dress words and counts all ones", [](std::string& p, std::string& g) {
                     for (int i = 0; i < 8; ++i) std::memset(&p[60 + 12 * i], 0xFF, 9);
                     std::memset(&p[30], 0xFF, 2);
                     std::memset(&g[52], 0xFF, 9);
                     for (int m = 0; m < 64; ++m) std::memset(&p[188 + 36 * m], 0xFF, 4);
                 }});
    c.push_back({"flags other than 0 and 1", [](std::string& p, std::string& g) {
                     p[32] = p[52] = p[53] = char(0x7F), g[24] = g[44] = g[45] = g[65] = char(0xFE);
                 }});
    c.push_back({"no date", [](std::string& p, std::string& g) {
                     PutDate(p, 36, uint64_t(clDateTime::NO_DATE)),
                         PutDate(g, 28, uint64_t(clDateTime::NO_DATE));
                 }});
    c.push_back({"dates at both ends of the count", [](std::string& p, std::string& g) {
                     PutDate(p, 36, 0x7FFFFFFFFFFFFFFFull), PutDate(g, 28, 0x8000000000000000ull);
                     for (int m = 0; m < 64; ++m) PutDate(p, 188 + 36 * m + 20, m % 2 ? 0 : ~0ull);
                 }});
    c.push_back({"ids of type 6 and numbers above 999999", [](std::string& p, std::string&) {
                     for (int m = 0; m < 100; ++m) {
                         const int32_t type = m % 2 ? 6 : 5;
                         const uint32_t big = 0xFFFFFFF0u;
                         std::memcpy(&p[2492 + 12 * m], &type, 4);
                         std::memcpy(&p[2492 + 12 * m + 4], &big, 4);
                     }
                     const uint32_t big = 0xFFFFFFFFu;
                     std::memcpy(&p[8], &big, 4);
                     std::memcpy(&p[3696 + 4], &big, 4);
                 }});
    return c;
}

class GhostHostileRecordTest : public nsGhostTest::clSaveTreeTest {};

TEST_F(GhostHostileRecordTest, EveryPathSurvives) {
    for (const stHostile& h : Cases()) {
        SCOPED_TRACE(h.name);
        clGhostManager db;
        const stGhostPinPlayerData good = nsPlayerDbTree::MakePin(1, 0, nsGhostTest::Ago(100), 123);
        nsPlayerDbTree::WritePinWithFiles(good);
        std::string pin = Bytes(nsPlayerDbTree::MakePin(2, 0, nsGhostTest::Ago(50)));
        std::string guest = Bytes(nsPlayerDbTree::MakeNonPin(3, 0, nsGhostTest::Ago(50)));
        h.damage(pin, guest);
        nsPlayerDbTree::WriteRaw("ghost/player/pinplayer/PPL-0-000002.gst", pin);
        nsPlayerDbTree::WriteRaw("ghost/player/nonpinplayer/NPL-0-000003_London.gst", guest);
        nsPlayerDbTree::WriteRaw("ghost/player/last/LST-0-000000_London.gst",
                                 pin.substr(0, std::min<size_t>(pin.size(), 40)));
        db.load();
        EXPECT_TRUE(db.has(good.GetId()));
        db.removeUnuseData();
        EXPECT_TRUE(ExistsBoth(nsGhostData::GetPhotoFileName(good.GetId(), 0)));
        for (stGhostPinPlayerData* r : db.getPinPlayerDataList()) {
            std::vector<T> ids = {T(T::DMY, 2, 0), T(T::PPL, 9, 9), r->m_dummy};
            r->AddMate(ids);
            r->AddCourseMate(ids, 1);
            r->UpdateMateSum();
            r->UpdateCourseMate();
            std::vector<int> slots;
            r->GetCourseMateOldestIndexDummy(&slots, 16, 3);
            r->GetOldDummyMateIndex(&slots, 100);
            EXPECT_GE(r->GetCourseMateOldestIndex(2, 0, true), 0);
            stMergeJudgeData j;
            r->GetMergeJudgeData(j);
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
    framed[10] ^= 0x55;
    nsTest::WriteFile(m_dir.file("save0/" + name), framed);
    {
        clGhostManager db;
        db.load();
        EXPECT_TRUE(db.has(r.GetId()));  // the second copy
    }
    nsTest::WriteFile(m_dir.file("save1/" + name), framed);
    clGhostManager db;
    db.load();
    EXPECT_FALSE(db.has(r.GetId()));
    EXPECT_TRUE(ExistsBoth(name));  // skipped, never deleted
}

TEST(GhostHostileJudgeTest, AllOnesAndAllZeros) {
    for (uint8_t fill : {uint8_t(0), uint8_t(0xFF)}) {
        stMergeJudgeData j;
        j.m_kind = fill ? -1 : 0;
        std::memset(j.m_bits, fill, sizeof j.m_bits);
        stGhostPinPlayerData p(j);
        stGhostNonPinPlayerData g(j);
        EXPECT_LE(p.GetId().m_type, 6);
        EXPECT_LE(p.GetId().m_number, 999999u);
        stMergeJudgeData again;
        p.GetMergeJudgeData(again);
        g.GetMergeJudgeData(again);
        p.Init(j);
        g.Init(j);
    }
}

}  // namespace
