// The background traffic: the wake table's line point, where and when a car
// spawns, how it drives and leaves its line, its removal behind the camera,
// and New York's start cars.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/LineManager.h"
#include <cmath>
#include <vector>

#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "mkdata/TrafficModels.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/OtherCarManager.h"
#include "support/TestSupport.h"

namespace {

// Steps clOtherCarManager frame by frame on small generated line files and checks which cars it
// spawns, moves and removes. A test that needs lines first writes its course's file with Lines
// into the temporary working directory, then builds the manager, puts the player on a point with
// At and calls Update. The manager is not handed the player's point: it follows the entry that At
// changes in the fixture's line manager. The last suite needs no manager object and compares the
// wake tables with the generated traffic lines.
const char* const kLineFile[4] = {
    "data/model/stage/chicago_other/othercar_line.bin",
    "data/model/stage/london_other/othercar_line.bin",
    "data/model/stage/sanfrancisco_other/othercar_line.bin",
    "data/model/stage/newyork_other/othercar_line.bin",
};

using tdPointFn = std::function<clVector3f(int line, int point)>;

// A line model of six groups of `count` point nodes each.
std::string LineModel(int count, const tdPointFn& at) {
    // Node 0 is the root, and each group node is followed directly by its own points. With 5
    // points a group, the groups stand at nodes 1, 7, 13 and so on.
    nsMkdata::stModelDesc m;
    m.nodes.push_back({});
    m.nodes[0].name = "root";
    m.roots.push_back(0);
    const char* groups[6] = {"Line_A", "Line_B", "Line_C", "Line_D", "Line_E", "Line_F"};
    const char prefix[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    for (int g = 0; g < 6; ++g) {
        // The index is taken before push_back, so it is that of the new node. Nodes are reached by
        // index because push_back may move the vector's storage.
        const int gi = static_cast<int>(m.nodes.size());
        m.nodes.push_back({});
        m.nodes[gi].name = groups[g];
        m.nodes[gi].named = true;
        m.nodes[0].children.push_back(gi);
        for (int j = 0; j < count; ++j) {
            nsMkdata::stNodeDesc n;
            // Names count from 1 while `at` is asked from 0, so point 0 of the first group is
            // "a_1".
            n.name = std::string(1, prefix[g]) + "_" + std::to_string(j + 1);
            n.named = true;
            const clVector3f p = at(g, j);
            n.transform.translation[0] = p.x;
            n.transform.translation[1] = p.y;
            n.transform.translation[2] = p.z;
            // The child's index is the size before the node is appended, so this has to come
            // before push_back(n).
            m.nodes[static_cast<size_t>(gi)].children.push_back(static_cast<int>(m.nodes.size()));
            m.nodes.push_back(n);
        }
    }
    return nsMkdata::WriteModelContainer(m);
}

// Lines ahead of the camera at the origin (towards -z), 100 units a point,
// each at its own height.
clVector3f Ahead(int g, int j) { return clVector3f(10.0f * g, 5.0f + g, -100.0f * j); }

class Traffic : public ::testing::Test {
protected:
    nsTest::clTempDir dir;
    // Built from dir, so it must be declared after it. Members are destroyed in reverse order, so
    // cwd goes before the directory object does.
    nsTest::clScopedCwd cwd{dir.path()};
    clGame game;
    // Built for Chicago whatever course the manager under test has; the tests use it only for the
    // player's point.
    clLineManager line{GAME_COURSE_CHICAGO};

    void SetUp() override {
        game.m_pcbId = 0;
        ek::SInfoCarDisp disp{};
        disp.mBody[14] = -10.0f;  // the own car just ahead of the camera at the origin
        game.m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, disp);
    }
    void Lines(enGameCourseId course, int count, const tdPointFn& at = Ahead) {
        std::string error;
        // The table has four entries, so course must be 1 to 4. The test for other courses does
        // not write a file.
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", kLineFile[course - 1], LineModel(count, at), error)) << error;
    }
    void At(int point) { line.m_entry[0].pointIndex = point; }
    static int Active(const clOtherCarManager& m) {
        int n = 0;
        for (int i = 0; i < clOtherCarManager::CAR_MAX; ++i) n += m.GetCar(i).active;
        return n;
    }
};

TEST_F(Traffic, WakePointFollowsTheTable) {
    clOtherCarManager chicago(GAME_COURSE_CHICAGO), york(GAME_COURSE_NEW_YORK), london(GAME_COURSE_LONDON);
    // The pairs sit on the edges of stretches: Chicago's 19 gives -1 and 20 gives 205, 106 gives 5
    // and 107 gives -1. Neighbouring player points may share a line point, as New York's 210 and
    // 211 do with 20. No line file is written, so the answers come from the table alone.
    struct {
        const clOtherCarManager* m;
        int player, line;
    } cases[] = {
        {&chicago, 0, -1},   {&chicago, 19, -1},  {&chicago, 20, 205}, {&chicago, 25, 201},
        {&chicago, 106, 5},  {&chicago, 107, -1}, {&chicago, 200, -1}, {&chicago, 340, 0},
        {&chicago, 359, -1}, {&york, 1, 10},      {&york, 4, 10},      {&york, 5, -1},
        {&york, 80, 62},     {&york, 210, 20},    {&york, 211, 20},    {&london, 94, -1},
        {&london, 124, 1},   {&london, 125, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.m->WakePoint(c.player), c.line) << "player point " << c.player;
}

TEST_F(Traffic, NoSpawnBeforeTheFirstRowOrOnEmptyStretches) {
    Lines(GAME_COURSE_CHICAGO, 220);
    clOtherCarManager m(GAME_COURSE_CHICAGO);
    for (int point : {0, 19, 150, 355}) {
        At(point);
        // Many frames at each point, so that a spawn delayed by some frames would show too. The
        // same manager goes through all four points.
        for (int f = 0; f < 120; ++f) m.Update();
        EXPECT_EQ(Active(m), 0) << point;
    }
}

TEST_F(Traffic, SpawnsOnePerFrameOnTheCoursesLines) {
    struct {
        enGameCourseId course;
        int player;
        int firstLine;
        int lastLine;
    } cases[] = {
        {GAME_COURSE_CHICAGO, 25, 4, 5},   {GAME_COURSE_CHICAGO, 50, 0, 3},     {GAME_COURSE_LONDON, 100, 0, 0},
        {GAME_COURSE_SAN_FRANCISCO, 100, 0, 5}, {GAME_COURSE_NEW_YORK, 1, 0, 3}, {GAME_COURSE_NEW_YORK, 85, 4, 5},
    };
    for (const auto& c : cases) {
        // Lines of 220 points hold wake points as high as Chicago's 205. On a shorter line the car
        // would be put on the last point and the comparison with WakePoint below would fail.
        Lines(c.course, 220);
        clOtherCarManager m(c.course);
        At(c.player);
        m.Update();
        ASSERT_EQ(Active(m), 1) << c.course << "/" << c.player;
        const clOtherCarManager::clOtherCar& car = m.GetCar(0);
        EXPECT_EQ(car.line, &m.GetLine(c.firstLine)) << c.course << "/" << c.player;
        EXPECT_EQ(car.point, m.WakePoint(c.player));
        EXPECT_GT(m.GetGlobalCooldown(), 0);
        EXPECT_GT(m.GetUseCount(car.model), 0);

        // Run on: never two spawns in one frame, only the course's lines.
        for (int f = 0; f < 600; ++f) {
            const int before = Active(m);
            m.Update();
            // An upper bound only, since a frame may spawn nothing and may also remove cars.
            EXPECT_LE(Active(m), before + 1);
            for (int i = 0; i < clOtherCarManager::CAR_MAX; ++i) {
                const auto& k = m.GetCar(i);
                if (!k.active) continue;
                // The pointer difference is the line's index, which relies on the manager's lines
                // standing in one array from GetLine(0).
                const int l = static_cast<int>(k.line - &m.GetLine(0));
                EXPECT_GE(l, c.firstLine);
                EXPECT_LE(l, c.lastLine);
                if (c.course == GAME_COURSE_LONDON) {
                    EXPECT_NE(k.model, 3);
                }
            }
        }
    }
}

TEST_F(Traffic, ASpawnedCarStandsOnItsLineAndDrivesAlongIt) {
    Lines(GAME_COURSE_NEW_YORK, 220);
    clOtherCarManager m(GAME_COURSE_NEW_YORK);
    At(1);
    m.Update();
    // The first update spawns the car on its point; the second drives it one step.
    m.Update();
    const auto& car = m.GetCar(0);
    ASSERT_TRUE(car.active);
    EXPECT_FLOAT_EQ(car.position.y, 5.0f);  // line A's height at once
    EXPECT_FLOAT_EQ(car.matrix[13], 5.5f);
    // Player point 1 gives line point 10, which Ahead puts at z = -1000. One step along -z adds
    // SPEED once.
    EXPECT_NEAR(car.position.z, -1000.0f - clOtherCarManager::SPEED, 1e-3f);
    EXPECT_FLOAT_EQ(car.matrix[14], car.position.z);
    EXPECT_NEAR(car.matrix[10], -1.0f, 1e-5f);  // facing along the line (-z)
}

TEST_F(Traffic, ACarPastItsLinesEndStartsAtTheLastPointAndLeaves) {
    Lines(GAME_COURSE_NEW_YORK, 5);  // line point 10 lies past these lines' end
    clOtherCarManager m(GAME_COURSE_NEW_YORK);
    At(1);
    m.Update();
    ASSERT_TRUE(m.GetCar(0).active);
    // Five points have the indices 0 to 4, so wake point 10 is brought down to 4. With no further
    // point to drive to, the car leaves on the next update.
    EXPECT_EQ(m.GetCar(0).point, 4);
    const int model = m.GetCar(0).model;
    // Read while the car is still there, so the check is on the change by one and not on a fixed
    // count.
    const int used = m.GetUseCount(model);
    m.Update();
    EXPECT_FALSE(m.GetCar(0).active);
    EXPECT_EQ(m.GetUseCount(model), used - 1);
}

TEST_F(Traffic, CarsBehindTheCameraBeyond1000UnitsAreRemoved) {
    // Line A runs from behind the camera (+z) towards it: its point 10
    // lies 1500 units behind, point 0 2500 units behind.
    Lines(GAME_COURSE_NEW_YORK, 220, [](int g, int j) { return clVector3f(10.0f * g, 5.0f, 2500.0f - 100.0f * j); });
    clOtherCarManager m(GAME_COURSE_NEW_YORK);
    At(1);
    m.Update();
    ASSERT_TRUE(m.GetCar(0).active);
    // Spawning does not apply the distance limit: the car appears at z = 2500 - 1000 = 1500 and
    // only this second update removes it.
    m.Update();
    EXPECT_FALSE(m.GetCar(0).active);

    // The same distance ahead stays.
    Lines(GAME_COURSE_NEW_YORK, 220, [](int g, int j) { return clVector3f(10.0f * g, 5.0f, -2500.0f + 100.0f * j); });
    // The player's point is still 1 and the camera has not moved, so only the side differs: point
    // 10 is now at z = -2500 + 1000 = -1500.
    clOtherCarManager ahead(GAME_COURSE_NEW_YORK);
    ahead.Update();
    ahead.Update();
    EXPECT_TRUE(ahead.GetCar(0).active);
}

TEST_F(Traffic, AReusedSlotStartsAsANewCar) {
    // Points 0 to 11 with the spawn on point 10 leave the car a single stretch of 100 units before
    // its line ends.
    Lines(GAME_COURSE_NEW_YORK, 12);
    clOtherCarManager m(GAME_COURSE_NEW_YORK);
    At(1);
    m.Update();
    // Drives to its line's end and leaves.
    for (int f = 0; f < 60 && m.GetCar(0).active; ++f) m.Update();
    ASSERT_FALSE(m.GetCar(0).active);
    // Stops in the very frame that fills slot 0 again, so the checks below see the values before
    // the new car's first step. The frame limit makes a missing spawn fail instead of looping
    // forever.
    for (int f = 0; f < 200 && !m.GetCar(0).active; ++f) m.Update();
    const auto& car = m.GetCar(0);
    ASSERT_TRUE(car.active);
    EXPECT_TRUE(car.snap);
    EXPECT_EQ(car.age, 0);
    EXPECT_EQ(car.heading, 0.0f);
    m.Update();
    // One update brings the car to its target height, without an approach from the height the
    // former car had.
    EXPECT_FLOAT_EQ(car.position.y, car.targetHeight);
}

TEST_F(Traffic, NewYorkStartCarsLeaveOneAFrameAfterFrame800) {
    Lines(GAME_COURSE_NEW_YORK, 220);
    clOtherCarManager m(GAME_COURSE_NEW_YORK);
    ASSERT_EQ(m.GetStartCarCount(), 12);
    EXPECT_EQ(m.GetStartCar(0).point, 46);
    EXPECT_EQ(m.GetStartCar(1).line, &m.GetLine(1));
    At(50);  // a stretch without traffic
    auto active = [&] {
        int n = 0;
        for (int i = 0; i < m.GetStartCarCount(); ++i) n += m.GetStartCar(i).active;
        return n;
    };
    // Update 800 must still leave all 12 cars; update 801 takes the first, and after 805 there are
    // 7.
    for (int f = 0; f < 800; ++f) m.Update();
    EXPECT_EQ(active(), 12);
    for (int f = 1; f <= 5; ++f) {
        m.Update();
        EXPECT_EQ(active(), 12 - f);
    }
}

TEST_F(Traffic, NoTrafficOutsideTheFourCities) {
    // One value stands for no course, the other lies past the four cities. Update and Draw must
    // both get by without lines or models.
    for (enGameCourseId course : {GAME_COURSE_NONE, static_cast<enGameCourseId>(7)}) {
        clOtherCarManager m(course);
        At(1);
        for (int f = 0; f < 20; ++f) m.Update();
        m.Draw();
        EXPECT_EQ(m.GetModelCount(), 0);
        EXPECT_EQ(Active(m), 0);
        EXPECT_EQ(m.GetStartCarCount(), 0);
    }
}

}  // namespace

namespace {

// The generated traffic lines: for every wake row that spawns on a line, the
// spawn point stands on the road ahead of the player.
TEST(TrafficLines, SpawnPointsLieAheadOfThePlayer) {
    for (int course = 1; course <= 4; ++course) {
        const int n = nsMkdata::CourseLinePointCount(course);
        const clOtherCarManager::stWakeData* rows;
        int count;
        clOtherCarManager::GetWakeTable(course, &rows, &count);
        int checked = 0;
        for (int g = 0; g < 6; ++g) {
            const std::vector<float> q = nsMkdata::TrafficLineCoursePoints(course, g);
            for (int r = 0; r < count; ++r) {
                const int c = rows[r].linePoint;
                // Rows with a negative line point spawn nothing, and points past the end of this
                // line have no course point to compare.
                if (c < 0 || c >= static_cast<int>(q.size())) continue;
                if (!nsMkdata::TrafficLineSelected(course, rows[r].playerPoint, g)) continue;
                // The course is a closed loop, so the distance is taken modulo its length. On a
                // course of 400 points, a spawn at 10 with the player at 390 gives -380, and
                // adding 400 makes it 20 ahead.
                float ahead = std::fmod(q[static_cast<size_t>(c)] - static_cast<float>(rows[r].playerPoint), n);
                if (ahead < 0) ahead += static_cast<float>(n);
                EXPECT_GT(ahead, 0.0f) << course << " line " << g << " row " << r;
                // Half a lap or more ahead on the loop would really mean behind the player.
                EXPECT_LT(ahead, n / 2.0f) << course << " line " << g << " row " << r;
                ++checked;
            }
        }
        // Without this the test would pass even if every row had been skipped above.
        EXPECT_GT(checked, 0) << course;
        nsMkdata::stModelDesc cars = nsMkdata::TrafficCarModel(4);
        EXPECT_EQ(cars.nodes.size(), 3u);
    }
}

}  // namespace
