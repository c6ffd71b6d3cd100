// courseview over whole races under Xvfb, drawing only the frames a check
// reads (the race itself runs every frame): the fountain pausing past its
// stretch and playing again on the next lap, the finish fireworks waiting
// for London's and New York's second lap, New York's snow beginning with it
// and thickening over about ten seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "courseview/CourseView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/GLTestContext.h"
#include "mkdata/Mkdata.h"
#include "mkdata/XclEffects.h"
#include "race_draw/EffectManager.h"
#include "seq/CourseViewCheck.h"
#include "seq/RaceScene.h"
#include "stage_effect/SnowEffect3D.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"

namespace {

using namespace nsCourseViewCheck;

const clLineManager::stPoint* Own() {
    const clLineManager* line = clLineManager::getInstance();
    const clGame* game = clGame::getInstance();
    if (!line || !game) return nullptr;
    const clLineManager::stPoint* p = line->GetPointData(game->m_pcbId);
    return p && p->active ? p : nullptr;
}

int RowOf(const std::vector<nsMkdata::stXclPlacement>& rows, const char* name) {
    for (const nsMkdata::stXclPlacement& r : rows)
        if (r.name == name) return r.id;
    return -1;
}

const clEffect* PlacedEffect(int row) {
    if (const clXclManager* xcl = clXclManager::getInstance())
        for (const clEffect* e : xcl->effects())
            if (e->m_PlacementID == row) return e;
    return nullptr;
}

// The generated data in a scratch folder, a GL context, and the run.
struct stRun {
    nsTest::clGLTestContext gl{nsCourseView::WIDTH, nsCourseView::HEIGHT};
    nsTest::clTempDir dir;
    nsCourseView::stResult result;

    bool Start(nsCourseView::stOptions& o, std::string* error) {
        if (!nsTest::WriteDataTree(dir.path(), *error)) return false;
        nsTest::clScopedCwd cwd(dir.path());
        result = nsCourseView::Run(o);
        // The last shot kept beside the test's output.
        if (!result.shots.empty()) {
            std::ifstream src(result.shots.back(), std::ios::binary);
            std::ofstream(nsTest::BinDir() + "/courseview_race_" + std::to_string(o.course) + ".bmp",
                          std::ios::binary)
                << src.rdbuf();
        }
        if (!result.ok) *error = result.error;
        return result.ok;
    }
};

// A whole race on a two-lap city, every 30th frame drawn: the fountain's and
// the fireworks' states by lap and point, and the effects on screen.
struct stLapWatch {
    int course = 0, fountain = -1, fireworks = -1;
    int fountainEnd = 0, fountainStart = 0;
    int fountainPausedPast = 0, fountainPlayingPast = 0;  // lap 1, past its end point
    int fountainAgainOnLap2 = 0;                          // playing again on lap 2
    int fireworksLap1 = 0, fireworksLap2 = 0;             // frames seen playing
    int lastLap = 0;
    stEffectWatch effects;
    // New York's snow: frames drawn with it on the first lap, the second
    // lap's first frame, the first with snow, and the flakes drawn frame by
    // frame from then.
    int snowLap1 = 0, lap2Frame = 0, firstSnow = 0;
    std::vector<int> flakes;

    // Every 30th frame; on New York every frame over the second lap's first
    // twelve seconds, since the flakes drawn grow with the frames drawn.
    bool Draws(int frame) {
        const clLineManager::stPoint* own = Own();
        if (own && own->lap >= 2 && !lap2Frame) lap2Frame = frame;
        return frame % 30 == 0 || (course == 4 && lap2Frame && frame - lap2Frame <= 720);
    }

    void Frame(int frame, clRaceScene& scene) {
        const clLineManager::stPoint* own = Own();
        if (!own) return;
        if (const clEffectManager* hub = clEffectManager::getInstance()) {
            const clSnowEffect3DManager* snow = hub->GetSnowEffect3DManager();
            if (own->lap < 2) snowLap1 += snow->GetVisibFlag();
            if (own->lap >= 2 && !firstSnow && snow->GetVisibFlag()) firstSnow = frame;
            if (firstSnow && frame - firstSnow <= 660 && frame - lap2Frame <= 720)
                flakes.push_back(snow->GetDrawnCount());
        }
        if (frame % 30 != 0) return;
        lastLap = std::max(lastLap, static_cast<int>(own->lap));
        const int p = own->pointIndex;
        if (const clEffect* f = PlacedEffect(fountain)) {
            if (own->lap == 1 && p > fountainEnd + 2 && p < fountainEnd + 30) {
                fountainPausedPast += f->isPause();
                fountainPlayingPast += f->isPlaying();
            }
            if (own->lap == 2 && p > fountainStart + 1 && p < fountainEnd - 1) fountainAgainOnLap2 += f->isPlaying();
        }
        if (const clEffect* f = PlacedEffect(fireworks))
            if (f->isPlaying()) fireworksLap1 += own->lap == 1, fireworksLap2 += own->lap == 2;
        effects.Frame(frame, scene);
    }
};

class CourseViewRace : public ::testing::TestWithParam<int> {};

TEST_P(CourseViewRace, TheFountainPausesTheFireworksAndNewYorksSnowWaitForTheSecondLap) {
    const int course = GetParam();
    stRun run;
    RG_REQUIRE_GL(run.gl);
    const std::vector<nsMkdata::stXclPlacement> rows = nsMkdata::XclCoursePlacements(course);
    stLapWatch watch;
    watch.course = watch.effects.course = course;
    watch.fountain = RowOf(rows, "fountain");
    watch.fireworks = RowOf(rows, "fireworks");
    ASSERT_GE(watch.fountain, 0);
    ASSERT_GE(watch.fireworks, 0);
    watch.fountainStart = rows[static_cast<size_t>(watch.fountain)].startPoint;
    watch.fountainEnd = rows[static_cast<size_t>(watch.fountain)].endPoint;
    nsCourseView::stOptions o;
    o.course = course;
    o.frames = 20000;  // ended by the goal
    o.shotEvery = 3000;
    o.out = "race";
    o.drawFrame = [&](int frame) { return watch.Draws(frame); };
    o.onFrame = [&](int frame, clRaceScene& scene) { watch.Frame(frame, scene); };
    std::string error;
    ASSERT_TRUE(run.Start(o, &error)) << error;
    ASSERT_LT(run.result.frames, o.frames) << "the race reached its goal";
    EXPECT_GE(watch.lastLap, 2);
    std::printf("course %d: %d frames; fountain paused past its end on %d, playing %d, again on lap 2 %d; "
                "fireworks on lap 1 %d, lap 2 %d\n",
                course, run.result.frames, watch.fountainPausedPast, watch.fountainPlayingPast,
                watch.fountainAgainOnLap2, watch.fireworksLap1, watch.fireworksLap2);
    for (const nsMkdata::stXclPlacement& row : rows)
        std::printf("course %d: %s (row %d) in view on %d frames, showed on %d\n", course, row.name.c_str(), row.id,
                    watch.effects.InView(row.id), watch.effects.Seen(row.id));

    EXPECT_GT(watch.fountainPausedPast, 0) << "the fountain paused past its end point";
    EXPECT_EQ(watch.fountainPlayingPast, 0) << "and not drawn there";
    EXPECT_GT(watch.fountainAgainOnLap2, 0) << "it plays again over its stretch on the next lap";
    EXPECT_EQ(watch.fireworksLap1, 0) << "no fireworks on the first lap";
    EXPECT_GT(watch.fireworksLap2, 0) << "fireworks near the finish of the second";
    // The fountain over its stretch and the fireworks near the finish, in
    // view and not behind a building, showed.
    for (const int row : {watch.fountain, watch.fireworks}) {
        EXPECT_GE(watch.effects.InView(row), 3) << rows[static_cast<size_t>(row)].name << " in view";
        EXPECT_GT(watch.effects.Seen(row) * 2, watch.effects.InView(row)) << rows[static_cast<size_t>(row)].name;
    }

    EXPECT_EQ(watch.snowLap1, 0) << "no snow on the first lap";
    if (course != 4) {
        EXPECT_EQ(watch.firstSnow, 0) << "snow in New York only";
        return;
    }
    ASSERT_GT(watch.firstSnow, 0) << "snow on the second lap";
    EXPECT_LE(watch.firstSnow - watch.lap2Frame, 2) << "from the lap's start";
    ASSERT_GT(watch.flakes.size(), 600u);
    const std::vector<int>& n = watch.flakes;
    std::printf("snow from frame %d (lap 2 at %d): flakes drawn %d, %d, %d, %d\n", watch.firstSnow, watch.lap2Frame,
                n[10], n[200], n[400], n[600]);
    EXPECT_LT(n[10], n[200]);
    EXPECT_LT(n[200], n[400]);
    EXPECT_LE(n[400], n[600]);
    EXPECT_GT(n[600], 3 * std::max(1, n[10])) << "thicker after ten seconds";
}

INSTANTIATE_TEST_SUITE_P(TwoLapCities, CourseViewRace, ::testing::Values(2, 4));

}  // namespace
