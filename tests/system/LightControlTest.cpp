#include <gtest/gtest.h>

#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "system/LightControl.h"

namespace {

TEST(LightControl, SetupWritesTheCurrentSetIntoTheLightState) {
    nsTest::clGLTestContext gl;
    RG_REQUIRE_GL(gl);
    clRenderState rs;
    clLightControl lc;
    EXPECT_EQ(clLightControl::getInstance(), &lc);
    clLightControl::stLightSet& s = lc.getSet(1);
    s.lighting = 1;
    s.enable[0] = 0;
    s.enable[1] = 1;
    s.light[1].color[0][0] = 0.25f;
    s.light[1].position[1] = 1.0f;
    s.light[1].attenuation[2] = 0.5f;
    lc.setCurrent(1);
    lc.setCurrent(7);  // outside the four sets: ignored
    EXPECT_EQ(lc.getCurrent(), 1);
    lc.setup();
    const stLightState& l = rs.GetLightState();
    EXPECT_TRUE(l.b.is_lighting);
    EXPECT_FALSE(l.light[0].enable);
    EXPECT_FLOAT_EQ(l.light[0].diffuse[0], 1.0f);  // the defaults of an unused light 0
    EXPECT_FLOAT_EQ(l.light[0].position[2], 1.0f);
    EXPECT_TRUE(l.light[1].enable);
    EXPECT_FLOAT_EQ(l.light[1].diffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(l.light[1].position[1], 1.0f);
    EXPECT_FLOAT_EQ(l.light[1].quadratic_attenuation, 0.5f);

    // A set whose lighting flag is off, or with no light on, switches lighting off.
    s.lighting = 0;
    lc.setup();
    EXPECT_FALSE(rs.GetLightState().b.is_lighting);
    s.lighting = 1;
    s.enable[1] = 0;
    lc.setup();
    EXPECT_FALSE(rs.GetLightState().b.is_lighting);
    EXPECT_FLOAT_EQ(rs.GetLightState().light[1].diffuse[0], 0.0f);
}

}  // namespace
