// The effect viewer: its free camera's stick maths as a table, the effect
// keys before the first start, and the scene singletons left as found.
#include <gtest/gtest.h>

#include <cmath>

#include "common/MatrixBuilder.h"
#include "debug/DebugScreenTestSupport.h"
#include "debug/SeqDebugDHalvikXclTest.h"
#include "graphics/GLTestContext.h"
#include "race_draw/EffectManager.h"
#include "system/LightControl.h"

namespace {

// Drives the viewer's camera through the real input path: fake joystick events and buttons go in,
// the input device is updated, and the camera reads the result.
class SeqDebugDHalvikXclTestTest : public nsDebugTest::DebugScreenFixture {
protected:
    // The axis count is set before the base SetUp so that it is in place for anything built there;
    // Pad sends axes 0 to 3.
    void SetUp() override {
        m_joy.axes = 4;
        nsDebugTest::DebugScreenFixture::SetUp();
    }
    // Axes are given as -1 to 1 and scaled to the joystick's integers, so -0.31 is sent as -10158.
    // The update comes last, since it hands the new state to the code under test.
    void Pad(int buttons, const float (&axes)[4]) {
        SetPad(buttons);
        for (int i = 1; i < 4; ++i) m_joy.Push(JS_EVENT_AXIS, i, int(std::lround(axes[i] * 32767)));
        // A zero on axis 0 sends no event, unlike on the other three axes.
        if (axes[0] != 0) m_joy.Push(JS_EVENT_AXIS, 0, int(std::lround(axes[0] * 32767)));
        clInputDevice::getInstance()->update();
    }
    // The viewer's camera as it starts.
    static clViewerCamera Start() {
        clViewerCamera c;
        c.m_eye = clVector3f(0, 0, -100);
        c.m_target = clVector3f(0, 0, 0);
        // At full deflection one frame turns by 0.1 rad, moves 20 forward or shifts 10 sideways or
        // up.
        c.m_turn_speed = 0.1f, c.m_move_speed = 20.0f, c.m_shift_speed = 10.0f;
        return c;
    }
};

// Past the dead zone a deflection v moves the camera by v x |v| x speed, so half up gives 0.25 x
// 10 = 2.5. The slow button scales v by 0.3 before the dead zone is applied: 0.5 becomes 0.15 and
// is dropped, while 1 becomes 0.3 and still moves 0.09 x 20 = 1.8.
TEST_F(SeqDebugDHalvikXclTestTest, StickMovesTheCameraBySignedSquaresOutsideTheDeadZone) {
    const struct {
        const char* what;
        int buttons;
        float axes[4];
        clVector3f move;  // of eye and target
        float height;
    } cases[] = {
        {"0.29 forward: dead", 0, {0, 0, 0, -0.29f}, {0, 0, 0}, 0},
        {"0.31 forward", 0, {0, 0, 0, -0.31f}, {0, 0, 0.31f * 0.31f * 20}, 0},
        {"full forward, slow: 0.3", 0x40, {0, 0, 0, -1}, {0, 0, 0.09f * 20}, 0},
        {"full sideways", 0, {0, 0, -1, 0}, {10, 0, 0}, 0},
        {"full back", 0, {0, 0, 0, 1}, {0, 0, -20}, 0},
        {"half up", 0, {0, -0.5f, 0, 0}, {0, 2.5f, 0}, 0},
        {"decide held: height by the raw deflection", 0x2, {0, -0.5f, 0, -1}, {0, 0, 0}, 0.5f},
        {"decide held, slow: 0.15 is dead", 0x42, {0, -0.5f, 0, 0}, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        // A new camera for each row, so that moves do not add up.
        clViewerCamera cam = Start();
        Pad(c.buttons, c.axes);
        cam.UpdateStick();
        EXPECT_NEAR(cam.m_eye.x, c.move.x, 2e-3) << c.what;
        EXPECT_NEAR(cam.m_eye.y, c.move.y, 2e-3) << c.what;
        EXPECT_NEAR(cam.m_eye.z, -100 + c.move.z, 2e-3) << c.what;
        // Eye and target must shift by the same amount, or the move would also turn the view.
        EXPECT_NEAR(cam.m_target.z, c.move.z, 2e-3) << c.what;
        EXPECT_NEAR(cam.m_height, c.height, 1e-3) << c.what;
        Pad(0, {0, 0, 0, 0});
    }
}

TEST_F(SeqDebugDHalvikXclTestTest, TurnKeepsTheDistanceAndTheUpVectorFlipsOverTheTop) {
    clViewerCamera cam = Start();
    // The target follows the forward axis of the frame before: it moves on the second frame.
    Pad(0, {1, 0, 0, 0});
    cam.UpdateStick();
    EXPECT_NEAR(cam.m_target.x, 0, 1e-4);
    cam.UpdateStick();
    const clVector3f d(cam.m_target.x - cam.m_eye.x, cam.m_target.y - cam.m_eye.y,
                       cam.m_target.z - cam.m_eye.z);
    // The target circles the eye, which began 100 away from it.
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 100, 1e-3);
    // About 9.98 sideways; the absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::fabs(d.x), 100 * std::sin(0.1f), 1e-2);  // 1 x |1| x 0.1 rad
    Pad(0, {0, 0, 0, 0});

    // Orbited over the top: the camera's up axis points down.
    clViewerCamera over = Start();
    // Element 5 is the y of the up axis; its negative sign is what must flip the up vector to (0,
    // -1, 0) in the view matrix.
    over.m_basis[5] = -1;
    over.UpdateStick();
    clMatrix44f want;
    CreateLookAtMatrix(&want, 0, 0, -100, 0, 0, 0, 0, -1, 0);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(over.m_view[i], want[i], 1e-5) << i;
}

TEST_F(SeqDebugDHalvikXclTestTest, TurnKeysDoNothingBeforeTheFirstStart) {
    // The handle is static and outlives any one screen, so it is set to 0, the state before an
    // effect has started.
    clSeqDebugDHalvikXclTestThread::Handle() = 0;
    for (int key : {0x1, 0x8}) {
        Pad(key, {0, 0, 0, 0});
        clSeqDebugDHalvikXclTestThread::UpdateEffect();
        EXPECT_EQ(clSeqDebugDHalvikXclTestThread::Handle(), 0);
    }
}

TEST_F(SeqDebugDHalvikXclTestTest, SingletonsOfAnotherOwnerAreKeptAndItsOwnAreDeleted) {
    // Declared first so that the context outlives the viewers and managers below.
    nsTest::clGLTestContext gl(64, 64);
    RG_REQUIRE_GL(gl);
    {
        // With no instances around, the viewer creates both and deletes them at the end of this
        // scope.
        clSeqDebugDHalvikXclTestThread own;
        EXPECT_TRUE(own.OwnsEffectManager());
        EXPECT_TRUE(own.OwnsLightControl());
        EXPECT_NE(clEffectManager::getInstance(), nullptr);
        EXPECT_FALSE(clEffectManager::getInstance()->GetPostEffectEnable());
    }
    EXPECT_EQ(clEffectManager::getInstance(), nullptr);
    EXPECT_EQ(clLightControl::getInstance(), nullptr);

    clLightControl lights;
    // A marker value, to show below that the viewer resets the table even though it does not own
    // it.
    lights.getSet(0).light[0].color[0][0] = 0.25f;
    clEffectManager hub(GAME_COURSE_NONE);
    {
        clSeqDebugDHalvikXclTestThread viewer;
        EXPECT_FALSE(viewer.OwnsEffectManager());
        EXPECT_FALSE(viewer.OwnsLightControl());
    }
    // Comparing addresses shows that the same objects are still registered, neither deleted nor
    // replaced.
    EXPECT_EQ(clEffectManager::getInstance(), &hub);
    EXPECT_EQ(clLightControl::getInstance(), &lights);
    // Another owner's table was reset to its creation values.
    EXPECT_NE(lights.getSet(0).light[0].color[0][0], 0.25f);
}

}  // namespace
