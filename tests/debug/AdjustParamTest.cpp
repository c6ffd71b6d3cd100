// The light and camera adjuster: its maths driven by the fake joypad's axes,
// the light dump's text and the copies into the light table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/MatrixBuilder.h"
#include "debug/AdjustParam.h"
#include "debug/DebugScreenTestSupport.h"
#include "system/InputDeviceJoypad.h"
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
        EXPECT_NEAR(a.GetLight(0).position[1], 1.0f, 1e-5);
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
            l.position[0] = c.x, l.position[1] = c.y, l.position[2] = c.z;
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
        EXPECT_EQ(a.GetLight(5).position[2], 1.0f);  // the default light
        EXPECT_EQ(a.GetLight(-1).constantAttenuation, 1.0f);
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
    l.position[0] = 0.0f, l.position[1] = -1.0f, l.position[2] = 0.0f;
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

// The light editor's rules, one frame each from a prepared state.
TEST_F(AdjustParamTest, LightEditorFrames) {
    const struct {
        const char* what;
        int count;
        bool on;
        int select;
        clVector2f angle;
        float component;  // the selected colour component before the frame
        int buttons;
        float x0, x1, x2;
        int wantSelect;
        clVector2f wantAngle;
        float wantComponent;
    } cases[] = {
        {"off: inert", 2, false, 0, {10, 0}, 0, 0x2, 0, -1, 1, 0, {10, 0}, 0},
        {"azimuth wraps past 360", 2, true, 0, {359.8f, 0}, 0, 0, 0, 0, 1, 0, {0.3f, 0}, 0},
        {"azimuth wraps below 0", 2, true, 0, {0.2f, 0}, 0, 0, 0, 0, -1, 0, {359.7f, 0}, 0},
        {"elevation stops at 90", 2, true, 0, {0, 89.9f}, 0, 0, 0, -1, 0, 0, {0, 90}, 0},
        {"elevation stops at -90", 2, true, 0, {0, -89.9f}, 0, 0, 0, 1, 0, 0, {0, -90}, 0},
        {"decide on the direction: diffuse red", 2, true, 10, {0, 0}, 0, 0x2, 0, 0, 0, 11, {0, 0}, 0},
        {"component stops at 1", 2, true, 1, {0, 0}, 0.998f, 0, 1, 0, 0, 1, {0, 0}, 1},
        {"component stops at 0", 2, true, 5, {0, 0}, 0.002f, 0, -1, 0, 0, 5, {0, 0}, 0},
        {"up on item 1 stays", 2, true, 1, {0, 0}, 0, 0x10000000, 0, 0, 0, 1, {0, 0}, 0},
        {"down on item 9 stays", 2, true, 9, {0, 0}, 0, 0x20000000, 0, 0, 0, 9, {0, 0}, 0},
        {"down steps", 2, true, 13, {0, 0}, 0, 0x20000000, 0, 0, 0, 14, {0, 0}, 0},
        {"the last light's decide: light 0", 2, true, 17, {0, 0}, 0, 0x2, 0, 0, 0, 0, {0, 0}, 0},
        {"one light's decide: itself", 1, true, 4, {0, 0}, 0, 0x2, 0, 0, 0, 0, {0, 0}, 0},
        {"count 0 edits its one entry", 0, true, 3, {0, 0}, 0.5f, 0x2, 1, 0, 0, 0, {0, 0}, 0.505f},
    };
    for (const auto& c : cases) {
        clViewerLight v(c.count);
        v.m_display = c.on;
        v.m_select = c.select;
        const int light = c.select / 10, item = c.select % 10;
        v.m_angle[light] = c.angle;
        float* comp = item == 0   ? nullptr
                      : item <= 3 ? &v.m_light[light].diffuse[item - 1]
                      : item <= 6 ? &v.m_light[light].ambient[item - 4]
                                  : &v.m_light[light].specular[item - 7];
        if (comp) *comp = c.component;
        SetPad(c.buttons);
        const float axes[3] = {c.x0, c.x1, c.x2};
        // Up and down come from axis 1: it stays as the pad's buttons set it.
        for (int i = 0; i < 3; ++i)
            if (i != 1 || c.x1 != 0) m_joy.Push(JS_EVENT_AXIS, i, int(std::lround(axes[i] * 32767)));
        clInputDevice::getInstance()->update();
        // Axis 0 is summed with the cabinet's wheel, which need not rest at 0.
        const float a0 = clInputDevice::getInstance()->getAxis(0, 255);
        const float drift = std::min(1.0f, std::max(0.0f, c.component + a0 * 0.005f));
        v.Update();
        EXPECT_EQ(v.m_select, c.wantSelect) << c.what;
        EXPECT_NEAR(v.m_angle[light].x, c.wantAngle.x, 1e-3) << c.what;
        EXPECT_NEAR(v.m_angle[light].y, c.wantAngle.y, 1e-3) << c.what;
        if (comp) {
            EXPECT_NEAR(*comp, c.x0 != 0 ? c.wantComponent : drift, 1e-5) << c.what;
        }
        // The editor never moves a light's position.
        EXPECT_EQ(v.m_light[light].position[2], 1.0f) << c.what;
        SetPad(0);
        clInputDevice::getInstance()->update();
    }
    // Up and down repeating together leave the item, at either end too. The
    // pad makes both from one axis: its repeat bits are set as the hub's
    // update would leave them with a second device holding the other.
    for (int item : {1, 5, 9}) {
        clViewerLight v(2);
        v.m_display = true;
        v.m_select = 10 + item;
        SetPad(0x10000000);
        clInputDevice* hub = clInputDevice::getInstance();
        hub->update();
        clInputInterface* pad = hub->m_joypad;
        pad->m_button |= 0x30000000u;
        pad->m_repeat |= 0x30000000u;
        ASSERT_TRUE(nsDebugScreen::Repeat(0x10000000) && nsDebugScreen::Repeat(0x20000000));
        v.Update();
        EXPECT_EQ(v.m_select, 10 + item) << item;
        SetPad(0);
        hub->update();
    }
    // Below one light the one entry points nowhere; one light points along z.
    EXPECT_EQ(clViewerLight(0).m_dir[0].z, 0.0f);
    EXPECT_EQ(clViewerLight(0).m_count, 0);
    EXPECT_EQ(clViewerLight(1).m_dir[0].z, 1.0f);
}

}  // namespace
