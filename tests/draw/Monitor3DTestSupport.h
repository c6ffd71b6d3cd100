// A real stereoscopic display for tests: the built-in settings (no file),
// changed through its setters and made live by Apply as the frame loop does.
// Installed as the graphics' display while it lives.
#pragma once

#include "draw/Monitor3D.h"

namespace nsTest {

class clTestMonitor3D {
public:
    explicit clTestMonitor3D(bool install = true) : m_monitor("") {
        if (install) SetGraphicsMonitor3D(&m_monitor);
    }
    ~clTestMonitor3D() {
        if (GetGraphicsMonitor3D() == &m_monitor) SetGraphicsMonitor3D(nullptr);
    }
    clTestMonitor3D(const clTestMonitor3D&) = delete;
    clTestMonitor3D& operator=(const clTestMonitor3D&) = delete;

    clMonitor3D& operator*() { return m_monitor; }
    clMonitor3D* operator->() { return &m_monitor; }
    clMonitor3D* get() { return &m_monitor; }

    // Stereo on at a strength and type, the blend run to its end.
    void Stereo(clMonitor3D::enMonitorType type = clMonitor3D::TYPE_SIDE_BY_SIDE, int sw = 1) {
        m_monitor.SetUse3D(true);
        m_monitor.SetMonitorType(type);
        m_monitor.SetSwitch(sw);
        m_monitor.SetUseSetting(true);
        Settle();
    }
    // Frames of Apply: a strength change blends over the change time (1 s).
    void Settle(int frames = 80) {
        for (int i = 0; i < frames; ++i) m_monitor.Apply();
    }

private:
    clMonitor3D m_monitor;
};

}  // namespace nsTest
