// The free viewer camera's pad and mouse moves and the text helper's cut.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "seq/ViewerCamera.h"

namespace {

using nsKOstrum::clViewerCamera;

TEST(ViewerCamera, StickDeadZoneAndCurve) {
    const struct {
        float v, out;
    } cases[] = {{0.09f, 0}, {-0.09f, 0}, {0.1f, 0.01f}, {-0.1f, -0.01f}, {0.5f, 0.25f}, {-1.0f, -1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(clViewerCamera::Curve(c.v), c.out, 1e-6f) << c.v;
    // Walking by the stick: a value inside the dead zone moves nothing.
    for (const auto& c : cases) {
        clViewerCamera cam;
        clViewerCamera::stPadInput in;
        in.axis[3] = -c.v;  // forward is the negated axis 3
        cam.UpdatePad(in);
        EXPECT_NEAR(cam.eye.z, -50.0f + c.out * cam.moveSpeed, 1e-5f) << c.v;
        EXPECT_NEAR(cam.target.z, c.out * cam.moveSpeed, 1e-5f) << c.v;
    }
}

TEST(ViewerCamera, MovesTouchTheEyeTheTargetOrBoth) {
    clViewerCamera::stPadInput lift;
    lift.axis[1] = -1.0f;
    lift.axis[3] = -1.0f;  // skipped while lifting
    lift.lift = true;
    clViewerCamera cam;
    cam.UpdatePad(lift);
    EXPECT_FLOAT_EQ(cam.eyeHeight, 1.0f);
    EXPECT_FLOAT_EQ(cam.eye.z, -50.0f);

    // The pad turn moves only the target, keeping its distance.
    clViewerCamera turn;
    clViewerCamera::stPadInput in;
    in.axis[0] = 1.0f;
    turn.UpdatePad(in);
    turn.UpdatePad(in);
    EXPECT_EQ(turn.eye, clVector3f(0, 0, -50));
    EXPECT_NEAR((turn.target - turn.eye).calcLength(), 50.0f, 1e-3f);
    EXPECT_NE(turn.target.x, 0.0f);

    // Zoom moves only the eye; near the target the speed is that of d = 100.
    clViewerCamera zoom;
    clViewerCamera::stMouseInput m;
    m.held[1] = true;
    m.dx[1] = 2.0f;
    zoom.UpdateMouse(m);
    EXPECT_FLOAT_EQ(zoom.eye.z, -50.0f + 2.0f * 0.5f * 1.0f);
    EXPECT_EQ(zoom.target, clVector3f(0, 0, 0));
}

TEST(ViewerCamera, UpVectorFollowsTheBasis) {
    for (float upY : {1.0f, -1.0f}) {
        clViewerCamera cam;
        cam.basis[5] = upY;
        cam.Update();
        // Looking down +z from (0, 0, -50): the view's up row is the world's up times the sign.
        EXPECT_FLOAT_EQ(cam.view[5], upY) << upY;
    }
}

TEST(ViewerCamera, ShowNumCutsAt63Characters) {
    char text[64];
    const std::string longText(80, 'x');
    nsKOstrum::FormatShowNum(text, "%s", longText.c_str());
    EXPECT_EQ(std::string(text), std::string(63, 'x'));
    nsKOstrum::FormatShowNum(text, "%d:%s", 7, "ok");
    EXPECT_STREQ(text, "7:ok");
}

}  // namespace
