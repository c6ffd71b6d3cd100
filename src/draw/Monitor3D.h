// clMonitor3D: the stereoscopic output. Every drawing path asks it how many
// eye views to draw, with which offsets and projections and into which render
// targets; DrawMerge then combines the views into the picture the monitor type
// expects. Setters write a pending copy of the settings that Apply makes live
// once per frame, so a change shows from the next frame on. The strength
// (2D, 3D-NORMAL, 3D-MAX) and the scene transitions blend over time.
//
// Settings, blends and matrices need no GL; the render targets and programs
// exist only when the target and shader managers do (GL runs on the main
// thread only: Apply, BindFBO, UnbindFBO, DrawMerge).
#pragma once

#include <memory>

#include "common/Matrix.h"

class clFrameBufferObject;
class clSpriteStereo;

class clMonitor3D {
public:
    static constexpr const char* PATH = "data/csv/monitor_3d.csv";
    enum { VIEW_MAX = 5, LAYER_MAX = 5 };

    enum enMonitorType {
        TYPE_SIDE_BY_SIDE = 0,
        TYPE_LINE_BY_LINE = 1,
        TYPE_VMJ_RRLLL = 2,
        TYPE_VMJ_RRRLL = 3,
        TYPE_VMJ_RRMLL = 4,
        TYPE_VMJ_R2RMLL2 = 5,
        TYPE_NFV = 6,
        TYPE_MAX = 7,
    };
    // 0-2 the strengths; 3 the set of the strength in force; 4 the blended set.
    enum enSwitch {
        SWITCH_2D = 0,
        SWITCH_3D_NORMAL = 1,
        SWITCH_3D_MAX = 2,
        SWITCH_PARALLAX = 3,
        SWITCH_CURRENT = 4,
    };
    enum enParallaxParam { PARALLAX_NORMAL = 0, PARALLAX_MAX = 1 };

    struct stPerspectiveConf {
        float offsetX = 0, offsetY = 0;  // viewer offset, used by the projection
        float monitorLength = 750;       // eyes to screen, mm
        float monitorWidth = 708, monitorHeight = 398;  // mm
        float eyeWidth = 65;                             // mm
        float parallaxRatio = 1;                         // multiplier on the eye width
        float nearClip = 5, farClip = 1000000;           // game units
    };
    struct stParallaxParam {
        stPerspectiveConf conf;
        float fovy = 0;               // radians, derived from the monitor size
        float gameScreenLength = 40;  // camera to the virtual screen plane, game units
        float ratio2D = 0;
        float layerRatio[LAYER_MAX] = {};  // by clSpriteManager::em2DLayerId
    };
    struct stVMJParam {
        int shiftPixel = 0;                     // 0-4: rotation of the five columns
        bool erase[5] = {};                     // L2, L1, M, R1, R2
        int debugMode = 0;                      // 0-5
        int slopeMode = 0;                      // 0 DEG18, 1 DEG24
    };
    struct stNFVParam {
        float depthFocus = 40, depthMax = 1, depthLevel = 1;
        int calcLoop = 2;
        bool adjust = false;
        float lensSlant = 0, lensPitch = 1, lensShiftX = 0, lensFocus = 1;
        int debugMode = 0;  // 0-10
    };
    struct stSpriteParam {
        bool changePlayer = false;  // the menu's, never in the file
        bool useBackMarkerScale = true;
        float backMarkerRatio = 1;
        float backMarkerFunction = 2;
    };
    struct stSetting {
        bool use3D = false;
        int sw = SWITCH_2D;
        bool flip = false;
        int type = TYPE_SIDE_BY_SIDE;
        stParallaxParam parallax[2];  // 3D-NORMAL, 3D-MAX
        float mapSideSpace = 0, mapTopSpace = 0, mapBottomSpace = 0;
        stVMJParam vmj;
        stNFVParam nfv;
        stSpriteParam sprite;
        float changeTime3D = 1, sceneChangeTime = 1;  // s
    };
    // What the blend is doing: 0 blending over the change time, 1 holding,
    // 2 blending over the scene change time.
    struct stBlendState {
        int mode = 0;
        float elapsed = 0;
        bool sceneEnded = false;
    };

    // Reads the settings file (a missing or faulty one leaves the built-in
    // defaults), then builds the targets and programs when GL is there.
    clMonitor3D();
    explicit clMonitor3D(const char* path);
    ~clMonitor3D();
    clMonitor3D(const clMonitor3D&) = delete;
    clMonitor3D& operator=(const clMonitor3D&) = delete;

    static int GetScreenMax(enMonitorType type);
    static int ParallaxToSwitchID(int parallax);

    // Settings: getters read the live copy, setters the pending one.
    bool Use3D() const;
    void SetUse3D(bool on);
    bool IsFlip() const;
    void SetFlip(bool on);
    enMonitorType GetMonitorType() const;
    void SetMonitorType(enMonitorType type);
    const stPerspectiveConf* GetPerspectiveConf(int sw) const;
    void SetPerspectiveConf(const stPerspectiveConf& conf, int sw);
    float GetFovy(int sw) const;
    float GetGameScreenLength(int sw) const;
    void SetGameScreenLength(float length, int sw);
    float Get2DRatio(int sw) const;
    void Set2DRatio(float ratio, int sw);
    float Get2DLayerRatio(int layer, int sw) const;
    void Set2DLayerRatio(int layer, float ratio, int sw);
    float GetRealToGameScale(int sw) const;
    const stVMJParam& GetVMJParam() const;
    void SetVMJParam(const stVMJParam& p);
    const stNFVParam& GetNFVParam() const;
    void SetNFVParam(const stNFVParam& p);
    const stSpriteParam& GetSpriteParam() const;
    void SetSpriteParam(const stSpriteParam& p);
    float GetMapRenderSideSpace() const;
    float GetMapRenderTopSpace() const;
    float GetMapRenderBottomSpace() const;
    void SetMapRenderSideSpace(float v);
    void SetMapRenderTopSpace(float v);
    void SetMapRenderBottomSpace(float v);
    float Get3DChangeTime() const;
    void Set3DChangeTime(float s);
    float GetSceneChangeTime() const;
    void SetSceneChangeTime(float s);
    const stSetting& GetSetting() const;  // the live copy
    bool Push();
    bool Pop();
    bool IsPush() const;
    // Writes the live settings to the file it was read from: a temporary file
    // beside it, renamed over it. False (one line on standard error, the old
    // file whole) when that fails.
    bool SaveConfig() const;
    void SetDrawSideParallaxLine(bool on);
    bool IsDrawSideParallaxLine() const;

    // Strength and scene transitions.
    int GetSwitch() const;
    void SetSwitch(int sw);
    void SetNextSwitch();
    void SceneStartWait();
    void SceneStartLerp();
    bool IsSceneStartWait() const;
    bool IsSceneEndWait() const;
    void SceneEndWait();
    void SceneEndLerp();
    void SceneStartExit();
    void SceneEndExit();
    bool GetUseSetting() const;
    void SetUseSetting(bool on);
    bool UseSetting() const;  // not flat: stereo in effect
    stBlendState GetBlendState() const;

    // Views.
    int GetScreenMax() const;
    int GetActiveScreenNo() const;
    bool IsUseScreen(int view) const;
    bool IsUseActiveScreen() const;
    bool GetPerspectiveMatrix(int view, clMatrix44f* out) const;
    bool GetActivePerspectiveMatrix(clMatrix44f* out) const;
    bool SetupActiveViewMatrix(clMatrix44f* out, const clMatrix44f& view) const;
    bool GetActive2DTranslate(float* x, float* y) const;
    float GetEyeOffset(int view) const;  // game units along the camera's right axis
    bool GetViewport(int view, int out[4]) const;
    bool GetActiveViewport(int out[4]) const;
    bool GetViewSizeRate(int view, float out[2]) const;
    bool GetActiveViewSizeRate(float out[2]) const;
    bool GetMapRenderSpaceParam(int out[4], clMatrix44f* scale, clMatrix44f* shift, int w, int h) const;
    bool UseDepthBuffer() const;
    // The five interleave columns' views (-1 erased), after flip and shift.
    void GetVMJColumnViews(int out[5]) const;

    // Frame preparation, targets and merge (main thread, GL).
    bool Apply();
    bool BindFBO(int view);
    bool UnbindFBO(int view);
    bool IsBindFBO(int view) const;
    bool IsBindAnyFBO() const;
    clFrameBufferObject* GetFBO(int view) const;
    clFrameBufferObject* GetActiveFBO() const;
    int GetFBOTexture(int view) const;
    clFrameBufferObject* GetMonitorTypeFBO(int view) const;
    bool DrawMerge();

    // The display as the sprite layer reads it (registered by the graphics object).
    const clSpriteStereo* GetSpriteStereo() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_p;
};

// The display code finds: the graphics object's own, or a test's. Null: no
// stereoscopic monitor, every stereoscopic step is skipped.
clMonitor3D* GetGraphicsMonitor3D();
void SetGraphicsMonitor3D(clMonitor3D* monitor);
