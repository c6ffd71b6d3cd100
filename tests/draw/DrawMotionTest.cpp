/*
 * Plays motions written to a temporary directory and checks the frame arithmetic and the poses of
 * clDrawMotion. A test describes a motion, writes it with put(), and passes node names from
 * list(); a name's place in that list is the index getTransform takes, whatever the order in the
 * motion. The frame is moved first and the transform read afterwards, since the pose depends on
 * the current frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/DrawMotion.h"
#include "mkdata/ModelContainer.h"
#include "support/TestSupport.h"

namespace {
using namespace nsMkdata;

class DrawMotionTest : public ::testing::Test {
protected:
    DrawMotionTest() : cwd(dir.path()) {}
    // Returns the bare name, which resolves because the fixture has made its directory the current
    // one. A second call with the same name replaces the file.
    std::string put(const stMotionDesc& d, const char* name = "m_m.bin") {
        nsTest::WriteFile(dir.file(name), WriteMotionContainer(d));
        return name;
    }
    std::vector<clDrawNamedNode> list(std::vector<const char*> names) {
        std::vector<clDrawNamedNode> l;
        // The node pointer can stay null here: the motion is matched by name and its transforms
        // are read directly, without a model.
        for (const char* n : names) l.push_back({n, nullptr});
        return l;
    }
    // Must stay declared above cwd: members are built in this order, so the directory exists
    // before it is entered, and cwd is destroyed first.
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd;
};

TEST_F(DrawMotionTest, DefaultIntervalPlaysAtTheMotionsRate) {
    // 30 motion frames per second in a 60 Hz game: half a frame per call.
    auto nodes = list({"base", "arm"});
    clDrawMotion m(nodes, put(SampleArmMotion()).c_str(), 0.0f, 0.0f);
    ASSERT_NE(m.getRoot(), nullptr);
    EXPECT_FLOAT_EQ(m.getFrameInterval(), 0.5f);
    // 59 steps of 0.5 reach 29.5, the next one lands on the end frame 30, and further steps stay
    // there.
    for (int i = 0; i < 59; ++i) m.shiftFrameToEnd();
    EXPECT_LT(m.getFrame(), 30.0f);
    m.shiftFrameToEnd();
    EXPECT_FLOAT_EQ(m.getFrame(), 30.0f);
    m.shiftFrameToEnd();
    EXPECT_FLOAT_EQ(m.getFrame(), 30.0f);
    m.shiftFrameToStart();
    EXPECT_FLOAT_EQ(m.getFrame(), 29.5f);
}

TEST_F(DrawMotionTest, SetFrameRoundsToATenthAndClamps) {
    auto nodes = list({"base"});
    clDrawMotion m(nodes, put(SampleArmMotion()).c_str(), 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(m.getFrameInterval(), 2.0f);
    m.setFrame(12.34f);
    // The step up to the next tenth comes before the half: 12.34 gives 12.4 and 1.04 gives 1.1,
    // while 1.03 still goes down to 1.0.
    EXPECT_NEAR(m.getFrame(), 12.4f, 1e-5);
    EXPECT_EQ(m.getFrameIndex(), 12);
    EXPECT_NEAR(m.getFrameFraction(), 0.4f, 1e-5);
    m.setFrame(-5.0f);
    EXPECT_FLOAT_EQ(m.getFrame(), 0.0f);
    m.setFrame(99.0f);
    EXPECT_FLOAT_EQ(m.getFrame(), 30.0f);
    m.setFrameByRate(0.5f);
    EXPECT_NEAR(m.getFrame(), 15.0f, 1e-5);
    m.setFrameInterval(0.0f);
    m.setFrameInterval(-1.0f);
    EXPECT_FLOAT_EQ(m.getFrameInterval(), 2.0f);
    // One call moves by a single interval towards the target, so 15 becomes 17 and not 20. The
    // interval is still 2 because zero and negative values were ignored.
    m.shiftFrame(20.0f);
    EXPECT_NEAR(m.getFrame(), 17.0f, 1e-5);
    EXPECT_FLOAT_EQ(clDrawMotion::round1(1.04f), 1.1f);
    EXPECT_FLOAT_EQ(clDrawMotion::round1(1.03f), 1.0f);
}

TEST_F(DrawMotionTest, TransformsBlendBakedSamples) {
    auto nodes = list({"nothing", "arm", "base"});
    clDrawMotion m(nodes, put(SampleArmMotion()).c_str(), 0.0f, 0.0f);
    EXPECT_EQ(m.getMotionNodeCount(), 2);
    MDLTransform t{};
    EXPECT_FALSE(m.getTransform(0, &t));  // the motion does not name it
    EXPECT_FALSE(m.getTransform(7, &t));
    // Lies between whole frames, so the result has to be blended from the samples at 7 and 8.
    m.setFrame(7.5f);
    ASSERT_TRUE(m.getTransform(1, &t));
    EXPECT_NEAR(t.rotation[2], 0.25f, 1e-5);  // halfway up the swing
    EXPECT_FLOAT_EQ(t.translation[1], 1.5f);  // no track: the base value
    EXPECT_FLOAT_EQ(t.scale[0], 1.0f);
    m.setFrameToEnd();
    ASSERT_TRUE(m.getTransform(2, &t));
    EXPECT_NEAR(t.rotation[1], 3.14159265f, 1e-5);
}

TEST_F(DrawMotionTest, KeysOutsideTheRangeHoldTheirValues) {
    stMotionDesc d;
    d.startFrame = 0;
    d.endFrame = 20;
    d.nodes.resize(3);
    d.nodes[0].name = "late";
    // Tracks 6 and 7 drive the x and y translation. Before the first key at 10 the value holds at
    // 4; at 15, halfway between the keys, it is (4 + 8) / 2 = 6.
    d.nodes[0].tracks[6] = {{10, 4.0f}, {20, 8.0f}};
    d.nodes[1].name = "single";
    d.nodes[1].tracks[7] = {{5, 3.0f}};
    d.nodes[2].name = "still";
    d.nodes[2].base.translation[2] = 9.0f;
    auto nodes = list({"late", "single", "still"});
    clDrawMotion m(nodes, put(d).c_str(), 0.0f, 1.0f);
    MDLTransform t{};
    for (float f : {0.0f, 4.0f, 10.0f}) {
        m.setFrame(f);
        ASSERT_TRUE(m.getTransform(0, &t));
        EXPECT_FLOAT_EQ(t.translation[0], 4.0f) << f;
    }
    m.setFrame(15.0f);
    m.getTransform(0, &t);
    EXPECT_FLOAT_EQ(t.translation[0], 6.0f);
    for (float f : {0.0f, 12.3f, 20.0f}) {
        m.setFrame(f);
        ASSERT_TRUE(m.getTransform(1, &t));
        EXPECT_FLOAT_EQ(t.translation[1], 3.0f) << f;
    }
    ASSERT_TRUE(m.getTransform(2, &t));  // no tracks at all
    EXPECT_FLOAT_EQ(t.translation[2], 9.0f);
}

TEST_F(DrawMotionTest, FirstEntryOfADuplicatedNameWins) {
    stMotionDesc d;
    d.endFrame = 10;
    d.nodes.resize(2);
    d.nodes[0].name = d.nodes[1].name = "twin";
    d.nodes[0].base.translation[0] = 1.0f;
    d.nodes[1].base.translation[0] = 2.0f;
    auto nodes = list({"twin"});
    clDrawMotion m(nodes, put(d).c_str(), 0.0f, 1.0f);
    MDLTransform t{};
    ASSERT_TRUE(m.getTransform(0, &t));
    EXPECT_FLOAT_EQ(t.translation[0], 1.0f);
}

TEST_F(DrawMotionTest, FractionalStartFrameKeepsIndexAndFractionTogether) {
    stMotionDesc d;
    d.startFrame = 0.5f;
    d.endFrame = 10.5f;
    d.nodes.resize(1);
    d.nodes[0].name = "n";
    d.nodes[0].tracks[6] = {{0.5f, 0.0f}, {10.5f, 10.0f}};
    auto nodes = list({"n"});
    clDrawMotion m(nodes, put(d).c_str(), 0.0f, 1.0f);
    // Samples count from the start frame: 3.0 - 0.5 = 2.5 gives index 2 and fraction 0.5. Taking
    // the fraction from 3.0 itself would give 0 and a translation of 2.0 in place of 2.5.
    m.setFrame(3.0f);
    EXPECT_EQ(m.getFrameIndex(), 2);
    EXPECT_NEAR(m.getFrameFraction(), 0.5f, 1e-5);
    MDLTransform t{};
    ASSERT_TRUE(m.getTransform(0, &t));
    EXPECT_NEAR(t.translation[0], 2.5f, 1e-4);
    m.setFrameToEnd();
    ASSERT_TRUE(m.getTransform(0, &t));
    EXPECT_NEAR(t.translation[0], 10.0f, 1e-4);
}

TEST_F(DrawMotionTest, MissingOrBadMotionShowsRestPoses) {
    auto nodes = list({"base"});
    nsTest::WriteFile(dir.file("bad_m.bin"), "BIKE");
    for (const char* path : {"absent_m.bin", "bad_m.bin"}) {
        clDrawMotion m(nodes, path, 5.0f, 1.0f);
        EXPECT_EQ(m.getRoot(), nullptr);
        m.shiftFrameToEnd();
        m.setFrame(3.0f);
        // Without a loaded motion the frame stays at 0, whatever the constructor, the shift or
        // setFrame ask for, and getTransform reports false.
        EXPECT_FLOAT_EQ(m.getFrame(), 0.0f);
        MDLTransform t{};
        EXPECT_FALSE(m.getTransform(0, &t));
    }
}

}  // namespace
