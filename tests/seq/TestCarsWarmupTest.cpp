// The effect load test cars and the first-frame warm-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/GL.h"
#include "mkdata/Mkdata.h"
#include "race_draw/Map.h"
#include "seq/SceneFixture.h"
#include "engine/ekCState.h"
#include "seq/TestCarDisp.h"
#include "seq/WarmupCameras.h"
#include "system/BuildQueue.h"

namespace {

using nsTest::clSceneTest;

// Builds a visible display record whose body matrix holds only a translation, in elements 12 to
// 14; everything else stays zero from the value initialisation.
ek::SInfoCarDisp DispAt(float x, float y, float z) {
    ek::SInfoCarDisp d{};
    d.bVisible = 1;
    d.mBody[12] = x, d.mBody[13] = y, d.mBody[14] = z;
    return d;
}

TEST_F(clSceneTest, DefaultsOnlyFillWheelPositionsThatAreAllZero) {
    clRaceScene scene(RaceParam());
    const clTestCarDisp& test = scene.GetTestCarDisp();
    ek::SInfoCarDisp d = DispAt(10, 20, 30);
    clCarObject::stNitroInfo nitro{};

    // All wheel positions are zero, which SetupCarParam takes as not given, so it fills each from
    // the body position (10, 20, 30).
    ek::SInfoCarEffect empty{};
    test.SetupCarParam(&d, &empty, &nitro, 5, scene);
    for (const clVector3f& w : empty.vWheelPos) {  // no car object: the body position
        EXPECT_EQ(w.x, 10);
        EXPECT_EQ(w.z, 30);
    }
    EXPECT_EQ(empty.fTireSmoke[2], 0.0f);  // no strength changes with the defaults

    ek::SInfoCarEffect given{};
    // One wheel that isn't zero is enough to switch the defaults off for the whole array: wheel 0
    // stays at 0 instead of becoming 10, and wheel 3 keeps its own values.
    given.vWheelPos[3] = clVector3f(1, 2, 3);
    test.SetupCarParam(&d, &given, &nitro, 5, scene);
    EXPECT_EQ(given.vWheelPos[0].x, 0.0f);
    EXPECT_EQ(given.vWheelPos[3].y, 2.0f);

    // There is nothing to compare after this call; it passes by returning with a null display
    // record.
    test.SetupCarParam(nullptr, &given, &nitro, 5, scene);  // nothing without a record
}

TEST_F(clSceneTest, BurnoutMembersFollowTheList) {
    clRaceScene scene(RaceParam());
    // The play state is static and outlives the scene, so the end of the test puts it back to NONE
    // for the tests that follow.
    ek::CState::eState = ek::EPlayState_CountDown;
    m_config->BURNOUT_RATE_PARAM = 0.5f;
    struct stCase {
        int members;
        std::vector<int> takes;  // entries 1..7 that get the start value
    };
    // The count does not simply take the lowest entries: 3 gives 1, 2 and 5. A count above the
    // seven entries takes them all, and zero or a negative one takes none.
    const stCase cases[] = {{9, {1, 2, 3, 4, 5, 6, 7}}, {0, {}}, {-2, {}}, {3, {1, 2, 5}}};
    ek::SInfoCarDisp d = DispAt(0, 0, 0);
    clCarObject::stNitroInfo nitro{};
    for (const stCase& c : cases) {
        m_config->RIVAL_BURNOUT_MEMBER = c.members;
        std::vector<int> got;
        for (int entry = 1; entry <= 7; ++entry) {
            ek::SInfoCarEffect e{};
            scene.GetTestCarDisp().SetupCarParam(&d, &e, &nitro, entry, scene);
            // The record starts zeroed, so 0.5 can only have come from BURNOUT_RATE_PARAM in this
            // call. The value is exact in a float, which makes the plain comparison sound.
            if (e.fStartSmoke == 0.5f) got.push_back(entry);
        }
        EXPECT_EQ(got, c.takes) << c.members;
    }
    ek::SInfoCarEffect own{};
    m_config->RIVAL_BURNOUT_MEMBER = 0;
    scene.GetTestCarDisp().SetupCarParam(&d, &own, &nitro, 0, scene);
    EXPECT_EQ(own.fStartSmoke, 0.5f);  // the own car always takes part
    ek::CState::eState = ek::EPlayState_NONE;
}

TEST_F(clSceneTest, WarmUpDrawsEachAreaFiveTimesOnce) {
    std::string error;
    // The stage files have to be written before the scene is constructed, since the test reads the
    // scene's map right afterwards.
    ASSERT_TRUE(nsMkdata::Write("stage/cities", ".", error)) << error;
    m_game->m_course = GAME_COURSE_CHICAGO;
    clRaceScene scene(RaceParam(GAME_COURSE_CHICAGO));
    const clMap& map = *scene.GetMap();
    const int areas = map.GetAreaIndexMax() - 1;  // the finish block stands last
    EXPECT_EQ(areas, 23);
    int models = 0;
    for (int a = 0; a < areas; ++a) models += map.GetArea(a).count;
    int drawn = 0;
    // The observer is a plain function pointer, so the lambda can't capture; the counter travels
    // through the void pointer instead and gains one for each model drawn.
    clMap::SetDrawObserver([](const clDrawObject*, void* n) { ++*static_cast<int*>(n); }, &drawn);
    scene.DrawFirst();
    EXPECT_EQ(drawn, models * 5);
    // Same scene, second call: the warm-up is spent after the first one, so the count must stay at
    // zero.
    drawn = 0;
    scene.DrawFirst();
    EXPECT_EQ(drawn, 0);
    // The observer is static and holds the address of a local counter, so it must be cleared
    // before the function returns.
    clMap::SetDrawObserver(nullptr, nullptr);
}

// In a screen change's build queue the warm-up is pieces of it, one frame
// each: the texture pass, then the map's areas a few a piece, all drawn before
// the queue ends; a scene gone before its pieces run leaves them undone.
TEST_F(clSceneTest, WarmUpInABuildQueueIsAPieceAFrame) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("stage/cities", ".", error)) << error;
    m_game->m_course = GAME_COURSE_CHICAGO;
    int drawn = 0;
    clMap::SetDrawObserver([](const clDrawObject*, void* n) { ++*static_cast<int*>(n); }, &drawn);
    {
        auto scene = std::make_unique<clRaceScene>(RaceParam(GAME_COURSE_CHICAGO));
        const clMap& map = *scene->GetMap();
        // Gives the same 23 as GetAreaIndexMax() - 1 in the test above, the finish block being
        // left out.
        const int areas = clTestCarDisp::WarmUpAreaCount(GAME_COURSE_CHICAGO, &map);
        ASSERT_EQ(areas, 23);
        std::vector<int> perFrame;
        int before = 0;
        // The queue calls this for each frame it presents. Storing the growth since the last call,
        // not the total, lets each piece be checked by itself.
        clBuildQueue build([&] {
            perFrame.push_back(drawn - before);
            before = drawn;
        });
        // Called from inside a running piece, DrawFirst draws nothing at once but adds its own
        // pieces to the queue, which is why the first frame counts zero models.
        build.Add([&] { scene->DrawFirst(); });
        build.Run();
        // The map pieces are the areas divided by this, rounded up: if it were 4, 23 areas would
        // give (23 + 3) / 4 = 6 pieces, the last with three areas.
        const int per = clTestCarDisp::kWarmUpAreasPerPiece;
        // The piece that asked, the texture pass, then the map pieces.
        ASSERT_EQ(build.Presented(), 2 + (areas + per - 1) / per);
        EXPECT_EQ(perFrame[0], 0);
        // The texture pass draws no map models, so the observer sees nothing in this frame either.
        EXPECT_EQ(perFrame[1], 0);
        int models = 0;
        for (int a = 0; a < areas; ++a) models += map.GetArea(a).count;
        for (int piece = 0; piece * per < areas; ++piece) {
            int inPiece = 0;
            // The upper end is cut to the area count because the last piece may be short.
            for (int a = piece * per; a < std::min(areas, (piece + 1) * per); ++a) inPiece += map.GetArea(a).count;
            // The first two frames belong to the asking piece and the texture pass, so map piece 0
            // is found at index 2.
            EXPECT_EQ(perFrame[2 + piece], inPiece * 5) << piece;
        }
        EXPECT_EQ(drawn, models * 5);
        EXPECT_FALSE(scene->GetTestCarDisp().IsFirstFrame());

        drawn = 0;
        auto gone = std::make_unique<clRaceScene>(RaceParam(GAME_COURSE_CHICAGO));
        clBuildQueue later([] {});
        later.Add([&] {
            gone->DrawFirst();
            // The scene dies in the very piece that queued its warm-up, so the pieces still
            // waiting must notice that it is gone and not touch it.
            gone.reset();
        });
        later.Run();
        EXPECT_EQ(drawn, 0);
    }
    clMap::SetDrawObserver(nullptr, nullptr);
}

TEST(WarmUpCameras, OneFromInsideEachArea) {
    const stAreaData& chicago = AREA_DATA[0];
    // An ASSERT because the loop below indexes the cameras by this count. The 24 are the 23 areas
    // of the warm-up plus the finish block.
    ASSERT_EQ(chicago.m_count, 24);
    EXPECT_EQ(AREA_DATA[1].m_count, 57);
    EXPECT_EQ(AREA_DATA[2].m_count, 24);
    EXPECT_EQ(AREA_DATA[3].m_count, 61);
    // Each camera is compared with the next one, so the loop stops one short of the last.
    for (int a = 0; a + 1 < chicago.m_count; ++a) {
        const clMatrix44f& m = chicago.m_cameras[a];
        // The first three elements must form a unit vector, so the matrix carries no scale along
        // them.
        EXPECT_NEAR(m[0] * m[0] + m[1] * m[1] + m[2] * m[2], 1.0f, 1e-4f) << a;
        EXPECT_NE(m[12], chicago.m_cameras[a + 1][12]) << a;  // each looks from its own place
    }
}

// Slots of the texture table filled with one-texel textures of a colour.
class clWarmUpTexture : public clSceneTest {
protected:
    void Slot(int slot, const char* name, unsigned char r, unsigned char g, unsigned char b) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        const unsigned char px[4] = {r, g, b, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // Nearest filtering returns the texel's colour unblended, which the exact pixel
        // comparisons rely on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        clQVTEXCTRL& s = qv_control_texture[slot];
        std::strncpy(s.name, name, sizeof s.name - 1);
        s.glTexture = t;
        s.refCount = 1;
        s.alphaCutout = 1;  // drawn opaque: the last one drawn shows
        s.cubeMap = 0;
    }
    // Reads one pixel of the current target and packs it as 0xRRGGBB, dropping alpha.
    unsigned Pixel() {
        unsigned char px[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return px[0] << 16 | px[1] << 8 | px[2];
    }
};

TEST_F(clWarmUpTexture, StopsAtTheFirstStartPackTextureFromTheBase) {
    clRaceScene scene(RaceParam());
    Slot(1000, "cp_pack_start_london.dds", 255, 0, 0);  // before the base: drawn past
    Slot(1002, "road.dds", 0, 255, 0);
    Slot(1003, "cp_pack_start_chicago.dds", 0, 0, 255);
    // White would cover everything drawn before it, so it shows up if the pass runs on beyond slot
    // 1003.
    Slot(1005, "after.dds", 255, 255, 255);
    clTestCarDisp::SetFirstDrawBase(1001);
    // Black is none of the slot colours, so a pass that draws nothing can't match either expected
    // value.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.GetTestCarDisp().DrawFirstFrameTexture();
    // From base 1001 the pass draws green from slot 1002, then blue from 1003, whose start-pack
    // name ends it. The same kind of name in slot 1000 has no effect because it lies before the
    // base.
    EXPECT_EQ(Pixel(), 0x0000FFu);

    clTestCarDisp::SetFirstDrawBase(1024);  // ignored
    clTestCarDisp::SetFirstDrawBase(-1);
    EXPECT_EQ(clTestCarDisp::GetFirstDrawBase(), 1001);
    // Now beyond the last start-pack name, so only white slot 1005 is left to draw.
    clTestCarDisp::SetFirstDrawBase(1004);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.GetTestCarDisp().DrawFirstFrameTexture();
    EXPECT_EQ(Pixel(), 0xFFFFFFu);  // no start-pack texture left: to the end of the table
    // The base is static, so it goes back to 0 for whatever runs next.
    clTestCarDisp::SetFirstDrawBase(0);
}

}  // namespace
