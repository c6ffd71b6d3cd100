#include <gtest/gtest.h>

#include <string>

#include "engine/AreaFixture.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCSpeedKeyer.h"
#include "support/TestSupport.h"

using nsAreaFixture::Link;
using nsAreaFixture::stArea;

namespace {

constexpr float kKmh = 1 / 0.0036f;  // mm/s per km/h
// Half a km/h above, so that the written (truncated) km/h is the one meant.
float V(float kmh) { return (kmh + 0.5f) * kKmh; }

// Two straight areas, ids 1 and 2, in a loop; a road frame on them.
struct stCourse {
    stArea s{1, 0, 0, 0, 300000, 30};
    stArea f{2, 300000, 0, 0, 300000, 30};
    ek::SAreaData* list[3] = {&s.a, &f.a, nullptr};
    ek::CAreaProcessorLoop proc;
    ek::CSlit frame;
    stCourse() {
        ek::Init_AllArea();
        Link(s, 0, f, 0);
        Link(f, 0, s, 0);
        s.Finish();
        f.Finish();
        proc.Init(list);
        frame.Init(&proc);
        frame.SetFirst(&s.a, 39000, 0, 0);
    }
    // The frame walks at most two sections a step, so it goes there in 5 m steps.
    void At(float odo) {
        float now = frame.fOdo;
        while (odo - now > 5000) frame.Consist(now += 5000, 0);
        while (now - odo > 5000) frame.Consist(now -= 5000, 0);
        frame.Consist(odo, 0);
    }
};

}  // namespace

// A line at 20 m sets the last speed; crossing 40 m then keys a line only for
// a change above the step (5 km/h below 240 km/h).
TEST(ekCSpeedKeyer, CrossingInto40mKeysAZ40000OnlyForEnoughChange) {
    const struct {
        float kmh;
        const char* line40;
    } cases[] = {
        {110, "\t 40000.000000f // 110\t, 0\n"}, {104, ""}, {96, ""}, {94, "\t 40000.000000f // 94\t, 0\n"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kmh);
        nsTest::clTempDir dir;
        const std::string path = dir.file("keyer.txt");
        stCourse c;
        ASSERT_TRUE(ek::CSpeedKeyer::FileOpen(path.c_str()));
        const float steps[][2] = {{19000, 100}, {21000, 100}, {39000, k.kmh}, {41000, k.kmh}};
        for (const auto& st : steps) {
            c.At(st[0]);
            ek::CSpeedKeyer::Sampling(c.frame, V(st[1]));
        }
        ASSERT_TRUE(ek::CSpeedKeyer::FileClose());
        EXPECT_EQ(nsTest::ReadFile(path),
                  std::string("SampleStart\tNONE_AREA\n\t 20000.000000f // 100\t, 0\n") + k.line40 +
                      "SampleFinish\tNONE_AREA\t//====================\n\n\n");
    }
}

TEST(ekCSpeedKeyer, AreaChangeClosesAndOpensASample) {
    nsTest::clTempDir dir;
    const std::string path = dir.file("keyer.txt");
    stCourse c;
    ASSERT_TRUE(ek::CSpeedKeyer::FileOpen(path.c_str()));
    c.At(299000);
    ek::CSpeedKeyer::Sampling(c.frame, V(110));  // the first call only records
    c.At(301000);
    ek::CSpeedKeyer::Sampling(c.frame, V(120));
    ASSERT_EQ(c.frame.Info.pArea, &c.f.a);
    // Opening again keeps the file and writes a second opening line.
    ASSERT_TRUE(ek::CSpeedKeyer::FileOpen(dir.file("other.txt").c_str()));
    ASSERT_TRUE(ek::CSpeedKeyer::FileClose());
    EXPECT_EQ(nsTest::ReadFile(path),
              "SampleStart\tNONE_AREA\n"
              "SampleFinish\tChicago\n\nSampleStart\tLondon\n"
              "\t 0.000000f // 120\t, 0\n"
              "SampleStart\tNONE_AREA\n"
              "SampleFinish\tNONE_AREA\t//====================\n\n\n");
    EXPECT_EQ(nsTest::ReadFile(dir.file("other.txt")), "");
}

TEST(ekCSpeedKeyer, StepsNarrowWithSpeed) {
    const float cases[][2] = {{100, 5}, {250, 8}, {280, 6}, {310, 3}};
    for (const auto& c : cases)
        EXPECT_NEAR(ek::CSpeedKeyer::GetSpeedStep(c[0] * kKmh), c[1] * kKmh, 0.01f) << c[0];
}

TEST(ekCSpeedSampler, WritesTheSpeedWhereASpeedRowBegins) {
    nsTest::clTempDir dir;
    const std::string path = dir.file("sampler.txt");
    stCourse c;
    // Speed rows of area 1 start at 0 and 50 m.
    c.s.speed.insert(c.s.speed.begin(), {{0, 0, {1, 1, 1, 1, 1, 1}}, {50000, 0, {1, 1, 1, 1, 1, 1}}});
    c.s.a.Speed.p = c.s.speed.data();
    c.s.a.InitAux();
    ASSERT_TRUE(ek::CSpeedSampler::FileOpen(path.c_str()));
    c.At(39000);
    ek::CSpeedSampler::Sampling(c.frame, V(100));
    c.At(49000);
    ek::CSpeedSampler::Sampling(c.frame, V(101));
    c.At(51000);
    ek::CSpeedSampler::Sampling(c.frame, V(102));
    c.At(301000);
    ek::CSpeedSampler::Sampling(c.frame, V(90));
    ASSERT_TRUE(ek::CSpeedSampler::FileClose());
    EXPECT_EQ(nsTest::ReadFile(path),
              " // SampleStart\tNONE_AREA\n"
              "\t 102 // 50000.000000 \n"
              "\t 90 // ekMaxAZ_Chicago ,\nSampleFinish\tChicago\n\nSampleStart\tLondon\n\t 90 // 0.000000 \n"
              "SampleFinish\tNONE_AREA\t//====================\n\n\n");
}

// Without a file neither writer writes or crashes; a full device fails the close.
TEST(ekCSpeedKeyer, NoFileMeansNoWrites) {
    stCourse c;
    EXPECT_FALSE(ek::CSpeedKeyer::FileOpen("/nonexistent-dir/keyer.txt"));
    EXPECT_FALSE(ek::CSpeedSampler::FileOpen("/nonexistent-dir/sampler.txt"));
    EXPECT_FALSE(ek::CSpeedKeyer::FileOpen(nullptr));
    ek::CSpeedKeyer::Sampling(c.frame, 100);
    ek::CSpeedSampler::Sampling(c.frame, 100);
    EXPECT_FALSE(ek::CSpeedKeyer::FileClose());
    EXPECT_FALSE(ek::CSpeedSampler::FileClose());

    ASSERT_TRUE(ek::CSpeedKeyer::FileOpen("/dev/full"));
    ek::CSpeedKeyer::Sampling(c.frame, 100);
    EXPECT_FALSE(ek::CSpeedKeyer::FileClose());
    EXPECT_EQ(ek::CSpeedKeyer::fp, nullptr);
}

// racerun --speed-table records the player car's drive.
TEST(ekCSpeedKeyer, RacerunLeavesASpeedTable) {
    nsTest::clTempDir dir;
    const std::string path = dir.file("st.txt");
    const nsTest::stRunResult r =
        nsTest::Run({nsTest::BinDir() + "/tools/racerun/racerun", "3", "--speed-table", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string t = nsTest::ReadFile(path);
    EXPECT_EQ(t.rfind("SampleStart\tNONE_AREA\n\t ", 0), 0u) << t.substr(0, 200);
    EXPECT_NE(t.find("f // "), std::string::npos);
    const std::string close = "SampleFinish\tNONE_AREA\t//====================\n\n\n";
    ASSERT_GE(t.size(), close.size());
    EXPECT_EQ(t.substr(t.size() - close.size()), close);
    EXPECT_EQ(nsTest::Run({nsTest::BinDir() + "/tools/racerun/racerun", "3", "--speed-table",
                           dir.file("missing/st.txt")})
                  .status,
              1);
}
