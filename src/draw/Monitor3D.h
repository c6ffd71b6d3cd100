// clMonitor3D stand-in: the few queries the views make of the stereoscopic
// output, until the stereoscopic display itself exists. The output is off
// unless a test or tool sets it; GetGraphicsMonitor3D is where the graphics
// object's monitor is found (null: no monitor, stereoscopic steps skipped).
#pragma once

#include "common/Matrix.h"

class clFrameBufferObject;

class clMonitor3D {
public:
    enum enSwitch { SWITCH_CURRENT = 4 };

    // The race fibers' steps: recorded only, until the stereoscopic display
    // exists. Push keeps the stereo parameters for the finish; Pop restores
    // them and leaves the strength switch as it is.
    void SetDrawSideParallaxLine(bool on) { m_race.parallaxLine = on; }
    bool GetDrawSideParallaxLine() const { return m_race.parallaxLine; }
    void SceneEndWait() { ++m_race.sceneEndWait; }
    int GetSceneEndWaitCount() const { return m_race.sceneEndWait; }
    void SceneEndLerp() { ++m_race.sceneEndLerp; }
    void SceneEndExit() { ++m_race.sceneEndExit; }
    int GetSceneEndLerpCount() const { return m_race.sceneEndLerp; }
    // The screens' start transition, recorded: a wait, then the lerp, then the exit.
    void SceneStartWait() {
        ++m_race.sceneStartWait;
        m_race.startWaiting = true;
    }
    bool IsSceneStartWait() const { return m_race.startWaiting; }
    void SceneStartLerp() {
        ++m_race.sceneStartLerp;
        m_race.startWaiting = false;
    }
    void SceneStartExit() {
        ++m_race.sceneStartExit;
        m_race.startWaiting = false;
    }
    int GetSceneStartWaitCount() const { return m_race.sceneStartWait; }
    int GetSceneStartLerpCount() const { return m_race.sceneStartLerp; }
    int GetSceneStartExitCount() const { return m_race.sceneStartExit; }
    float GetSceneChangeTime() const { return m_race.sceneChangeTime; }  // seconds
    void setSceneChangeTime(float seconds) { m_race.sceneChangeTime = seconds; }
    int GetSceneEndExitCount() const { return m_race.sceneEndExit; }
    // One level deep: a Push while pushed and a Pop while not pushed do nothing.
    void Push() {
        if (m_race.pushed) return;
        m_race.pushed = true;
        ++m_race.pushes;
        for (int i = 0; i < 4; ++i) m_race.savedLength[i] = m_race.screenLength[i];
    }
    void Pop() {
        if (!m_race.pushed) return;
        m_race.pushed = false;
        ++m_race.pops;
        for (int i = 0; i < 4; ++i) m_race.screenLength[i] = m_race.savedLength[i];
    }
    bool IsPush() const { return m_race.pushed; }
    int GetPushCount() const { return m_race.pushes; }
    int GetPopCount() const { return m_race.pops; }
    // The game screen length of strength switch 0..3; switch 4 is the one in
    // force: the current switch's (3D-NORMAL for 0 and 1, else 3D-MAX).
    void SetGameScreenLength(float length, int sw) {
        if (sw == SWITCH_CURRENT) sw = CurrentLengthSwitch();
        if (sw >= 0 && sw < 4) m_race.screenLength[sw] = length;
    }
    float GetGameScreenLength(int sw) const {
        if (sw == SWITCH_CURRENT) sw = CurrentLengthSwitch();
        return sw >= 0 && sw < 4 ? m_race.screenLength[sw] : 0.0f;
    }

private:
    struct stRaceSteps {
        bool parallaxLine = true;
        int sceneEndWait = 0;
        int sceneEndLerp = 0;
        int sceneEndExit = 0;
        int sceneStartWait = 0;
        int sceneStartLerp = 0;
        int sceneStartExit = 0;
        bool startWaiting = false;
        float sceneChangeTime = 0.5f;
        bool pushed = false;
        int pushes = 0;
        int pops = 0;
        float screenLength[4] = {5.0f, 5.0f, 5.0f, 5.0f};
        float savedLength[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    } m_race;
    int CurrentLengthSwitch() const { return m_switch == 2 ? 2 : 1; }

public:
    bool Use3D() const { return m_use3D; }
    void SetUse3D(bool on) { m_use3D = on; }
    // The output type and its number of views (2 for the side-by-side,
    // line-by-line and first two slanted types, 3 and 5 for the other slanted
    // types, 1 for the lens type).
    enum enMonitorType {
        TYPE_SIDE_BY_SIDE = 0,
        TYPE_LINE_BY_LINE,
        TYPE_SLANT_2A,
        TYPE_SLANT_2B,
        TYPE_SLANT_3,
        TYPE_SLANT_5,
        TYPE_LENS,
    };
    enMonitorType GetMonitorType() const { return m_type; }
    void setMonitorType(enMonitorType t) { m_type = t; }
    static int GetScreenMax(enMonitorType t) {
        return t == TYPE_SLANT_3 ? 3 : t == TYPE_SLANT_5 ? 5 : t == TYPE_LENS ? 1 : 2;
    }
    // A view's render target (its width and height are read), null when none.
    clFrameBufferObject* GetMonitorTypeFBO(int view) const {
        return view >= 0 && view < 5 ? m_view_target[view] : nullptr;
    }
    void setMonitorTypeFBO(int view, clFrameBufferObject* target) {
        if (view >= 0 && view < 5) m_view_target[view] = target;
    }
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

    // The race scene's queries; inert values until a test sets them.
    struct stPerspectiveConf {
        float value[6];  // ..., near clip, far clip
    };
    bool UseSetting() const { return m_use_setting; }
    bool GetUseSetting() const { return m_use_setting; }
    void SetUseSetting(bool on) { m_use_setting = on; }
    bool UseDepthBuffer() const { return m_use_depth; }
    void setUseDepthBuffer(bool on) { m_use_depth = on; }
    int GetSwitch() const { return m_switch; }
    void SetSwitch(int s) { m_switch = s; }
    stPerspectiveConf GetPerspectiveConf(int s) const {
        m_last_conf_switch = s;
        return m_conf[Slot(s)];
    }
    void SetPerspectiveConf(const stPerspectiveConf& c, int s) { m_conf[Slot(s)] = c; }
    int GetLastPerspectiveSwitch() const { return m_last_conf_switch; }
    // The eye's view: the view itself here.
    void SetupActiveViewMatrix(clMatrix44f* out, const clMatrix44f& view) const {
        if (out) *out = view;
    }
    float GetMapRenderSideSpace() const { return m_space[0]; }
    float GetMapRenderTopSpace() const { return m_space[1]; }
    float GetMapRenderBottomSpace() const { return m_space[2]; }
    void setMapRenderSpace(float side, float top, float bottom) {
        m_space[0] = side;
        m_space[1] = top;
        m_space[2] = bottom;
    }
    void GetMapRenderSpaceParam(int* viewport, clMatrix44f* a, clMatrix44f* b, int width, int height) const {
        (void)a;
        (void)b;
        if (viewport) {
            viewport[2] = width;
            viewport[3] = height;
        }
    }
    bool GetActiveViewSizeRate(float* rates) const {
        if (!rates || !m_has_rate) return false;
        rates[0] = m_rate[0];
        rates[1] = m_rate[1];
        return true;
    }
    void setActiveViewSizeRate(bool on, float w, float h) {
        m_has_rate = on;
        m_rate[0] = w;
        m_rate[1] = h;
    }

    // The monitor test's eye queries: the eye being drawn, the swapped-eyes
    // setting and the 2D depth ratio of a sprite layer, as a test sets them.
    int GetActiveScreenNo() const { return m_active_screen; }
    void setActiveScreenNo(int eye) { m_active_screen = eye; }
    bool IsFlip() const { return m_flip; }
    void setFlip(bool on) { m_flip = on; }
    float Get2DRatio(int layer) const { return layer == 4 ? m_2d_ratio : 0.0f; }
    void set2DRatio(float ratio) { m_2d_ratio = ratio; }

private:
    static int Slot(int s) { return s < 0 ? 0 : (s > 7 ? 7 : s); }
    int m_active_screen = 0;
    bool m_flip = false;
    float m_2d_ratio = 0.0f;
    bool m_use_setting = false;
    bool m_use_depth = false;
    int m_switch = 0;
    mutable int m_last_conf_switch = -1;
    stPerspectiveConf m_conf[8] = {};
    float m_space[3] = {0, 0, 0};
    bool m_has_rate = false;
    float m_rate[2] = {1, 1};

    bool m_use3D = false;
    enMonitorType m_type = TYPE_SIDE_BY_SIDE;
    clFrameBufferObject* m_view_target[5] = {};
    bool m_hasView = false;
    clMatrix44f m_view;
    float m_fovy = 0.785398f;
};

clMonitor3D* GetGraphicsMonitor3D();
void SetGraphicsMonitor3D(clMonitor3D* monitor);
