// The light and camera adjuster: its maths driven by the fake joypad's axes,
// the light dump's text and the copies into the light table.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/MatrixBuilder.h"
#include "debug/AdjustParam.h"
#include "debug/DebugScreenTestSupport.h"
#include "system/LightControl.h"

namespace {

class AdjustParamTest : public nsDebugTest::DebugScreenFixture {
protected:
    void SetUp() override {
        m_joy.axes = 4;
        nsDebugTest::DebugScreenFixture::SetUp();
    }
    // One frame: the pad's buttons and four axes (-1..1), then the update.
    void Frame(clAdjustParam& a, int buttons, float x0 = 0, float x1 = 0, float x2 = 0, float x3 = 0) {
        SetPad(buttons);
        const float axes[4] = {x0, x1, x2, x3};
        for (int i = 0; i < 4; ++i) m_joy.Push(JS_EVENT_AXIS, i, int(std::lround(axes[i] * 32767)));
        clInputDevice::getInstance()->update();
        a.Update();
    }
    void StepMode(clAdjustParam& a) {
        Frame(a, 0x10 | 0x80);
        Frame(a, 0x10);
        Frame(a, 0);
    }
};

TEST_F(AdjustParamTest, ModesStepAndSkipLightModeWithoutLights) {
    for (int lights : {0, 2}) {
        clAdjustParam a(lights);
        a.m_active = true;
        std::vector<int> modes;
        for (int i = 0; i < 3; ++i) {
            StepMode(a);
            modes.push_back(a.m_mode);
        }
        EXPECT_EQ(modes, lights ? (std::vector<int>{1, 2, 0}) : (std::vector<int>{1, 0, 1})) << lights;
        EXPECT_EQ(a.m_viewer.m_display, false);
    }
}

TEST_F(AdjustParamTest, LightAndCameraMaths) {
    // Yaw wraps past 360, pitch stops at 90.
    {
        clAdjustParam a(2);
        a.m_active = true;
        StepMode(a);
        StepMode(a);
        ASSERT_EQ(a.m_mode, 2);
        a.m_viewer.m_angle[0] = clVector2f(359.8f, 89.9f);
        Frame(a, 0, 0, -1.0f, 1.0f);
        EXPECT_NEAR(a.m_viewer.m_angle[0].x, 0.3f, 1e-3);
        EXPECT_FLOAT_EQ(a.m_viewer.m_angle[0].y, 90.0f);
        EXPECT_NEAR(a.m_viewer.m_dir[0].y, 1.0f, 1e-5);
        EXPECT_NEAR(a.GetLight(0).direction[1], 1.0f, 1e-5);
    }
    // SetLight: a zero direction stays zero with both angles 0; others give
    // their angles; an index out of range changes nothing.
    {
        clAdjustParam a(2);
        struct {
            float x, y, z, yaw, pitch;
        } cases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 90, 0}, {0, 2, 0, 0, 90}, {0, 0, -3, 180, 0}};
        for (const auto& c : cases) {
            clLight l;
            l.direction[0] = c.x, l.direction[1] = c.y, l.direction[2] = c.z;
            a.SetLight(1, l);
            EXPECT_NEAR(a.m_viewer.m_angle[1].x, c.yaw, 1e-4) << c.x << c.y << c.z;
            EXPECT_NEAR(a.m_viewer.m_angle[1].y, c.pitch, 1e-4);
            const float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
            EXPECT_NEAR(a.m_viewer.m_dir[1].x, len ? c.x / len : 0, 1e-6);
        }
        clLight far;
        far.diffuse[0] = 0.5f;
        a.SetLight(2, far);
        a.SetLight(-1, far);
        EXPECT_EQ(a.GetLight(0).diffuse[0], 0.0f);
        EXPECT_EQ(a.GetLight(5).direction[2], 1.0f);  // the default light
        EXPECT_EQ(a.GetLight(-1).attenuation[0], 1.0f);
    }
    // Camera mode starts where the owner's view is.
    {
        clAdjustParam a(1);
        a.m_active = true;
        CreateLookAtMatrix(&a.m_start_view, 0, 0, 100, 0, 0, 0, 0, 1, 0);
        StepMode(a);
        ASSERT_EQ(a.m_mode, 1);
        const clViewerCamera& c = a.m_camera;
        EXPECT_NEAR(c.m_eye.z, 100, 1e-3);
        EXPECT_NEAR(c.m_target.z, 50, 1e-3);
        EXPECT_NEAR(c.m_height, 0, 1e-4);
        EXPECT_NEAR(c.m_basis[0], -1, 1e-5);  // right axis (f.z, 0, -f.x) with f = (0, 0, -1)
        EXPECT_NEAR(c.m_basis[10], -1, 1e-5);
    }
    // With the slow key the turn still starts at 0.3 of the stick, the height
    // change only at full deflection.
    {
        clAdjustParam a(1);
        a.m_active = true;
        StepMode(a);
        const float rightZ = a.m_camera.m_basis[2];
        Frame(a, 0x40, 0.35f);
        EXPECT_NE(a.m_camera.m_basis[2], rightZ);
        const float height = a.m_camera.m_height;
        Frame(a, 0x40 | 0x2, 0, 0.9f);
        EXPECT_EQ(a.m_camera.m_height, height);
        Frame(a, 0x2, 0, 0.9f);
        EXPECT_NEAR(a.m_camera.m_height, height - 0.9f, 1e-3);
    }
}

TEST_F(AdjustParamTest, DumpLightWritesEveryLight) {
    clAdjustParam none(0);
    std::ostringstream empty;
    EXPECT_TRUE(none.DumpLight(&empty, "race_light"));
    EXPECT_EQ(empty.str(), "race_light = {\n}\n");
    EXPECT_FALSE(none.DumpLight(nullptr, "x"));

    clAdjustParam two(2);
    clLight l;
    l.ambient[0] = 0.25f, l.diffuse[1] = 0.5f, l.specular[2] = 1.0f;
    l.direction[0] = 0.0f, l.direction[1] = -1.0f, l.direction[2] = 0.0f;
    two.SetLight(0, l);
    std::ostringstream out;
    EXPECT_TRUE(two.DumpLight(&out, "menu"));
    EXPECT_EQ(out.str(),
              "menu = {\n"
              "  {\n"
              "    ambient = {0.25, 0, 0},\n"
              "    diffuse = {0, 0.5, 0},\n"
              "    specular = {0, 0, 1},\n"
              "    dir = {0, -1, 0},\n"
              "  },\n"
              "  {\n"
              "    ambient = {0, 0, 0},\n"
              "    diffuse = {0, 0, 0},\n"
              "    specular = {0, 0, 0},\n"
              "    dir = {0, 0, 1},\n"
              "  },\n"
              "}\n");
}

// Light mode copies only the lights there are; without a light table it
// edits the values and copies nothing.
TEST_F(AdjustParamTest, LightModeCopiesOnlyTheLightsThereAre) {
    clAdjustParam a(1);
    a.m_active = true;
    StepMode(a);
    StepMode(a);  // light mode without a table
    ASSERT_EQ(a.m_mode, 2);
    Frame(a, 0, 0, 0, 1.0f);
    EXPECT_GT(a.m_viewer.m_angle[0].x, 0.0f);

    clLightControl table;
    clLightControl::stLightSet& set = table.getSet(table.getCurrent());
    set.light[1].color[0][0] = 0.75f;
    set.light[0].color[0][0] = 0.75f;
    clLight l;
    l.diffuse[0] = 0.125f;
    a.SetLight(0, l);
    Frame(a, 0);
    EXPECT_EQ(set.light[0].color[0][0], 0.125f);
    EXPECT_EQ(set.light[1].color[0][0], 0.75f);
}

}  // namespace
