// clMonitor3DEndSequence: scope guard of a stereoscopic scene end alone. A
// screen that starts the end blend arms it; if the screen is left (or its
// fiber killed) before it ends the blend itself, the destructor does.
#pragma once

class clMonitor3D;

class clMonitor3DEndSequence {
public:
    explicit clMonitor3DEndSequence(clMonitor3D* monitor) : m_monitor(monitor) {}
    ~clMonitor3DEndSequence() { Exit(); }
    clMonitor3DEndSequence(const clMonitor3DEndSequence&) = delete;
    clMonitor3DEndSequence& operator=(const clMonitor3DEndSequence&) = delete;

    void Arm() { m_armed = m_monitor != nullptr; }
    // Ends the blend now when armed, and disarms.
    void Exit();
    bool IsArmed() const { return m_armed; }

private:
    clMonitor3D* m_monitor;
    bool m_armed = false;
};
