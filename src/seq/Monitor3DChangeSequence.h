// clMonitor3DChangeSequence: scope guard of a stereoscopic scene change. A
// screen arms it for the start blend (and later for the end blend); however
// the screen's body is left, the destructor ends the change it was armed for,
// so the monitor never stays halfway through a scene change. Without a
// monitor it does nothing.
#pragma once

class clMonitor3D;

class clMonitor3DChangeSequence {
public:
    enum enMode { MODE_NONE, MODE_START, MODE_END };

    // Armed for the start blend when a monitor is given.
    explicit clMonitor3DChangeSequence(clMonitor3D* monitor);
    ~clMonitor3DChangeSequence();
    clMonitor3DChangeSequence(const clMonitor3DChangeSequence&) = delete;
    clMonitor3DChangeSequence& operator=(const clMonitor3DChangeSequence&) = delete;

    // The end blend has started: the exit now ends that one.
    void SetEnd();
    // Ends the armed change now (SceneStartExit or SceneEndExit) and disarms.
    void Exit();
    enMode GetMode() const { return m_mode; }

private:
    clMonitor3D* m_monitor;
    enMode m_mode;
};
