// The effect viewer: a free camera over an empty scene in which decide
// starts effect 2 of the effect table (the fountain) at the origin, drawn
// through the scene-effect hub's particle pass. 0x1 and 0x8 turn the newest
// effect by 60 degrees either way. It runs until the framework ends it.
//
// The hub and the light table are made here only when absent, and only what
// was made here is deleted; a light table of another owner is reset.
#pragma once

#include <memory>

#include "debug/AdjustParam.h"
#include "system/Fiber.h"

class clQVVIEW;

class clSeqDebugDHalvikXclTestThread : public clFiber {
public:
    clSeqDebugDHalvikXclTestThread();
    ~clSeqDebugDHalvikXclTestThread() override;
    void Run(void*);
    void Draw() override;

    // The id of the last effect started (0: none), shared by every viewer of
    // the process run.
    static int& Handle();
    // One frame of the effect keys (start, turn), from the fiber: no GL call.
    static void UpdateEffect();

    const clViewerCamera& Camera() const { return m_camera; }
    bool OwnsEffectManager() const { return m_own_effects; }
    bool OwnsLightControl() const { return m_own_lights; }

private:
    std::unique_ptr<clQVVIEW> m_view;
    clViewerCamera m_camera;
    int m_point = 0;
    bool m_own_effects = false;
    bool m_own_lights = false;
};

int SeqDebugDHalvikXclTest();
