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

    // The race fibers' steps on the stereoscopic output: recorded state only,
    // until the stereoscopic display exists. Switches 0..3 (4 is the current one).
    struct stPerspectiveConf {
        float gameScreenLength = 5.0f;
    };
    void SetDrawSideParallaxLine(bool on) { m_parallaxLine = on; }
    bool GetDrawSideParallaxLine() const { return m_parallaxLine; }
    void SceneEndLerp() { ++m_sceneEndLerp; }
    void SceneEndExit() { ++m_sceneEndExit; }
    int GetSceneEndLerpCount() const { return m_sceneEndLerp; }
    int GetSceneEndExitCount() const { return m_sceneEndExit; }
    void Push() {
        m_pushed = true;
        m_pushedSwitch = m_switch;
    }
    void Pop() {
        if (m_pushed) m_switch = m_pushedSwitch;
        m_pushed = false;
    }
    bool IsPush() const { return m_pushed; }
    int GetSwitch() const { return m_switch; }
    void SetSwitch(int sw) {
        if (sw >= 0 && sw < 4) m_switch = sw;
    }
    void SetGameScreenLength(float length, int sw) {
        if (sw >= 0 && sw < 4) m_conf[sw].gameScreenLength = length;
    }
    stPerspectiveConf GetPerspectiveConf(int sw) const { return m_conf[sw >= 0 && sw < 4 ? sw : 0]; }
    void SetPerspectiveConf(int sw, const stPerspectiveConf& conf) {
        if (sw >= 0 && sw < 4) m_conf[sw] = conf;
    }

private:
    bool m_parallaxLine = true;
    int m_sceneEndLerp = 0;
    int m_sceneEndExit = 0;
    bool m_pushed = false;
    int m_switch = 0;
    int m_pushedSwitch = 0;
    stPerspectiveConf m_conf[4];

    bool m_use3D = false;
    bool m_hasView = false;
    clMatrix44f m_view;
    float m_fovy = 0.785398f;
};

clMonitor3D* GetGraphicsMonitor3D();
void SetGraphicsMonitor3D(clMonitor3D* monitor);
