// The generated cities drawn through the course map under Mesa: from the
// course line's own points, the frame shows sky above the horizon and grey
// road below it, checked by content.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "common/MatrixBuilder.h"
#include "draw/DrawScene.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "mkdata/CourseLine.h"
#include "race_draw/Map.h"

namespace {

struct stPixel {
    int r, g, b;
};

TEST(MapGL, ACityShowsSkyAboveAndRoadBelow) {
    nsTest::clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("stage/cities", scene.dir.path(), error)) << error;
    clCSVObjectManager cache(8u);
    clGame game;
    game.m_pcbId = 0;
    scene.view.reset(new clQVVIEW(0, 0, 64, 64, 60.0f, 1.0f, 100000.0f));
    scene.view->setClearColor(0, 0, 0, 1);

    for (int course = 1; course <= 4; ++course) {
        clLineManager line(static_cast<enGameCourseId>(course));
        const std::vector<stVector3> points = nsMkdata::CourseLinePoints(course);
        const int p = 4;
        line.m_entry[0].pointIndex = p;
        clMap map(static_cast<enGameCourseId>(course), false);
        map.Update();
        ASSERT_GE(map.GetAreaIndex(), 0) << course;

        scene.clear();
        const stVector3& eye = points[p];
        const stVector3& at = points[p + 3];
        clMatrix44f view;
        CreateLookAtMatrix(&view, eye.x, eye.y + 15, eye.z, at.x, at.y + 12, at.z, 0, 1, 0);
        scene.ms->LoadMatrix(MATRIX_VIEW, view);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view.data());
        const float sun[4] = {0.3f, 1.0f, 0.2f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, sun);
        glEnable(GL_LIGHT0);
        map.DrawSkydoom();
        map.Draw();
        std::vector<unsigned char> px(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        auto at_ = [&](int x, int y) {
            const unsigned char* q = &px[static_cast<size_t>(4 * (y * 64 + x))];
            return stPixel{q[0], q[1], q[2]};
        };
        // Sky band at the top: the sky's colour, blue above red (night in
        // New York: dark).
        const stPixel sky = at_(32, 62);
        if (course == 4) {
            EXPECT_LT(sky.r + sky.g + sky.b, 60) << course;
        } else {
            EXPECT_GT(sky.b, sky.r) << course;
            EXPECT_GT(sky.b, 100) << course;
        }
        // Road below the horizon: a grey, neither black, white nor the sky.
        const stPixel road = at_(32, 4);
        EXPECT_GT(road.r + road.g + road.b, 30) << course;
        EXPECT_LT(std::max({road.r, road.g, road.b}), 200) << course;
        EXPECT_LT(std::abs(road.r - road.g), 25) << course;
        EXPECT_LT(std::abs(road.g - road.b), 30) << course;
        EXPECT_NE(road.b, sky.b) << course;
        EXPECT_NE(clMap::GetLastViewMatrix(), clMatrix44f()) << "the map's camera, for the traffic";
    }
    EXPECT_EQ(clMap::GetLastViewMatrix(), clMatrix44f()) << "the next race's traffic sees no camera of a map gone";
}

}  // namespace
