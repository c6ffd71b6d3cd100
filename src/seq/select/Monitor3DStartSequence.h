// clMonitor3DStartSequence: scope guard of a screen's stereoscopic scene
// start. However the screen's run is left (also by a kill), its destruction
// leaves the scene-start state on the monitor when there is one.
#pragma once

#include "draw/Monitor3D.h"

class clMonitor3DStartSequence {
public:
    clMonitor3DStartSequence() = default;
    ~clMonitor3DStartSequence() {
        if (clMonitor3D* m = GetGraphicsMonitor3D()) m->SceneStartExit();
    }
    clMonitor3DStartSequence(const clMonitor3DStartSequence&) = delete;
    clMonitor3DStartSequence& operator=(const clMonitor3DStartSequence&) = delete;
};
