// The race-ready camera's glide and the race scene resource holder.
#include <gtest/gtest.h>

#include <cmath>

#include "game/LineManager.h"
#include "seq/RaceReadyCamera.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SceneFixture.h"
#include "race_console/RaceConsole.h"
#include "system/LightControl.h"

namespace {

using nsTest::clSceneTest;

// Replaces the whole table in the working directory with a single row. A failed ASSERT here ends
// only this helper, so the calling test still runs on. A table cache that has already read the
// file has to be replaced as well.
void WriteParam(const std::string& line) {
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/csv/adjust_2d/menu_param.csv",
                                        "<<menu_param>>\nname,distance,remain_time,scale_magni,sllow_change\n" +
                                            line + "\n<<end_menu_param>>\n",
                                        error))
        << error;
}

// The pull-back of each frame until the glide ends.
std::vector<float> Glide(clRaceReadyCamera& cam, int frames) {
    // Each pass starts from z = 0, so an entry is that frame's own offset and not a running sum;
    // the sign is flipped to make a pull-back positive.
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        float z = 0;
        cam.Update(&z);
        out.push_back(-z);
    }
    return out;
}

TEST_F(clSceneTest, ReadyCameraGlidesFromFullPullBackToNone) {
    clRaceReadyCamera cam;  // the generated file: 200, 2.5 s, 0.4, 0.6
    const std::vector<float> pull = Glide(cam, 200);
    // 200 / 2.5 / 60 is about 1.333, times 200 gives about 266.7; the 1% margin allows about 2.7.
    const float full = 200.0f * (200.0f / 2.5f * 0.016666668f);
    EXPECT_NEAR(pull.front(), full, full * 0.01f);
    for (size_t i = 1; i < pull.size(); ++i) EXPECT_LE(pull[i], pull[i - 1] + 1e-4f) << i;
    EXPECT_FLOAT_EQ(cam.GetProgress(), 1.0f);
    // Index 149 is the 150th Update, and 2.5 x 60 = 150. Rounding may leave a trace here, but by
    // the 200th the pull must be exactly zero.
    EXPECT_NEAR(pull[149], 0.0f, 1e-3f);  // 2.5 s at 60 Hz
    EXPECT_EQ(pull.back(), 0.0f);
}

TEST_F(clSceneTest, ReadyCameraSlowChangeZeroRunsOnTheSecondCurve) {
    WriteParam("RaceReadyCamera,100,1,0.5,0");
    clRaceReadyCamera cam;
    float z = 0;
    // A single step: sin(1.5 deg) is about 0.0262, so the expected scale is about 0.487.
    cam.Update(&z);
    // Progress 1/60 on the sine curve: (1 - sin(1/60 x 90 deg)) x 0.5.
    EXPECT_NEAR(cam.GetScale(), (1 - std::sin(0.016667f * 1.5707963f)) * 0.5f, 1e-5f);
}

TEST_F(clSceneTest, ReadyCameraOutsideTheFileRangeStaysFinite) {
    // Below the smallest normal float: 100 divided by it overflows to infinity, though the time is
    // not zero.
    const std::string denormal = "0." + std::string(40, '0') + "1";  // about 1e-41 s
    for (const std::string& line :
         {std::string("RaceReadyCamera,100,0,0.5,0.5"), std::string("RaceReadyCamera,100,-2,0.5,0.5"),
          std::string("RaceReadyCamera,100,1,0.5,1"), std::string("RaceReadyCamera,100,1,0.5,7"),
          std::string("Other,1,1,1,1"), "RaceReadyCamera,100," + denormal + ",0.5,0.5",
          "RaceReadyCamera,100," + denormal + ",0.5,0"}) {
        WriteParam(line);
        // A fresh cache, so that the camera reads this pass's line and not the previous one.
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clRaceReadyCamera cam;
        for (float pull : Glide(cam, 120)) EXPECT_TRUE(std::isfinite(pull)) << line;
        // A nonzero start shows that Update leaves z untouched, not that it writes zero.
        float z = 5;
        cam.Update(&z);
        EXPECT_EQ(z, 5.0f) << line;  // the glide is over (or never began)
    }
}

TEST_F(clSceneTest, HolderHandsItsConsoleOverOnce) {
    clRaceSceneResourceManager holder;
    EXPECT_EQ(clRaceSceneResourceManager::getInstance(), &holder);
    EXPECT_EQ(holder.GetRaceConsole(true), nullptr);
    EXPECT_EQ(holder.GetShutterAnime(true), nullptr);
    holder.CreateGameRuleSingle1();
    // False only looks: the holder keeps the console, so asking again gives the same pointer.
    clRaceConsole* kept = holder.GetRaceConsole(false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(holder.GetRaceConsole(false), kept);
    {
        clRaceScene scene(RaceParam());  // takes it
        scene.SetFinish(ek::EPlayState_Goal);
        // Checked inside the block, while the scene that took the console is still alive.
        EXPECT_TRUE(kept->goal);
    }
    EXPECT_EQ(holder.GetRaceConsole(true), nullptr);
}

TEST_F(clSceneTest, DestroyingTheHolderRemovesTheCourseLine) {
    // On the heap, so the singletons can be checked after its destructor has run.
    auto* holder = new clRaceSceneResourceManager;
    holder->CreateGameRuleSingle1();
    EXPECT_TRUE(clLineManager::getInstance());
    EXPECT_TRUE(clLightControl::getInstance());
    delete holder;
    EXPECT_FALSE(clLineManager::getInstance());
    EXPECT_FALSE(clLightControl::getInstance());
    EXPECT_FALSE(clRaceSceneResourceManager::getInstance());
}

}  // namespace
