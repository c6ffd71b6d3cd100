// The course lights: the generated files read into the three light sets,
// missing blocks, keys and columns keeping their values, the break-object
// settings' search, the save round trip, and what reaches GL.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "common/CSVObjectManager.h"
#include "game/LineManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/CityLayout.h"
#include "mkdata/CourseLine.h"
#include "mkdata/CourseLights.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "mkdata/StreetLights.h"
#include "race_draw/CourseLight.h"
#include "race_draw/PointLightData.h"
#include "support/TestSupport.h"
#include "system/LightControl.h"

namespace {

const char* const kLight = "data/csv/race/light/light_chicago.csv";
const char* const kLighting = "data/csv/break_object_light/chicago_lighting.csv";

// A data tree in a temporary folder with the cache and light-set table the
// course light reads from.
class CourseLight : public ::testing::Test {
protected:
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd{dir.path()};
    std::unique_ptr<clCSVObjectManager> cache = std::make_unique<clCSVObjectManager>(8u);
    clLightControl control;

    void Write(const char* rel, const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(".", rel, text, error)) << error;
    }
    // A fresh cache, so files written since are read again.
    void Reload() {
        cache.reset();
        cache = std::make_unique<clCSVObjectManager>(8u);
    }
};

void ExpectRgb(const float* v, float r, float g, float b, const char* what) {
    EXPECT_NEAR(v[0], r, 1e-5f) << what;
    EXPECT_NEAR(v[1], g, 1e-5f) << what;
    EXPECT_NEAR(v[2], b, 1e-5f) << what;
}

TEST_F(CourseLight, TheGeneratedFilesFillTheThreeSets) {
    Write(kLight, nsMkdata::CourseLightCsv(1));
    Write(kLighting, nsMkdata::BreakObjectLightingCsv(1));
    clCourseLight light(1);
    const stVector3 sun = nsMkdata::CityLayout(1).sun;
    EXPECT_NEAR(light.GetSunVector().x, sun.x, 1e-4f);
    EXPECT_NEAR(light.GetSunVector().y, sun.y, 1e-4f);
    EXPECT_NEAR(light.GetSunVector().z, sun.z, 1e-4f);
    const clLight map = light.GetMapLight(0);
    ExpectRgb(map.position, sun.x, sun.y, sun.z, "the map light comes from the sun");
    EXPECT_EQ(map.position[3], 0.0f);
    EXPECT_GT(map.diffuse[0], 0.0f);
    EXPECT_EQ(map.constantAttenuation, 1.0f);
    // The object set starts as the map light, and every set is on.
    const clLight object = light.GetObjectLight(0);
    ExpectRgb(object.diffuse, map.diffuse[0], map.diffuse[1], map.diffuse[2], "object = map");
    ExpectRgb(object.position, map.position[0], map.position[1], map.position[2], "object = map");
    ExpectRgb(light.GetPlayerDefault1Light().diffuse, light.GetPlayerLight(1).diffuse[0],
              light.GetPlayerLight(1).diffuse[1], light.GetPlayerLight(1).diffuse[2], "default 1");
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(control.getSet(s).lighting, 1) << s;
        EXPECT_EQ(control.getSet(s).enable[0], 1) << s;
    }
    EXPECT_EQ(control.getCurrent(), 2);
    int n = 0;
    const clCourseLight::stObjectLightSetting* t = clCourseLight::GetObjectLightSettings(1, &n);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(t[0].start, 0);
    EXPECT_EQ(t[5].end, nsMkdata::CourseLinePointCount(1) - 1);  // the whole line
    light.SetObjectLight(0, 1);
    EXPECT_NEAR(light.GetObjectLight(0).ambient[0], t[1].value[0], 1e-6f);
    EXPECT_NEAR(light.GetObjectLight(0).diffuse[0], t[1].value[4], 1e-6f);
    light.SetObjectLight(0, 6);  // no such setting: unchanged
    EXPECT_NEAR(light.GetObjectLight(0).diffuse[0], t[1].value[4], 1e-6f);
}

TEST_F(CourseLight, MissingPartsKeepWhatTheyHeld) {
    clLightControl::stLight& held = control.getSet(0).light[1];
    held.color[0][0] = 0.75f;  // diffuse red of player light 1 before the read
    struct {
        const char* what;
        std::string csv;
        float light0Specular, light0Blue, player1Red, sunY;
    } cases[] = {
        // Light 0 keeps the table's own default (white diffuse).
        {"no player block", "<<map>>\n,Param1,Param2,Param3\nDiffuse,0.5,0.5,0.5\n<<end-map>>\n", 0, 1, 0.75f,
         1},
        // light0 has no Specular line: the next block's is not taken.
        {"a key missing in one block",
         "<<player>>\n,Param1,Param2,Param3\n<<light0>>\nDiffuse,0.1,0.2,0.3\n<<end-light0>>\n"
         "<<light1>>\nSpecular,0.9,0.9,0.9\nDiffuse,0.4,0,0\n<<end-light1>>\n<<end-player>>\n",
         0, 0.3f, 0.4f, 1},
        {"no third column",
         "<<other-param>>\n,Param1,Param2,Param3\nSunVector,0,0,2\n<<end-other-param>>\n"
         "<<player>>\n,Param1,Param2\n<<light0>>\nDiffuse,0.1,0.2,0.3\n<<end-light0>>\n<<end-player>>\n",
         0, 0, 0, 0},
        {"a short line",
         "<<player>>\n,Param1,Param2,Param3\n<<light0>>\nDiffuse,0.1\n<<end-light0>>\n<<end-player>>\n", 0, 0,
         0, 1},
    };
    for (const auto& c : cases) {
        Write(kLight, c.csv);
        Reload();
        held.color[0][0] = 0.75f;
        clCourseLight light(1);
        EXPECT_EQ(light.GetPlayerLight(0).specular[0], c.light0Specular) << c.what;
        EXPECT_EQ(light.GetPlayerLight(0).diffuse[2], c.light0Blue) << c.what;
        EXPECT_NEAR(light.GetPlayerDefault1Light().diffuse[0], c.player1Red, 1e-6f) << c.what;
        EXPECT_NEAR(light.GetSunVector().y, c.sunY, 1e-6f) << c.what;
    }
    // No file: nothing is read, the sun stays up.
    Reload();
    clCourseLight none(2);
    EXPECT_EQ(none.GetSunVector().y, 1.0f);
    EXPECT_EQ(none.GetPlayerLight(3).diffuse[0], 0.0f);  // outside 0..2: the default light
}

TEST_F(CourseLight, TheSearchTakesTheLowerOfOverlappingSettings) {
    // Points 0..9 along x; settings 0: points 2..5, 1: 4..8; the file ends
    // there, so the other four stay cleared.
    std::string csv = "<<break_obj_lighting>>\n,R_target_buf\n";
    csv += "0_target_num,1,0,0,1,1,0,0,1,0,0,0,1,0,1,0,0,2,5\n";
    csv += "1_target_num,0,1,0,1,0,1,0,1,0,0,0,1,0,1,0,0,4,8\n";
    csv += "<<end_break_obj_lighting>>\n";
    Write(kLighting, csv);
    clLineManager line(GAME_COURSE_CHICAGO);
    line.m_points = new clLineManager::stLinePoint[10];
    line.m_pointCount = 10;
    for (int i = 0; i < 10; ++i) line.m_points[i] = {0, clVector3f(100.0f * i, 0, 0)};
    clCourseLight light(1);
    const struct {
        float x;
        int setting;
    } cases[] = {{0, -1}, {200, 0}, {410, 0}, {500, 0}, {600, 1}, {800, 1}, {900, -1}};
    for (const auto& c : cases) EXPECT_EQ(light.GetSerchIndex(c.x, 5, 0), c.setting) << c.x;
    clCourseLight london(2);
    EXPECT_EQ(london.GetSerchIndex(500, 0, 0), -1);
    // A file without its markers leaves the settings cleared.
    Write(kLighting, "<<break_obj_lighting>>\n0_target_num,1,1\n<<end_break_obj_lighting>>\n");
    Reload();
    clCourseLight cleared(1);
    EXPECT_EQ(cleared.GetSerchIndex(500, 0, 0), -1);
}

TEST_F(CourseLight, SaveWritesThePlayerAndMapLightsBack) {
    Write(kLight, nsMkdata::CourseLightCsv(1));
    clLight map;
    map.ambient[0] = 0.125f;
    map.diffuse[1] = 0.25f;
    map.position[2] = -1;
    clLight player0;
    player0.diffuse[2] = 0.5f;
    player0.position[0] = 0.75f;  // the view-space direction written back
    {
        clCourseLight light(1);
        light.SetMapLight(0, map);
        light.SetPlayerLight(0, player0);
        light.Save();
    }
    Reload();
    clCourseLight again(1);
    ExpectRgb(again.GetMapLight(0).ambient, 0.125f, 0, 0, "map ambient");
    ExpectRgb(again.GetMapLight(0).diffuse, 0, 0.25f, 0, "map diffuse");
    ExpectRgb(again.GetMapLight(0).position, 0, 0, -1, "map direction");
    ExpectRgb(again.GetPlayerLight(0).diffuse, 0, 0, 0.5f, "player diffuse");
    ExpectRgb(again.GetPlayerLight(0).position, 0.75f, 0, 1, "player direction");
}

TEST(PointLight, GroupRanges) {
    const struct {
        int start, end, point;
        bool in;
    } cases[] = {
        {108, 113, 108, true}, {108, 113, 113, true}, {108, 113, 114, false}, {108, 113, 107, false},
        {208, 1, 1, true},     {208, 1, 208, true},   {208, 1, 0, false},     {208, 1, 209, false},
        {0, 0, 0, true},       {0, 0, 1, false},      {-1, 5, 0, true},       {5, -1, 6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clPointLightInRange(c.start, c.end, c.point), c.in)
            << c.start << ".." << c.end << " at " << c.point;
}

TEST(PointLight, AFadeTakesTwentyCallsAndAChangeOfLampRestartsFromHalf) {
    stPointLightFade f;
    float a[stPointLightFade::VALUES], b[stPointLightFade::VALUES];
    for (int i = 0; i < stPointLightFade::VALUES; ++i) a[i] = 1, b[i] = 3;
    for (int k = 1; k < 20; ++k) f.Step(7, a);
    EXPECT_EQ(f.current, -1);
    EXPECT_NEAR(f.value[0], 0.95f, 1e-4f);
    f.Step(7, a);
    EXPECT_EQ(f.current, 7);
    EXPECT_EQ(f.value[0], 1.0f);
    for (int k = 0; k < 10; ++k) f.Step(9, b);  // halfway to lamp 9
    EXPECT_NEAR(f.t, 0.5f, 1e-4f);
    f.Step(11, a);  // another lamp: half the progress, from where it stood
    EXPECT_NEAR(f.t, 0.3f, 1e-4f);
    EXPECT_NEAR(f.value[0], 1 * 0.3f + 2 * 0.7f, 1e-4f);
}

// The street lamps of a small Chicago light model: one lamp of group A
// (points 108..113), two of group D (137..178).
TEST_F(CourseLight, StreetLampsLightThePlayersCar) {
    nsMkdata::stModelDesc d;
    d.nodes.resize(6);
    d.nodes[0].name = "root";
    d.nodes[0].children = {1, 3};
    d.nodes[1].name = "chikaA_R07G04B00";
    d.nodes[1].children = {2};
    d.nodes[3].name = "chikaD_R10G05B00";
    d.nodes[3].children = {4, 5};
    d.nodes[1].named = d.nodes[3].named = true;
    auto at = [&](int i, float x, float y, float z) {
        d.nodes[i].name = "lamp" + std::to_string(i);
        d.nodes[i].transform.translation[0] = x;
        d.nodes[i].transform.translation[1] = y;
        d.nodes[i].transform.translation[2] = z;
    };
    at(2, 1000, 60, 1000);
    at(4, 5300, 0, 5000);
    at(5, 5700, 0, 5000);
    d.roots = {0};
    Write("data/model/stage/chicago_other/light_RGB.bin", nsMkdata::WriteModelContainer(d));
    Write(kLight, nsMkdata::CourseLightCsv(1));
    clLineManager line(GAME_COURSE_CHICAGO);
    clCourseLight light(1);
    auto step = [&](int point, float x, float z, int frames) {
        line.m_entry[0].pointIndex = point;
        line.m_entry[0].pos = clVector3f(x, 0, z);
        for (int i = 0; i < frames; ++i) light.Update();
    };
    // On the lamp's ground position, the origin far away: the rate climbs 0.05 a frame.
    step(110, 1000, 1000, 1);
    EXPECT_NEAR(light.GetPointLightRate(), 0.05f, 1e-5f);
    step(110, 1000, 1000, 19);
    EXPECT_NEAR(light.GetPointLightRate(), 1.0f, 1e-5f);
    const clLight lit = light.GetPlayerLight(1);
    ExpectRgb(lit.diffuse, 0.35f, 0.2f, 0, "the group's colour");
    ExpectRgb(lit.position, 0, 1, 0, "from the lamp above");
    EXPECT_EQ(control.getSet(0).enable[1], 1);
    // Nearest lamp 300 units away, the second 700: the rate settles at 0.778.
    step(150, 5000, 5000, 30);
    EXPECT_NEAR(light.GetPointLightRate(), 1 - 80000.0f / 360000.0f, 1e-4f);
    // Out of every group's stretch: no lamp at once, the default light back.
    step(300, 5000, 5000, 1);
    EXPECT_EQ(light.GetPointLightRate(), 0.0f);
    const clLight back = light.GetPlayerLight(1);
    const clLight& def = light.GetPlayerDefault1Light();
    ExpectRgb(back.diffuse, def.diffuse[0], def.diffuse[1], def.diffuse[2], "default light 1");
    ExpectRgb(back.position, def.position[0], def.position[1], def.position[2], "default light 1");
}

TEST_F(CourseLight, TheGeneratedLampModelsHoldEveryGroup) {
    for (int course : {1, 4}) {
        Write(clPointLightData::CourseRow(course).model,
              nsMkdata::WriteModelContainer(nsMkdata::StreetLightModel(course)));
        const std::unique_ptr<clPointLightData> data = clPointLightData::Build(course);
        ASSERT_EQ(data->m_groupCount, clPointLightData::CourseRow(course).count) << course;
        for (const auto& g : data->m_groups) EXPECT_FALSE(g.positions.empty()) << course;
    }
    EXPECT_EQ(clPointLightData::Build(2)->m_groupCount, 0);
}

TEST(CourseLightGL, EachColourReachesGLByRole) {
    nsTest::clGLTestContext gl;
    RG_REQUIRE_GL(gl);
    clRenderState rs;
    clMatrixStack ms;
    clLightControl control;
    clCourseLight light;
    clLight ambientOnly;
    ambientOnly.ambient[0] = 0.5f;
    ambientOnly.ambient[1] = 0.25f;
    light.SetMapLight(0, ambientOnly);
    light.SetMapLightEnable(0, true);
    light.SetupMapLight();
    rs.Setup();
    float v[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    ExpectRgb(v, 0.5f, 0.25f, 0, "ambient");
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    ExpectRgb(v, 0, 0, 0, "diffuse");
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, v);
    ExpectRgb(v, 0, 0, 0, "specular");

    // Player light 0 read as (0, 0, 0) under an identity view comes from +z.
    light.SetPlayerLightEnable(0, true);
    light.SetupPlayerLight();
    ExpectRgb(control.getSet(0).light[0].position, 0, 0, 1, "player light 0");

    // A lit square: the ambient-only light's colour shows, whichever way it faces.
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    light.SetupMapLight();
    rs.Setup();
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    const float none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);  // facing away from any direction a diffuse term could light
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
    unsigned char px[4] = {};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_NEAR(px[0], 128, 3);
    EXPECT_NEAR(px[1], 64, 3);
    EXPECT_NEAR(px[2], 0, 3);
}

}  // namespace
