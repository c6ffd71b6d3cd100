// The course map: the area table parsed from damaged and odd sheets without
// reading outside them, the area pick from the player's course point and its
// freeze after the finish, and the switches each draw runs under and leaves
// as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "mkdata/CityModels.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "race_draw/Map.h"
#include "support/TestSupport.h"

namespace {

const char* const kArea = "data/csv/map/area/map_chicago.csv";
constexpr unsigned long kAll = 0xffffffffUL;
constexpr unsigned long kNoRefEnv = kAll & ~(clDrawMaterial::FLAG_REF | clDrawMaterial::FLAG_ENV);

struct stDraw {
    const clDrawObject* model;
    bool fog;
    bool shadow;
    unsigned long mask;
    float cullFar;
};

void Record(const clDrawObject* model, void* user) {
    const clDrawManager* dm = clDrawManager::getInstance();
    static_cast<std::vector<stDraw>*>(user)->push_back(
        {model, dm->fog, dm->shadow, GetMaterialMask(), clQVVIEW::active ? clQVVIEW::active->getCullFar() : 0});
}

class Map : public ::testing::Test {
protected:
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd{dir.path()};
    std::unique_ptr<clCSVObjectManager> cache = std::make_unique<clCSVObjectManager>(8u);
    clDrawManager drawManager;
    clGame game;
    clLineManager line{GAME_COURSE_CHICAGO};
    std::vector<stDraw> draws;

    void SetUp() override {
        game.m_pcbId = 0;
        clMap::SetDrawObserver(Record, &draws);
    }
    void TearDown() override { clMap::SetDrawObserver(nullptr, nullptr); }

    void Write(const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", kArea, text, error)) << error;
    }
    void At(int point) {
        line.m_entry[0].pointIndex = point;
    }
    // The models of the last draws, by name.
    std::vector<std::string> Drawn(const clMap& map) const {
        std::vector<std::string> names;
        for (const stDraw& d : draws)
            for (int k = 0; k < map.GetModelCount(); ++k)
                if (map.GetModel(k).model == d.model) names.push_back(map.GetModel(k).name);
        return names;
    }
};

// Three models, two areas overlapping at 10..12, a gap at 21..29, the finish
// block between the areas, draw entries with missing and odd cells.
const char* const kSheet =
    "x,<<data-directory>>\n"
    ",data/model/stage/chicago/\n"
    "<<model-data>>\n"
    "chi_road_01\n"
    "chi_bld_01\n"
    "chi_bkg_01\n"
    "<</model-data>>\n"
    ",<<split-data>>\n"
    "<<area>>,,first,0,12\n"
    ",chi_road_01,1,0\n"
    ",chi_bld_01,0\n"
    ",chi_nothing,1,1\n"
    ",,1,1\n"
    "<</area>>\n"
    "<<area>>,,FINISH\n"
    ",chi_bld_01,1,1\n"
    "<</area>>\n"
    "<<area>>,,second,10,20\n"
    ",chi_bkg_01,1\n"
    ",chi_road_01,1,1\n"
    "<</area>>\n"
    "<<area>>,,third,30,40\n"
    ",chi_road_01\n"
    ",<</split-data>>\n";

TEST_F(Map, ParsesModelsAreasAndTheFinishList) {
    Write(kSheet);
    clMap map(GAME_COURSE_CHICAGO, false);
    ASSERT_EQ(map.GetModelCount(), 3);
    EXPECT_FALSE(map.GetModel(0).background);
    EXPECT_TRUE(map.GetModel(2).background);
    ASSERT_EQ(map.GetAreaIndexMax(), 4);

    const clMap::stSplitMap& first = map.GetArea(0);
    EXPECT_STREQ(first.name, "first");
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, 12);
    ASSERT_EQ(first.count, 2);  // the unknown and the empty names are skipped
    EXPECT_EQ(first.entries[0].modelIndex, 0);
    EXPECT_EQ(first.entries[0].fog, 1);
    EXPECT_EQ(first.entries[0].reflection, 0);
    EXPECT_EQ(first.entries[1].reflection, 1);  // no third cell: on

    const clMap::stSplitMap& finishSlot = map.GetArea(1);
    EXPECT_EQ(finishSlot.start, -1);
    EXPECT_EQ(finishSlot.count, 0);
    EXPECT_STREQ(finishSlot.name, "");
    ASSERT_EQ(map.GetFinishList().count, 1);
    EXPECT_EQ(map.GetFinishList().entries[0].modelIndex, 1);

    // The unclosed last block ends with the split section.
    const clMap::stSplitMap& third = map.GetArea(3);
    EXPECT_STREQ(third.name, "third");
    ASSERT_EQ(third.count, 1);
    EXPECT_EQ(third.entries[0].fog, 0);
    EXPECT_EQ(third.entries[0].reflection, 1);
    EXPECT_STREQ(map.GetAreaName(3), "third");
    EXPECT_STREQ(map.GetAreaName(4), "unknown");
}

TEST_F(Map, DamagedSheetsGiveNoModelsOrNoAreas) {
    struct {
        const char* what;
        const char* text;
        int models, areas;
    } cases[] = {
        {"no directory marker", "<<model-data>>\na\n<</model-data>>\n", 0, 0},
        {"no model end", "<<data-directory>>\nd/\n<<model-data>>\na\n", 0, 0},
        {"no split marker", "<<data-directory>>\nd/\n<<model-data>>\na\n<</model-data>>\n", 1, 0},
        {"no split end", "<<data-directory>>\nd/\n<<model-data>>\na\n<</model-data>>\n<<split-data>>\n<<area>>,x,0,1\n",
         1, 0},
        {"header without cells", "<<data-directory>>\nd/\n<<model-data>>\na\n<</model-data>>\n<<split-data>>\n"
                                 "<<area>>\na\n<</area>>\n<</split-data>>\n",
         1, 1},
        {"empty sheet", "", 0, 0},
        {"directory marker on the last line", "<<model-data>>\na\n<</model-data>>\n<<data-directory>>", 1, 0},
    };
    for (const auto& c : cases) {
        cache = std::make_unique<clCSVObjectManager>(8u);
        Write(c.text);
        clMap map(GAME_COURSE_CHICAGO, false);
        EXPECT_EQ(map.GetModelCount(), c.models) << c.what;
        EXPECT_EQ(map.GetAreaIndexMax(), c.areas) << c.what;
        draws.clear();
        At(0);
        map.Update();
        map.Draw();
        EXPECT_TRUE(Drawn(map).empty() || c.areas > 0) << c.what;
    }
}

TEST_F(Map, MissingFileAndCourseZeroHaveNoAreas) {
    clMap missing(GAME_COURSE_CHICAGO, false);
    EXPECT_EQ(missing.GetModelCount(), 0);
    EXPECT_STREQ(missing.GetAreaName(), "unknwon");
    clMap none(GAME_COURSE_NONE, false);
    EXPECT_EQ(none.GetAreaIndexMax(), 0);
    none.Update();
    none.Draw();
    EXPECT_TRUE(Drawn(none).empty());
}

TEST_F(Map, AreaFollowsThePlayerAndFreezesAfterTheFinish) {
    Write(kSheet);
    clMap map(GAME_COURSE_CHICAGO, false);
    EXPECT_EQ(map.GetAreaIndex(), -1);
    struct {
        int point, area;
    } steps[] = {{25, -1}, {5, 0}, {11, 0}, {15, 2}, {25, 2}, {35, 3}, {0, 0}};
    for (const auto& s : steps) {
        At(s.point);
        map.Update();
        EXPECT_EQ(map.GetAreaIndex(), s.area) << "point " << s.point;
    }
    At(15);
    map.Update();
    game.m_raceFinished = true;
    At(35);
    map.Update();
    EXPECT_EQ(map.GetAreaIndex(), 2);
    draws.clear();
    map.Draw();
    EXPECT_EQ(Drawn(map), std::vector<std::string>{"chi_bld_01"});
}

TEST_F(Map, EntriesDrawUnderTheirSwitchesAndTheSwitchesComeBack) {
    Write(kSheet);
    clMap map(GAME_COURSE_CHICAGO, false);
    At(15);
    map.Update();
    drawManager.fog = true;
    drawManager.shadow = true;
    SetMaterialMask(kAll);
    map.Draw();
    ASSERT_EQ(Drawn(map), (std::vector<std::string>{"chi_bkg_01", "chi_road_01"}));
    EXPECT_TRUE(draws[0].fog);
    EXPECT_FALSE(draws[0].shadow);  // background: no shadow
    EXPECT_EQ(draws[0].mask, kAll);  // reflection cell missing: on
    EXPECT_TRUE(draws[1].shadow);
    EXPECT_TRUE(drawManager.fog);
    EXPECT_TRUE(drawManager.shadow);
    EXPECT_EQ(GetMaterialMask(), kAll);

    // Fog off on entry stays off; a mask without the reflection bits never
    // gains them, and the area's "0" reflection masks them out.
    draws.clear();
    drawManager.fog = false;
    SetMaterialMask(kNoRefEnv);
    map.Draw();
    for (const stDraw& d : draws) {
        EXPECT_FALSE(d.fog);
        EXPECT_EQ(d.mask, kNoRefEnv);
    }
    EXPECT_EQ(GetMaterialMask(), kNoRefEnv);
    SetMaterialMask(kAll);

    At(5);
    map.Update();
    draws.clear();
    map.Draw();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].mask, kNoRefEnv);  // reflection "0"
    EXPECT_EQ(draws[1].mask, kAll);
}

TEST_F(Map, DrawAreaRefusesTheLastRowAndRowsOutside) {
    Write(kSheet);
    clMap map(GAME_COURSE_CHICAGO, false);
    for (int row : {-1, 3, 4}) {
        draws.clear();
        map.DrawArea(row);
        EXPECT_TRUE(draws.empty()) << row;
    }
    map.DrawArea(2);
    EXPECT_EQ(Drawn(map), (std::vector<std::string>{"chi_bkg_01", "chi_road_01"}));
}

TEST_F(Map, SkyDrawsWithoutFogOrShadowAtAFarClipOf1e9) {
    Write(kSheet);
    clMap map(GAME_COURSE_CHICAGO, false);
    clQVVIEW view(0, 0, 64, 64, 45, 1, 1000);
    clQVVIEW* saved = clQVVIEW::active;
    clQVVIEW::active = &view;
    view.setCullFar(900);
    drawManager.fog = true;
    drawManager.shadow = true;
    map.DrawSkydoom();
    clQVVIEW::active = saved;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].model, map.GetSkyModel());
    EXPECT_FALSE(draws[0].fog);
    EXPECT_FALSE(draws[0].shadow);
    EXPECT_FLOAT_EQ(draws[0].cullFar, 1e9f);
    EXPECT_FLOAT_EQ(view.getCullFar(), 900);
    EXPECT_TRUE(drawManager.fog);
    EXPECT_TRUE(drawManager.shadow);
}

TEST(MapData, CourseIndexAndSkyPath) {
    struct {
        int course;
        int index;
        const char* sky;
    } cases[] = {{-3, -1, ""}, {0, -1, ""}, {1, 0, "data/model/stage/chicago/chi_sky.bin"},
                 {4, 3, "data/model/stage/newyork/ny_sky.bin"}, {9, 3, "data/model/stage/newyork/ny_sky.bin"}};
    for (const auto& c : cases) {
        clMapData data(static_cast<enGameCourseId>(c.course), false);
        EXPECT_EQ(data.GetCourseIndex(), c.index) << c.course;
        EXPECT_STREQ(data.GetSkyModelPath(), c.sky) << c.course;
    }
    EXPECT_EQ(clMapData(GAME_COURSE_NONE, false).GetGrdHeader(), nullptr);
    EXPECT_EQ(clMapData(GAME_COURSE_NEW_YORK, false).GetShadowGrdHeader(), nullptr);
}

}  // namespace

namespace {

// The generated cities: every course point lies in exactly one race area, in
// order, the warm-up camera of area a (at (a + 0.5) / R of the course) stands
// inside it, and every draw entry names a model of the table.
TEST_F(Map, GeneratedCitiesCoverTheirCourseLines) {
    for (int course = 1; course <= 4; ++course) {
        cache = std::make_unique<clCSVObjectManager>(8u);
        const char* files[4] = {"map_chicago", "map_london", "map_san_francisco", "map_new_york"};
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", std::string("data/csv/map/area/") + files[course - 1] + ".csv",
                                            nsMkdata::CityAreaCsv(course), error));
        clMap map(static_cast<enGameCourseId>(course), false);
        const int R = nsMkdata::CityAreaBlockCount(course);
        ASSERT_EQ(map.GetAreaIndexMax(), R) << course;
        EXPECT_EQ(map.GetArea(R - 1).start, -1);  // the finish block's slot
        EXPECT_GT(map.GetFinishList().count, 0);
        const int points = nsMkdata::CourseLinePointCount(course);
        int expected = 0;
        for (int p = 0; p < points; ++p) {
            At(p);
            map.Update();
            ASSERT_GE(map.GetAreaIndex(), expected) << course << " point " << p;
            expected = map.GetAreaIndex();
            const clMap::stSplitMap& a = map.GetArea(expected);
            ASSERT_TRUE(a.start <= p && p <= a.end) << course << " point " << p;
        }
        EXPECT_EQ(expected, R - 2);
        for (int a = 0; a < R - 1; ++a) {
            const int camera = static_cast<int>((a + 0.5) / R * points);
            EXPECT_TRUE(map.GetArea(a).start <= camera && camera <= map.GetArea(a).end) << course << " area " << a;
            EXPECT_EQ(map.GetArea(a).count, a == 0 ? 7 : 9) << course << " area " << a;
        }
    }
}

// The road under the car, the stretch behind it where the chase camera
// stands and the view ahead: at every point of every generated city, the
// course line from one point behind to four ahead lies on the road surface of
// a model that the point's area draws, and so it does for the finish list from
// the goal to 1 km past it, where the car rolls on under the finish camera. A
// gap shows the city's ground through the road as a dark patch at each switch
// of area.
TEST_F(Map, GeneratedAreasDrawTheRoadAroundTheCar) {
    const char* files[4] = {"map_chicago", "map_london", "map_san_francisco", "map_new_york"};
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        cache = std::make_unique<clCSVObjectManager>(8u);
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", std::string("data/csv/map/area/") + files[course - 1] + ".csv",
                                            nsMkdata::CityAreaCsv(course), error));
        clMap map(static_cast<enGameCourseId>(course), false);
        const std::vector<stVector3> line = nsMkdata::CourseLinePoints(course);
        const int P = static_cast<int>(line.size());
        const int R = nsMkdata::CityAreaBlockCount(course);
        // covered[q]: the road models (by area) whose road surface holds point q.
        std::vector<std::vector<int>> covered(static_cast<size_t>(P));
        for (int a = 0; a < R - 1; ++a) {
            const nsMkdata::stModelDesc m = nsMkdata::CityRoadModel(course, a);
            for (const nsMkdata::stMeshDesc& mesh : m.nodes.at(0).meshes) {
                if (mesh.material != 0) continue;  // the asphalt, not kerbs, pavements or marks
                const std::vector<float>& v = mesh.positions;
                for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                    const float* A = &v[3 * mesh.indices[t]];
                    const float* B = &v[3 * mesh.indices[t + 1]];
                    const float* C = &v[3 * mesh.indices[t + 2]];
                    const float det = (B[0] - A[0]) * (C[2] - A[2]) - (C[0] - A[0]) * (B[2] - A[2]);
                    if (det == 0) continue;
                    for (int q = 0; q < P; ++q) {
                        const stVector3& p = line[static_cast<size_t>(q)];
                        const float u = ((p.x - A[0]) * (C[2] - A[2]) - (C[0] - A[0]) * (p.z - A[2])) / det;
                        const float w = ((B[0] - A[0]) * (p.z - A[2]) - (p.x - A[0]) * (B[2] - A[2])) / det;
                        const float eps = 1e-4f;
                        if (u < -eps || w < -eps || u + w > 1 + eps) continue;
                        const float y = A[1] + u * (B[1] - A[1]) + w * (C[1] - A[1]);
                        if (std::fabs(y - p.y) < 20.0f) covered[static_cast<size_t>(q)].push_back(a);
                    }
                }
            }
        }
        int gaps = 0;
        std::string first;
        // Each race area over its points, and the finish list, which the map
        // draws from the goal on.
        const int goal = nsMkdata::CourseGoalPoint(course) % P;
        // The car rolls on after the goal while the finish camera circles it:
        // the finish list holds the road for 1 km past the goal, over the
        // start line on a circuit.
        const bool circuit = nsMkdata::CourseGoalPoint(course) >= P;
        int runOut = 0;
        for (float run = 0; run < 10000.0f && (circuit || goal + runOut + 1 < P); ++runOut) {
            const stVector3& a = line[static_cast<size_t>((goal + runOut) % P)];
            const stVector3& b = line[static_cast<size_t>((goal + runOut + 1) % P)];
            run += std::hypot(b.x - a.x, b.z - a.z);
        }
        for (int i = 0; i < map.GetAreaIndexMax(); ++i) {
            const bool finish = i == map.GetAreaIndexMax() - 1;
            const clMap::stSplitMap& area = finish ? map.GetFinishList() : map.GetArea(i);
            std::vector<int> drawn;
            for (const clMap::stDrawData& d : area.entries) {
                int a = -1;
                if (std::sscanf(map.GetModel(d.modelIndex).name, "%*[a-z]_road_%d", &a) == 1)
                    drawn.push_back(a);
            }
            const int from = finish ? goal : area.start, to = finish ? goal + runOut : area.end;
            for (int p = from; p <= to; ++p)
                for (int off = -1; off <= 4; ++off) {
                    if (!finish && i == 0 && p + off < 0) continue;  // nothing before the start line
                    if (finish && !circuit && p + off >= P) continue;  // the line ends
                    const int q = (p + off + P) % P;
                    const std::vector<int>& c = covered[static_cast<size_t>(q)];
                    if (std::any_of(c.begin(), c.end(), [&](int a) {
                            return std::find(drawn.begin(), drawn.end(), a) != drawn.end();
                        }))
                        continue;
                    if (gaps++ == 0)
                        first = (finish ? std::string("finish") : "area " + std::to_string(i)) + " point " +
                                std::to_string(p) + " misses point " + std::to_string(q);
                }
        }
        EXPECT_EQ(gaps, 0) << first;
    }
}

// The generated sky box surrounds every course point and the skyline, also
// where a course runs far from the origin, and its farthest corner stays well
// within what the race view's 16-bit depth at near clip 5 tells from the
// cleared depth (about 327,000 units).
TEST(GeneratedSky, EnclosesTheCourseAndTheSkylineOfEveryCity) {
    const auto box = [](const nsMkdata::stModelDesc& m, float lo[3], float hi[3]) {
        for (int i = 0; i < 3; ++i) lo[i] = 1e30f, hi[i] = -1e30f;
        for (const nsMkdata::stNodeDesc& n : m.nodes)
            for (const nsMkdata::stMeshDesc& mesh : n.meshes)
                for (size_t v = 0; v + 2 < mesh.positions.size(); v += 3)
                    for (int i = 0; i < 3; ++i) {
                        lo[i] = std::min(lo[i], mesh.positions[v + i]);
                        hi[i] = std::max(hi[i], mesh.positions[v + i]);
                    }
    };
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        float lo[3], hi[3], skyLo[3], skyHi[3];
        box(nsMkdata::CitySkyModel(course), lo, hi);
        box(nsMkdata::CitySkylineModel(course), skyLo, skyHi);
        for (int i : {0, 2}) {
            EXPECT_LT(lo[i], skyLo[i]);
            EXPECT_GT(hi[i], skyHi[i]);
        }
        EXPECT_GT(hi[1], skyHi[1]);
        const float margin = 1000;  // the camera behind and above the car
        for (const stVector3& p : nsMkdata::CourseLinePoints(course)) {
            ASSERT_TRUE(lo[0] + margin < p.x && p.x < hi[0] - margin && lo[2] + margin < p.z && p.z < hi[2] - margin &&
                        lo[1] + margin < p.y && p.y < hi[1] - margin)
                << p.x << " " << p.y << " " << p.z;
            const float dx = std::max(p.x - lo[0], hi[0] - p.x), dy = std::max(p.y - lo[1], hi[1] - p.y),
                        dz = std::max(p.z - lo[2], hi[2] - p.z);
            ASSERT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 250000.0f);
        }
    }
}

}  // namespace

namespace {

TEST_F(Map, AnUntrackedPlayerPicksNoArea) {
    Write(kSheet);
    clMap map(GAME_COURSE_CHICAGO, false);
    At(15);
    map.Update();
    At(-1);  // the finish block's slot holds -1..-1
    map.Update();
    EXPECT_EQ(map.GetAreaIndex(), 2);
}

}  // namespace
