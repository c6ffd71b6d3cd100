#include <gtest/gtest.h>

#include "engine/ekCElapse.h"
#include "engine/ekCNitro.h"

namespace {
constexpr float kDt = 1.0f / 60;
}

// One shot at full rubber-band value (k = 770000) and 140 km/h, stepped frame
// by frame: the program's states and the outputs on their plateaus.
TEST(ekCNitro, ProgramOverTime) {
    ek::CElapse::fdT = kDt;
    ek::CNitro n;
    n.Clear();
    n.PrepNitro();
    const float v = 38888.887f, k = 770000;
    int expires = 0, frame = 0, offAt = -1;
    float readyAt = -1, notOnAt = -1;
    for (; frame < 60 * 7; ++frame) {
        const float t = n.bOn ? n.fT : -1;
        n.Drive(frame == 0 || frame == 180, 1, v, 0, false, 0, k);
        expires += n.GetExpireTrig();
        if (n.bOn && !n.IsOn() && notOnAt < 0) notOnAt = n.fT;
        if (n.bOn && n.IsReady() && readyAt < 0) readyAt = n.fT;
        if (!n.bOn && offAt < 0) offAt = frame;
        if ((t > 0.1f && t < 0.25f) || (t > 1.0f && t < 5.2f)) {
            EXPECT_EQ(n.bBackFire, 1);
        }
        if (t > 0.3f && t < 5.1f) {
            EXPECT_FLOAT_EQ(n.fVolume, 0.938f) << t;
        }
        if (t > 1.7f && t < 4.8f) {
            EXPECT_NEAR(n.fSpeedRate, 1 + 6666.6665f / v, 1e-5f) << t;
            EXPECT_NEAR(n.fGripRate, 1.2f, 1e-6f);
            EXPECT_NEAR(n.fLines, 1, 1e-6f);
        }
    }
    // On until 5.3 s, ready after 5.8 s (the press at 3 s spent nothing), off at 6.5 s.
    EXPECT_NEAR(notOnAt, 5.3f, kDt);
    EXPECT_GE(notOnAt, 5.3f);
    EXPECT_NEAR(readyAt, 5.8f, kDt);
    EXPECT_GT(readyAt, 5.8f);
    EXPECT_NEAR(offAt * kDt, 6.5f, 2 * kDt);
    EXPECT_EQ(expires, 1);
    EXPECT_EQ(n.fSpeedRate, 1);
    EXPECT_EQ(n.fGripRate, 1);
    EXPECT_EQ(n.fVolume, 0);
}

TEST(ekCNitro, ShotsAreSpentOnlyWhenReady) {
    ek::CElapse::fdT = kDt;
    ek::CNitroSwitch sw;
    sw.Init(2);
    ek::CNitro n;
    n.Clear();
    int fired = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // The button is pressed every second.
        const bool shot = sw.Drive(frame % 60 == 0, n.IsReady());
        fired += shot;
        n.Drive(shot, 1, 20000, 0, false, 0, 500000);
    }
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(sw.nShots, 0);
    ek::CNitroSwitch neg;
    neg.Init(-3);
    EXPECT_EQ(neg.nShots, 0);
}
