// What the course and car effects of this library take from the race scene's
// effect hub, which lives in a library above: the hub registers itself here
// for as long as it exists. Without a host the effects see an identity view
// and their handles do nothing.
#pragma once

#include "common/Matrix.h"

class clVaporManager;

class clStageEffectHost {
public:
    virtual ~clStageEffectHost() = default;
    // The view (world to camera) of the last composited frame and its inverse.
    virtual const clMatrix44f& GetHostViewMatrix() const = 0;
    virtual const clMatrix44f& GetHostCameraMatrix() const = 0;
    virtual clVaporManager* GetHostVaporManager() const = 0;

    static const clStageEffectHost* get() { return sm_current; }
    static void set(const clStageEffectHost* host) { sm_current = host; }
    // Clears the registration only when it is still this host's.
    static void release(const clStageEffectHost* host) {
        if (sm_current == host) sm_current = nullptr;
    }

    // The host's view, identity without one.
    static clMatrix44f ViewMatrix() { return sm_current ? sm_current->GetHostViewMatrix() : clMatrix44f(); }
    static clMatrix44f CameraMatrix() { return sm_current ? sm_current->GetHostCameraMatrix() : clMatrix44f(); }

private:
    static inline const clStageEffectHost* sm_current = nullptr;
};
