/*
 * Tests how clLineManager loads a course line, follows entries along it and counts their laps.
 * Circle makes points, nsMkdata turns them into file bytes, and writeLine stores them and either
 * primes the start-up cache or leaves it empty; the line is then built and driven by SetPos and
 * Update. The cache is static and is filled from the working directory, so it outlives each test
 * and has to be emptied afterwards. Two further tests check the generated lines of the four
 * courses and replay the fuzz corpus through nsTestLine::Exercise.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "game/LineManager.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

// n points on a circle of radius 100, in course order.
std::vector<stVector3> Circle(int n) {
    std::vector<stVector3> p;
    for (int i = 0; i < n; ++i) {
        // Point 0 lies at (100, 0, 0), and the last point stops one step short of it, so the ring
        // closes without a duplicate point.
        const float a = 2.0f * static_cast<float>(M_PI) * i / n;
        p.push_back({100.0f * std::cos(a), 0.0f, 100.0f * std::sin(a)});
    }
    return p;
}

// Wraps the index so a test can count on past the start line: with 40 points, 42 gives point 2 and
// -1 gives point 39. The cast keeps the remainder signed; adding the size then makes a negative
// one positive.
clVector3f At(const std::vector<stVector3>& p, int i) {
    const stVector3& v = p[((i % static_cast<int>(p.size())) + p.size()) % p.size()];
    return clVector3f(v.x, v.y, v.z);
}

// A scratch tree holding London's line; the start-up cache is filled from it
// or left empty, so both ways of loading are exercised.
class LineManagerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path()); }
    // Initialize reads from the working directory, so running it in an empty one clears what this
    // test cached.
    void TearDown() override {
        m_cwd.reset();
        nsTest::clScopedCwd empty(m_empty.path());
        clLineManager::Initialize();  // leaves the cache empty for the next test
    }
    // With the parameter true the cache is filled from the tree just written. With false
    // Initialize runs in the empty directory, and the scope then returns to m_dir, where the
    // constructor has to find the file itself. Call it before building the line, since the
    // constructor does the loading.
    void writeLine(const std::string& bytes, const std::string& csv = "") {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/line/line_london.bin", bytes, error))
            << error;
        if (!csv.empty()) {
            ASSERT_TRUE(
                nsMkdata::WriteDataFile(m_dir.path(), "data/csv/map/line/line_london.csv", csv, error));
        }
        if (GetParam()) {
            clLineManager::Initialize();
        } else {
            nsTest::clScopedCwd empty(m_empty.path());
            clLineManager::Initialize();
        }
    }
    nsTest::clTempDir m_dir, m_empty;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
};

TEST_P(LineManagerTest, LapsCountOnlyAfterHalfWay) {
    const std::vector<stVector3> p = Circle(40);
    writeLine(nsMkdata::CourseLineFile(p, true));
    clLineManager line(GAME_COURSE_LONDON);
    ASSERT_EQ(line.m_pointCount, 40u);
    EXPECT_EQ(line.m_flag, 1);
    EXPECT_EQ(clLineManager::getInstance(), &line);
    // An entry can be registered once; a second attempt and the out-of-range number 11 are both
    // refused.
    ASSERT_TRUE(line.EntryPoint(0, false));
    EXPECT_FALSE(line.EntryPoint(0, false));
    EXPECT_FALSE(line.EntryPoint(11, false));
    // Registered on one of the last points: the first Update only finds it.
    line.SetPos(0, At(p, 38));
    for (int i = 0; i < 3; ++i) line.Update();  // the window walks back from 0 to 38
    EXPECT_EQ(line.GetPointData(0)->pointIndex, 38);
    EXPECT_EQ(line.GetPointData(0)->lap, 1);
    // Over the start line without having passed half-way: no lap.
    for (int i = 39; i <= 42; ++i) {
        line.SetPos(0, At(p, i));
        line.Update();
    }
    EXPECT_EQ(line.GetPointData(0)->pointIndex, 2);
    EXPECT_EQ(line.GetPointData(0)->lap, 1);
    // Backwards over the start line and forwards again: still nothing.
    for (int i : {1, 0, 39, 38, 39, 0, 1, 2}) {
        line.SetPos(0, At(p, i));
        line.Update();
    }
    EXPECT_EQ(line.GetPointData(0)->lap, 1);
    // A whole lap forwards: one lap.
    for (int i = 3; i <= 42; ++i) {
        line.SetPos(0, At(p, i));
        line.Update();
    }
    EXPECT_EQ(line.GetPointData(0)->pointIndex, 2);
    EXPECT_EQ(line.GetPointData(0)->lap, 2);
    EXPECT_EQ(line.GetPointData(0)->passedHalf, 0);
}

TEST_P(LineManagerTest, JumpsGainNoLapAndTopEntryTiesToTheLower) {
    const std::vector<stVector3> p = Circle(40);
    writeLine(nsMkdata::CourseLineFile(p, false));
    clLineManager line(GAME_COURSE_LONDON);
    ASSERT_TRUE(line.EntryPoint(3, true));
    ASSERT_TRUE(line.EntryPoint(5, true));
    // Both entries stand on the same point with the same lap, so the lower number has to win the
    // top place.
    for (int e : {3, 5}) line.SetPos(e, At(p, 10));
    line.Update();
    EXPECT_EQ(line.m_topEntry, 3);
    EXPECT_EQ(line.GetTopPointData(), line.GetPointData(3));
    // Point 25 lies beyond half-way, so both entries have earned a lap and only the manner of
    // crossing decides who gets it.
    for (int i : {25, 32}) {
        for (int e : {3, 5}) line.SetPos(e, At(p, i));
        line.Update();
    }
    // Entry 3 jumps from 32 to 2: too far for a lap. Entry 5 crosses properly.
    line.SetPos(3, At(p, 2));
    line.SetPos(5, At(p, 36));
    line.Update();
    line.SetPos(5, At(p, 1));
    line.Update();
    EXPECT_EQ(line.GetPointData(3)->lap, 1);
    EXPECT_EQ(line.GetPointData(5)->lap, 2);
    EXPECT_EQ(line.m_topEntry, 5);
    // Out-of-range entries get the empty entry.
    EXPECT_EQ(line.GetPointData(-1)->active, 0);
    EXPECT_EQ(line.GetPointData(11)->lap, 0);
    line.SetPos(11, At(p, 3));  // ignored
}

TEST_P(LineManagerTest, ShortLinesNeverGiveANegativeIndex) {
    for (int n : {1, 2, 5}) {
        const std::vector<stVector3> p = Circle(n);
        writeLine(nsMkdata::CourseLineFile(p, false));
        clLineManager line(GAME_COURSE_LONDON);
        ASSERT_EQ(line.m_pointCount, static_cast<uint32_t>(n));
        ASSERT_TRUE(line.EntryPoint(0, false));
        // Three rounds and a little more, so even a line of one or two points, where the search
        // window is longer than the line, wraps several times.
        for (int i = 0; i < 3 * n + 2; ++i) {
            line.SetPos(0, At(p, i));
            line.Update();
            EXPECT_EQ(line.GetPointData(0)->pointIndex, i % n) << n;
            // Starts just outside both ends are paired with look-backs up to 0x7FFFFFF0, only 15
            // below the largest 32-bit int. Whatever the window, the result must stay within 0 to
            // n - 1.
            for (int back : {0, 1, n, n + 1, 0x7FFFFFF0})
                for (int start : {-1, 0, n - 1, n}) {
                    const int got = line.SearchPoint(At(p, i), start, back, 3);
                    EXPECT_GE(got, 0) << n;
                    EXPECT_LT(got, n) << n;
                }
        }
        EXPECT_EQ(line.SearchPointAll(At(p, n - 1)), n - 1);
        line.ResearchAll();
    }
}

TEST_P(LineManagerTest, AttributeRanges) {
    // Tunnel ranges set bit 1 and bright ranges bit 2, so point 11, in both, reads 3. Ranges
    // starting below 0, ending at the point count or running backwards are dropped whole: 39 reads
    // 2 and not 3, since 30 to 40 does not count. The second table has an extra leading column
    // before Start.
    const std::string csv =
        "<<tonnel>>\nStart,End\n10,12\n30,40\n-1,3\n5,4\n<<end-tonnel>>\n"
        "<<bright-building>>\nx,Start,End\n,11,11\n,39,39\n<<end-bright-building>>\n";
    writeLine(nsMkdata::CourseLineFile(Circle(40), false), csv);
    clLineManager line(GAME_COURSE_LONDON);
    struct {
        int point;
        int attribute;
    } cases[] = {{9, 0}, {10, 1}, {11, 3}, {12, 1}, {13, 0}, {39, 2},
                 {0, 0}, {4, 0},  {5, 0},  {-1, 0}, {40, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(line.GetAttribute(c.point), c.attribute) << c.point;  // 30..40 ends at n
    // Outside the line the position is zero and does not wrap: a wrapped 40 would give x = 100,
    // and a wrapped -1 a z of about -15.6.
    EXPECT_EQ(line.GetPos(40).x, 0.0f);
    EXPECT_EQ(line.GetPos(-1).z, 0.0f);
    EXPECT_FLOAT_EQ(line.GetPos(0).x, 100.0f);
}

TEST_P(LineManagerTest, DamagedFilesGiveAnEmptyLine) {
    std::string far = nsMkdata::CourseLineFile(Circle(3), false);
    // The file opens with its point count, low byte first, so this claims four points over the
    // bytes of three.
    far[0] = 4;  // one point more than the bytes hold
    std::string huge = far;
    std::memset(&huge[0], 0xFF, 4);
    // The explicit length keeps the zero bytes in the string; three bytes are too few even for the
    // four-byte count.
    for (const std::string& bytes : {std::string(), std::string("\x01\0\0", 3), far, huge}) {
        writeLine(bytes);
        clLineManager line(GAME_COURSE_LONDON);
        EXPECT_EQ(line.m_pointCount, 0u);
        // An empty line still accepts entries, and every search on it has to answer 0 without
        // touching a point.
        ASSERT_TRUE(line.EntryPoint(0, false));
        line.SetPos(0, clVector3f(5, 5, 5));
        line.Update();
        EXPECT_EQ(line.GetPointData(0)->pointIndex, 0);
        EXPECT_EQ(line.GetPointData(0)->lap, 1);
        EXPECT_EQ(line.SearchPoint(clVector3f(), 3, 1, 1), 0);
        EXPECT_EQ(line.GetAttribute(0), 0);
    }
    clLineManager none(GAME_COURSE_NONE);
    EXPECT_EQ(none.m_pointCount, 0u);
}

TEST_P(LineManagerTest, SaveLinesReadsBack) {
    const std::vector<stVector3> p = Circle(7);
    mkdir("data", 0755);
    mkdir("data/line", 0755);
    clLineManager::SaveLines(GAME_COURSE_LONDON, p.data(), 7, true);
    clLineManager::SaveLines(GAME_COURSE_NONE, p.data(), 7, true);  // no file for it
    EXPECT_EQ(nsTest::ReadFile("data/line/line_london.bin"), nsMkdata::CourseLineFile(p, true));
    // The File run primes nothing here and relies on the cache still being empty, so the
    // constructor has to read the file SaveLines wrote.
    if (GetParam()) clLineManager::Initialize();
    clLineManager line(GAME_COURSE_LONDON);
    ASSERT_EQ(line.m_pointCount, 7u);
    EXPECT_EQ(line.m_flag, 1);
    EXPECT_FLOAT_EQ(line.GetPos(3).z, p[3].z);
}

INSTANTIATE_TEST_SUITE_P(CacheAndFile, LineManagerTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Cache" : "File"; });

TEST(LineManagerGenerated, CountsOfTheFourCourses) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("line/course", dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    clLineManager::Initialize();
    // Slot 0 is filler, because course numbers start at 1.
    const uint32_t want[5] = {0, 880, 200, 760, 212};
    for (int c = 1; c <= 4; ++c) {
        clLineManager line(static_cast<enGameCourseId>(c));
        EXPECT_EQ(line.m_pointCount, want[c]) << c;
        // Evenly spaced: neighbours a course length / n apart, give or take the bends.
        float minD = 1e30f, maxD = 0;
        // Written as i + 1 < count because the count is unsigned: count - 1 would wrap to a huge
        // bound on an empty line. The gap from the last point back to the first is not measured.
        for (uint32_t i = 0; i + 1 < line.m_pointCount; ++i) {
            const clVector3f d = line.GetPos(static_cast<int>(i) + 1) - line.GetPos(static_cast<int>(i));
            minD = std::fmin(minD, d.calcLength());
            maxD = std::fmax(maxD, d.calcLength());
        }
        EXPECT_GT(minD, 0.5f * maxD) << c;
    }
    // Emptying the cache from a bare directory keeps the generated courses from reaching later
    // tests.
    nsTest::clTempDir empty;
    nsTest::clScopedCwd back(empty.path());
    clLineManager::Initialize();
}

}  // namespace

#include <boost/filesystem.hpp>

#include "game/LineFileExercise.h"

namespace {

TEST(LineFileSeeds, ReplayTheFuzzCorpus) {
    namespace fs = boost::filesystem;
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    int seeds = 0;
    for (const fs::directory_entry& e :
         fs::directory_iterator(nsTest::SourceDir() + "/tests/fuzz/corpus/LineFile")) {
        const std::string bytes = nsTest::ReadFile(e.path().string());
        const uint32_t n =
            nsTestLine::Exercise(".", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // Only the seed named cut may load as an empty line; every other seed must give at least
        // one point.
        EXPECT_EQ(n == 0, e.path().filename() == "cut") << e.path();
        ++seeds;
    }
    // Guards against a corpus directory with too few files, where the loop would pass while
    // checking next to nothing.
    EXPECT_GE(seeds, 3);
}

}  // namespace
