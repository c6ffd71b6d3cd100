// clMonitor3D stand-in: the few queries the views make of the stereoscopic
// output, until the stereoscopic display itself exists. The output is off
// unless a test or tool sets it; GetGraphicsMonitor3D is where the graphics
// object's monitor is found (null: no monitor, stereoscopic steps skipped).
#pragma once

#include "common/Matrix.h"

class clMonitor3D {
public:
    enum enSwitch { SWITCH_CURRENT = 4 };

    // The race fibers' steps: recorded only, until the stereoscopic display
    // exists. Push keeps the stereo parameters for the finish; Pop restores
    // them and leaves the strength switch as it is.
    void SetDrawSideParallaxLine(bool on) { m_race.parallaxLine = on; }
    bool GetDrawSideParallaxLine() const { return m_race.parallaxLine; }
    void SceneEndLerp() { ++m_race.sceneEndLerp; }
    void SceneEndExit() { ++m_race.sceneEndExit; }
    int GetSceneEndLerpCount() const { return m_race.sceneEndLerp; }
    int GetSceneEndExitCount() const { return m_race.sceneEndExit; }
    void Push() { m_race.pushed = true; }
    void Pop() { m_race.pushed = false; }
    bool IsPush() const { return m_race.pushed; }
    // The game screen length of strength switch 0..3.
    void SetGameScreenLength(float length, int sw) {
        if (sw >= 0 && sw < 4) m_race.screenLength[sw] = length;
    }
    float GetGameScreenLength(int sw) const { return sw >= 0 && sw < 4 ? m_race.screenLength[sw] : 0.0f; }

private:
    struct stRaceSteps {
        bool parallaxLine = true;
        int sceneEndLerp = 0;
        int sceneEndExit = 0;
        bool pushed = false;
        float screenLength[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    } m_race;

public:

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

private:
    bool m_use3D = false;
    bool m_hasView = false;
    clMatrix44f m_view;
    float m_fovy = 0.785398f;
};

clMonitor3D* GetGraphicsMonitor3D();
void SetGraphicsMonitor3D(clMonitor3D* monitor);
