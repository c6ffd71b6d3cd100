// clMonitor3D stand-in: the few queries the views make of the stereoscopic
// output, until the stereoscopic display itself exists. The output is off
// unless a test or tool sets it; GetGraphicsMonitor3D is where the graphics
// object's monitor is found (null: no monitor, stereoscopic steps skipped).
#pragma once

#include "common/Matrix.h"

class clMonitor3D {
public:
    enum enSwitch { SWITCH_CURRENT = 4 };

    bool Use3D() const { return m_use3D; }
    // The projection of the view being drawn; false, m untouched, when none.
    bool GetActivePerspectiveMatrix(clMatrix44f* m) const {
        if (!m || !m_hasView) return false;
        *m = m_view;
        return true;
    }
    float GetFovy(enSwitch) const { return m_fovy; }  // radians

    void set3D(bool on) { m_use3D = on; }
    void setActivePerspective(const clMatrix44f* m) {
        m_hasView = m != nullptr;
        if (m) m_view = *m;
    }
    void setFovy(float radians) { m_fovy = radians; }

    // The 3D button's position (0 2D, 1 3D, 2 3D-MAX) and whether the
    // operator's stereoscopic setting is in use, as the menu indicator reads them.
    int GetSwitch() const { return m_switch; }
    bool UseSetting() const { return m_useSetting; }
    void setSwitch(int position) { m_switch = position; }
    void setUseSetting(bool on) { m_useSetting = on; }

private:
    int m_switch = 0;
    bool m_useSetting = true;
    bool m_use3D = false;
    bool m_hasView = false;
    clMatrix44f m_view;
    float m_fovy = 0.785398f;
};

clMonitor3D* GetGraphicsMonitor3D();
void SetGraphicsMonitor3D(clMonitor3D* monitor);
