/*
 * Drives the throttle helpers frame by frame at 60 Hz and checks when they react: the
 * double-throttle detector, the timed program it can be compared with, and the filters that creep,
 * hold or delay the pedal. Results depend on the number of Drive calls, so durations are given in
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ekCElapse.h"
#include "engine/ekCWAccel.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct stPedal {
    float p;
    int frames;
};

// Feeds the pedal pattern; returns whether the manoeuvre completed.
bool Feed(const std::vector<stPedal>& pattern) {
    ek::CWAccelSwitch sw;
    // Drive must run for each frame, and the |= keeps a true from an early frame when later frames
    // return false.
    bool done = false;
    for (const stPedal& s : pattern)
        for (int i = 0; i < s.frames; ++i) done |= sw.Drive(s.p, false);
    return done;
}

}  // namespace

TEST(ekCWAccel, DoubleThrottlePattern) {
    // The frame time is static, so each test sets it before its first Drive instead of relying on
    // another test.
    ek::CElapse::fdT = kDt;
    // At 60 Hz the good pattern holds the first press for 10 frames, 0.17 s; 25 frames (0.42 s)
    // are too long, and so is a second release of 18 frames (0.3 s).
    struct {
        const char* name;
        std::vector<stPedal> pattern;
        bool done;
    } cases[] = {
        {"release, press, release, press", {{1, 5}, {0.5f, 6}, {1, 10}, {0.5f, 6}, {1, 2}}, true},
        {"first press held too long", {{1, 5}, {0.5f, 6}, {1, 25}, {0.5f, 6}, {1, 2}}, false},
        {"second press too late", {{1, 5}, {0.5f, 6}, {1, 10}, {0.5f, 18}, {1, 2}}, false},
        {"never released", {{1, 40}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Feed(c.pattern), c.done) << c.name;
}

TEST(ekCWAccel, ProgramOutputs) {
    ek::CElapse::fdT = kDt;
    ek::CWAccel w;
    w.Clear();
    w.Drive(true, 1, 0, false, 0);
    EXPECT_TRUE(w.GetOnTrig());
    int frames = 1;
    for (; w.bActive && frames < 600; ++frames) {
        const float t = w.fT;
        w.Drive(false, 1, 0, false, 0);
        if (!w.bActive) break;
        if (t > 1.0f && t < 1.5f) {
            EXPECT_FLOAT_EQ(w.fLift, -561) << t;
        }
        if (t > 0.15f && t < 0.3f) {
            EXPECT_NEAR(w.fPitch3, 0.875f, 1e-6f) << t;
        }
        static const uint8_t kBlink[10] = {0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
        // Ten slots of 0.3 s each: t = 1.0 gives index 3, lit. The min keeps slot 9 from 3.0 s
        // until the end at 3.9 s.
        EXPECT_EQ(w.bBlink, kBlink[std::min(9, int(t * 3.3333333f))]) << t;
    }
    // Runs while t <= 3.9, then clears its outputs.
    EXPECT_EQ(frames, 235);
    EXPECT_EQ(w.fLift, 0);
    EXPECT_EQ(w.fCamera, 0);
}

TEST(ekCWAccel, CreepAndHoldFilters) {
    ek::CElapse::fdT = kDt;
    ek::CAutoAccel a;
    float out = 0;
    for (int i = 0; i < 60 * 16 + 1; ++i) out = a.Drive(0, false);
    EXPECT_NEAR(out, 0.3f, 1e-5f);
    EXPECT_EQ(a.Drive(0, true), 0);
    for (int i = 0; i < 60; ++i) EXPECT_GE(a.Drive(0.5f, false), 0.5f);
    // Released again after a second: still creeping, since the timer is above 10 s.
    EXPECT_GT(a.Drive(0, false), 0.25f);

    ek::CAccelLag lag;
    lag.Drive(1);
    int held = 0;
    float v = 1;
    for (int i = 0; i < 20 && v > 0; ++i, ++held) v = lag.Drive(0);
    EXPECT_EQ(held, 13);  // 0.15 s at the old level, down to the pedal at 0.2 s
    EXPECT_EQ(v, 0);

    ek::CEngPitchLag pl;
    pl.Drive(1);
    EXPECT_FLOAT_EQ(pl.Drive(0), 1);
    EXPECT_LT(pl.Drive(0), 1);
}
