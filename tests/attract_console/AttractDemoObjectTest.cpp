// The attract demo objects on the generated models, drawn under GL: when the
// cone, the title letters and a face show, their slow motion, and the cone's
// lettering swap on the shared texture table.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "attract_console/AttractDemoObject.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawMotion.h"
#include "draw/DrawScene.h"
#include "draw/Model.h"
#include "draw/Motion.h"

namespace {

class AttractDemoObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RG_REQUIRE_GL(scene);
        clModel::initPool(16);
        clMotion::initPool(16);
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("model/attract", scene.dir.path(), error)) << error;
    }
    // Pixels of the frame near the colour (each channel within 40).
    int Count(uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int n = 0;
        // The bytes are promoted to int before the subtraction, so a difference can go below zero
        // and abs works as meant.
        for (std::size_t i = 0; i < px.size(); i += 4)
            n += std::abs(px[i] - r) < 40 && std::abs(px[i + 1] - g) < 40 && std::abs(px[i + 2] - b) < 40;
        return n;
    }
    // Counts whatever is not near black. A drawn pixel with all channels below 40 counts as unlit,
    // so the models must show brighter colours.
    int Lit() { return 64 * 64 - Count(0, 0, 0); }
    template <class Fn>
    int Frame(Fn draw) {
        scene.clear();
        draw();
        return Lit();
    }
    // Elements 12 to 14 hold the translation; the others stay as the default constructor leaves
    // them.
    static clMatrix44f At(float x, float y, float z) {
        clMatrix44f m;
        m.m[12] = x, m.m[13] = y, m.m[14] = z;
        return m;
    }
    // The limit of 2000 updates keeps a motion that stands still from hanging the test. At slow
    // 0.5 it still covers about 1000 motion frames.
    template <class Fn>
    static void RunToEnd(const clDrawMotion* m, Fn update) {
        for (int i = 0; i < 2000 && m->getFrame() < m->getEndFrame(); ++i) update();
    }
    nsTest::clDrawScene scene;
};

TEST_F(AttractDemoObjectTest, ConeShowsBeforeStartAndUntilItsMotionEnds) {
    clAttractDemoObject cone;
    *cone.model.getMatrix() = At(0, 3, -20);
    ASSERT_NE(cone.motion(), nullptr);
    EXPECT_GT(Frame([&] { cone.Draw(); }), 0) << "drawn from its start frame before Start";
    // Without Start its motion stands still.
    const float before = cone.motion()->getFrame();
    cone.Update();
    EXPECT_FLOAT_EQ(cone.motion()->getFrame(), before);
    cone.Start();
    cone.SetSlow(0.5f);
    cone.Update();
    // One update at slow 0.5 moves the motion by about half a frame, so the slow value acts as a
    // factor on a step of one.
    const float step = cone.motion()->getFrame() - before;
    EXPECT_NEAR(step, 0.5f, 0.1f);
    // Zero and negative factors are ignored, so the motion can be neither halted nor run backwards
    // through SetSlow.
    for (float bad : {0.0f, -2.0f}) {
        cone.SetSlow(bad);  // keeps 0.5
        const float f = cone.motion()->getFrame();
        cone.Update();
        EXPECT_NEAR(cone.motion()->getFrame() - f, 0.5f, 0.1f) << bad;
    }
    RunToEnd(cone.motion(), [&] { cone.Update(); });
    EXPECT_EQ(Frame([&] { cone.Draw(); }), 0) << "gone once its motion ended";
    cone.Start();
    EXPECT_GT(Frame([&] { cone.Draw(); }), 0) << "Start replays it";
}

TEST_F(AttractDemoObjectTest, ConeLetteringIsSwappedAndASharedEntryKeepsItsTexture) {
    // Another holder of the model's own lettering: the swap only lowers its count.
    const int own = clQVTEXCTRL::acquireTexture("data/model/attract/big_cone_moji.dds", GL_REPEAT);
    ASSERT_GE(own, 0);
    // Taken while only the test's reference is added and before any cone exists, so the later
    // comparison shows that loading and swapping leave no extra reference behind.
    const int count = qv_control_texture[own].refCount;
    const unsigned gl = qv_control_texture[own].glTexture;
    {
        clAttractDemoObject cone;
        const clDrawMaterial* m = cone.model.getMaterial(0);
        ASSERT_NE(m, nullptr);
        ASSERT_GE(m->difSlot, 0);
        EXPECT_STREQ(qv_control_texture[m->difSlot].name, "big_cone_moji_jp.dds");
        // The material holds both the slot and the GL texture name, and the swap must change the
        // two together.
        EXPECT_EQ(m->difTexture, clQVTEXCTRL::getTexture(m->difSlot));
        EXPECT_EQ(qv_control_texture[own].refCount, count);  // the model's own reference went
        EXPECT_EQ(qv_control_texture[own].glTexture, gl);
        // A second cone shares the lettering's entry.
        clAttractDemoObject second;
        EXPECT_EQ(second.model.getMaterial(0)->difSlot, m->difSlot);
        // One reference for each living cone, both on the same table entry.
        EXPECT_EQ(qv_control_texture[m->difSlot].refCount, 2);
    }
    // Both cones have been destroyed at the end of the block, so the last reference is gone and
    // the name is no longer in the table.
    EXPECT_EQ(clQVTEXCTRL::findTexture("big_cone_moji_jp.dds"), -1);
    clQVTEXCTRL::releaseTexture(own);
}

TEST_F(AttractDemoObjectTest, TitleLettersHoldTheFirstPoseThenShowOnlyTheSecondUntilItEnds) {
    clAttractDemoFont font;
    font.SetMat(At(0, 10, -60));
    EXPECT_EQ(Frame([&] { font.Draw(); }), 0) << "nothing before Start1";
    font.Start1();
    RunToEnd(font.motion1(), [&] { font.Update(); });
    // Count reads the frame buffer, so the letters have to be drawn by Frame first. If nothing was
    // lit the result is 0 and the check below fails.
    const int yellow = Frame([&] { font.Draw(); }) > 0 ? Count(240, 240, 60) : 0;
    EXPECT_GT(yellow, 20) << "the first letters stay in their last pose";
    font.Update();
    EXPECT_GT(Frame([&] { font.Draw(); }), 0);
    font.Start2();
    // A factor above one speeds the motion up, which brings the second letters into view within a
    // few updates. The assertion after the loop makes sure the motion has not ended yet, since the
    // letters would then be gone.
    font.SetSlow(4.0f);
    for (int i = 0; i < 18; ++i) font.Update();
    ASSERT_LT(font.motion2()->getFrame(), font.motion2()->getEndFrame());
    // Called only to fill the frame buffer for the two colour counts; its own result is not
    // needed.
    Frame([&] { font.Draw(); });
    EXPECT_EQ(Count(240, 240, 60), 0) << "only the second letters";
    EXPECT_GT(Count(60, 220, 240), 20);
    RunToEnd(font.motion2(), [&] { font.Update(); });
    EXPECT_EQ(Frame([&] { font.Draw(); }), 0) << "gone with the end of the second motion";
}

TEST_F(AttractDemoObjectTest, FaceStopHidesAndFreezesItAndStartReplaysFromTheTop) {
    clAttractDemoFace face("data/model/attract/face_a_at.bin", "data/model/attract/face_a_at_m.bin",
                           "data/model/attract/face_a_at02.bin");
    const clMatrix44f place = At(0, 0, -10);
    EXPECT_EQ(Frame([&] { face.Draw(place); }), 0) << "nothing before Start";
    face.Start();
    for (int i = 0; i < 5; ++i) face.Update();
    // Has to lie past the start frame, or the later checks could not tell a frozen motion from a
    // rewound one.
    const float reached = face.motion()->getFrame();
    EXPECT_GT(reached, face.motion()->getStartFrame());
    EXPECT_GT(Frame([&] { face.Draw(place); }), 0);
    face.Stop();
    face.Update();
    EXPECT_FLOAT_EQ(face.motion()->getFrame(), reached);
    EXPECT_EQ(Frame([&] { face.Draw(place); }), 0);
    face.Start();
    EXPECT_FLOAT_EQ(face.motion()->getFrame(), face.motion()->getStartFrame());
    // The still second model shows in place of the first once the change flag is set.
    RunToEnd(face.motion(), [&] { face.Update(); });
    // With the change flag unset, a face whose motion has ended draws nothing.
    EXPECT_EQ(Frame([&] { face.Draw(place); }), 0);
    // No new Start is needed: the flag alone brings the face back, although its motion is still at
    // the end.
    face.SetChangeFlag(true);
    EXPECT_GT(Frame([&] { face.Draw(place); }), 0);
}

}  // namespace
