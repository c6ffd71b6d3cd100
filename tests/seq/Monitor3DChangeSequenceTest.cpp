// The stereoscopic scene-change guard ends the change it was armed for, once.
#include <gtest/gtest.h>

#include "draw/Monitor3D.h"
#include "seq/Monitor3DChangeSequence.h"

namespace {

TEST(Monitor3DChangeSequence, EndsTheArmedChangeOnce) {
    const struct {
        const char* what;
        bool setEnd, exitEarly;
        int startExits, endExits;
    } cases[] = {
        {"left during the start", false, false, 1, 0},
        {"left during the end blend", true, false, 0, 1},
        {"ended by the screen", true, true, 0, 1},
    };
    for (const auto& c : cases) {
        clMonitor3D monitor;
        {
            clMonitor3DChangeSequence guard(&monitor);
            if (c.setEnd) guard.SetEnd();
            if (c.exitEarly) guard.Exit();
        }
        EXPECT_EQ(monitor.GetSceneStartExitCount(), c.startExits) << c.what;
        EXPECT_EQ(monitor.GetSceneEndExitCount(), c.endExits) << c.what;
    }
    clMonitor3DChangeSequence none(nullptr);  // without a monitor: nothing to end
    none.SetEnd();
    EXPECT_EQ(none.GetMode(), clMonitor3DChangeSequence::MODE_NONE);
}

}  // namespace
