#include <gtest/gtest.h>

#include <string>

#include "engine/area/ekStageData.h"
#include "engine/ekRampDB.h"
#include "support/TestSupport.h"

namespace {

// Bare areas: the generator reads only ids, names, lengths and successors.
// A -> {B, C} -> D -> {A, B}; E loops on itself without a fork.
struct stForkTables {
    ek::SAreaData a{}, b{}, c{}, d{}, e{};
    ek::SAreaData* areas[7] = {nullptr, &a, &b, &c, &d, &e, nullptr};
    ek::SRampInfoEntry rows[5] = {
        {"Fork", 3, 1, 0, 150000},       // A and one more: one fork passed
        {"Twice", 3, 1, 0, 350000},      // A .. D .. next: two forks passed
        {"Nowhere", 3, 6, 0, 150000},    // area 6 does not exist
        {"Single", 3, 5, 50000, 40000},  // E alone covers it
        {nullptr, 0, 0, 0, 0},
    };
    stForkTables() {
        ek::SAreaData* list[] = {&a, &b, &c, &d, &e};
        const char* names[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i) {
            list[i]->eAreaId = i + 1;
            list[i]->pName = names[i];
            list[i]->fLength = 100000;
        }
        a.pNext[0] = &b;
        a.pNext[1] = &c;
        b.pNext[0] = &d;
        c.pNext[0] = &d;
        d.pNext[0] = &a;
        d.pNext[1] = &b;
        e.pNext[0] = &e;
    }
};

std::string Ids(const ek::SRampBranchInfo& info) {
    std::string s;
    for (int i = 0; i < info.nAreaNum; ++i) s += char('A' + info.pAreaIdAry[i] - 1);
    return s;
}

}  // namespace

TEST(ekRampDB, CitiesGiveOneStageEachOfTheirLoopRepeated) {
    ek::Init_AllArea();
    ek::CRampDB db;
    db.Init();
    ASSERT_EQ(db.nRampNum, 8);
    // Chicago covers the distance in one area; the others repeat their loop.
    const int areas[] = {1, 4, 2, 4, 1, 4, 2, 4};
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(ek::RampInfoAry[j].pName);
        ASSERT_EQ(db.Count(j), 1);
        const ek::SRampBranchInfo& info = db.InfoVec[db.First(j)];
        EXPECT_EQ(info.nAreaNum, areas[j]);
        EXPECT_EQ(info.fProbab, 1.0f);
        for (int i = 0; i < info.nAreaNum; ++i) EXPECT_EQ(info.pAreaIdAry[i], ek::RampInfoAry[j].eAreaId);
    }
}

TEST(ekRampDB, EveryForkDoublesTheStagesBeyondIt) {
    stForkTables t;
    ek::CRampDB db;
    db.Init(t.rows, t.areas, 7);
    ASSERT_EQ(db.nRampNum, 4);
    struct stCase {
        int ramp;
        std::vector<std::string> paths;
        float probab;
    };
    const stCase cases[] = {
        {0, {"AB", "AC"}, 0.5f},
        {1, {"ABDA", "ABDB", "ACDA", "ACDB"}, 0.25f},
        {2, {}, 0},
        {3, {"E"}, 1.0f},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(t.rows[c.ramp].pName);
        ASSERT_EQ(db.Count(c.ramp), int(c.paths.size()));
        for (size_t k = 0; k < c.paths.size(); ++k) {
            EXPECT_EQ(Ids(db.InfoVec[db.First(c.ramp) + k]), c.paths[k]);
            EXPECT_EQ(db.InfoVec[db.First(c.ramp) + k].fProbab, c.probab);
        }
    }
    // The ramp without an area keeps the previous ramp's cumulative count.
    EXPECT_EQ(db.pInfoNumAry[2], db.pInfoNumAry[1]);
    db.End();
    EXPECT_TRUE(db.InfoVec.empty());
    EXPECT_EQ(db.pInfoNumAry, nullptr);
}

// The six files of the fork tables against their golden copies.
TEST(ekRampDB, WritesTheSixFilesInTheTableFormats) {
    stForkTables t;
    ek::CRampDB db;
    db.Init(t.rows, t.areas, 7);
    nsTest::clTempDir dir;
    struct stFile {
        const char* name;
        bool (ek::CRampDB::*write)(const char*) const;
    };
    const stFile files[] = {
        {"StageEnum.txt", &ek::CRampDB::Write_StageEnum},
        {"StagesAreaAry.txt", &ek::CRampDB::Write_StagesAreaAry},
        {"StageAry.txt", &ek::CRampDB::Write_StageAry},
        {"RampEnum.txt", &ek::CRampDB::Write_RampEnum},
        {"RampsStageAry.txt", &ek::CRampDB::Write_RampsStageAry},
        {"RampAry.txt", &ek::CRampDB::Write_RampAry},
    };
    for (const stFile& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE((db.*f.write)(dir.file(f.name).c_str()));
        EXPECT_EQ(nsTest::ReadFile(dir.file(f.name)),
                  nsTest::ReadFile(nsTest::SourceDir() + "/tests/engine/golden/ramp/" + f.name));
        // A path that cannot be opened, and a device that is full.
        EXPECT_FALSE((db.*f.write)(dir.file("missing/x.txt").c_str()));
        EXPECT_FALSE((db.*f.write)("/dev/full"));
    }
}

TEST(ekRampDB, StagegenWritesTheSixFiles) {
    nsTest::clTempDir dir;
    const nsTest::stRunResult r =
        nsTest::Run({nsTest::BinDir() + "/tools/stagegen/stagegen", dir.file("out")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("8 ramps, 8 stages"), std::string::npos) << r.out;
    const std::string areas = nsTest::ReadFile(dir.file("out/StagesAreaAry.txt"));
    EXPECT_EQ(areas.rfind("static SAreaData  * const       Target_Chicago01_Ary[] = {\n"
                          "\t\t\t\t\t\t& Area_Chicago,\n\t\t\t\t\tNULL };\n\n",
                          0),
              0u);
    for (const char* f :
         {"StageEnum.txt", "StageAry.txt", "RampEnum.txt", "RampsStageAry.txt", "RampAry.txt"})
        EXPECT_FALSE(nsTest::ReadFile(dir.file(std::string("out/") + f)).empty()) << f;
    EXPECT_EQ(nsTest::Run({nsTest::BinDir() + "/tools/stagegen/stagegen"}).status, 2);
}
