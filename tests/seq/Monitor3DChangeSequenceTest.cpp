// The stereoscopic scene-change guard ends the change it was armed for, once.
#include <gtest/gtest.h>

#include "draw/Monitor3D.h"
#include "seq/Monitor3DChangeSequence.h"

namespace {

TEST(Monitor3DChangeSequence, EndsTheArmedChangeOnce) {
    const struct {
        const char* what;
        bool setEnd, exitEarly;
        int mode;  // of the blend after the guard
        bool sceneEnded;
    } cases[] = {
        {"left during the start", false, false, 0, false},
        {"left during the end blend", true, false, 0, true},
        // Ended by the screen, which then starts the next scene's wait: left alone.
        {"ended by the screen", true, true, 1, false},
    };
    for (const auto& c : cases) {
        clMonitor3D monitor("");
        monitor.SceneStartWait();
        {
            clMonitor3DChangeSequence guard(&monitor);
            if (c.setEnd) {
                monitor.SceneEndLerp();
                guard.SetEnd();
            }
            if (c.exitEarly) {
                guard.Exit();
                EXPECT_TRUE(monitor.GetBlendState().sceneEnded) << c.what;
                monitor.SceneStartWait();
            }
        }
        const clMonitor3D::stBlendState b = monitor.GetBlendState();
        EXPECT_EQ(b.mode, c.mode) << c.what;
        EXPECT_EQ(b.sceneEnded, c.sceneEnded) << c.what;
        if (c.mode == 0) {
            EXPECT_FLOAT_EQ(b.elapsed, 1.0f) << c.what;
        }
    }
    clMonitor3DChangeSequence none(nullptr);  // without a monitor: nothing to end
    none.SetEnd();
    EXPECT_EQ(none.GetMode(), clMonitor3DChangeSequence::MODE_NONE);
}

}  // namespace
