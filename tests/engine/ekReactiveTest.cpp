/*
 * Steps one CReactive by hand and compares its faded, held and clamped outputs with values worked
 * out from the step count, so adding or dropping a Drive call shifts the expectations after it.
 */
#include <gtest/gtest.h>

#include "engine/ekReactive.h"

namespace {
ek::SReactiveParam Raw(float c, float s, float v, float r) { return {c, s, v, r}; }
}  // namespace

TEST(ekReactive, FadeInAndOut) {
    ek::CReactive r;
    r.Init();
    r.bActive = 1;
    const ek::SReactiveParam raw = Raw(0.5f, 0.8f, 0.9f, 0);
    r.Drive(raw);
    EXPECT_FLOAT_EQ(r.Get().fCenterOffset, 0.51f * 0.5f);  // g 0.51 from the start value -50
    EXPECT_FLOAT_EQ(r.Get().fSpring, 0.3f + 0.5f * 0.51f);
    // Step 199 is the last active one and the fade-out counts from it: step 201 is 2 of 100 steps
    // on, hence 0.98, and step 299 reaches 0.
    for (int n = 2; n <= 199; ++n) r.Drive(raw);
    EXPECT_FLOAT_EQ(r.Get().fCenterOffset, 0.5f);
    r.bActive = 0;
    r.Drive(raw);  // step 200: even, unchanged
    EXPECT_FLOAT_EQ(r.Get().fCenterOffset, 0.5f);
    r.Drive(raw);  // step 201: g 0.98
    EXPECT_NEAR(r.Get().fCenterOffset, 0.98f * 0.5f, 1e-6f);
    for (int n = 202; n <= 299; ++n) r.Drive(raw);
    EXPECT_EQ(r.Get().fCenterOffset, 0);
    EXPECT_FLOAT_EQ(r.Get().fSpring, 0.3f);
    EXPECT_FLOAT_EQ(r.Get().fViscosity, 0.5f);
    EXPECT_EQ(r.Get().fReflect, 0);
}

TEST(ekReactive, ReflectKeepsTheStrongerAndOutputsAreLimited) {
    struct {
        float r6, r7, want;
    } cases[] = {{0.8f, -0.2f, 0.8f}, {-0.9f, 0.5f, -0.9f}};
    for (const auto& c : cases) {
        ek::CReactive r;
        r.Init();
        r.bActive = 1;
        r.nLastInactive = -1000;  // fully faded in
        // Five neutral steps put r6 on step 6, an even one that leaves the output alone, and r7 on
        // step 7, where the larger magnitude must win.
        for (int n = 1; n <= 5; ++n) r.Drive(Raw(0, 0, 0, 0));
        r.Drive(Raw(0, 0, 0, c.r6));
        r.Drive(Raw(0, 0, 0, c.r7));
        EXPECT_FLOAT_EQ(r.Get().fReflect, c.want);
    }
    ek::CReactive r;
    r.Init();
    r.bActive = 1;
    r.nLastInactive = -1000;
    r.Drive(Raw(-3, 2, 0.5f, 0));
    EXPECT_EQ(r.Get().fCenterOffset, -1);
    EXPECT_EQ(r.Get().fSpring, 1);
}
