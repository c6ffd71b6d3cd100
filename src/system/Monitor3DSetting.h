// clMonitor3DSetting: the on-screen menu that adjusts every stereo parameter
// live and saves them to the settings file, with its nitro camera and sprite
// sub-menus. The application drives it from the frame loop: while it is open
// its values go into the display every frame, so an edit shows at once.
// Races lock it: a locked menu greys its rows, ignores the cursor, closes with
// the service button and saves nothing.
#pragma once

#include <memory>

#include "draw/Monitor3D.h"
#include "draw/NitroEffectParam.h"

class clMenu;
class clSpriteManager;

// A nitro timeline sub-menu of one view (first or third person).
class clMonitor3DSettingNitro {
public:
    enum { ROWS = 60 };
    clMonitor3DSettingNitro(bool firstView, clSpriteManager* sprites);
    ~clMonitor3DSettingNitro();

    void Start();
    bool IsStart() const;
    void Stop();
    void Update();
    void Draw();
    void Lock();
    void Unlock();
    bool IsLock() const;
    void Initialize(const clMonitor3D& monitor);
    void Setup(clMonitor3D* monitor);
    void SetupEffectManager();

    clMenu& GetMenu();
    const stNitroEffectParam& GetNitroParam() const;
    const stDOFEffectParam& GetDOFParam() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

// The rival markers' stereo record.
class clMonitor3DSettingSprite {
public:
    enum { ROWS = 10 };
    explicit clMonitor3DSettingSprite(clSpriteManager* sprites);
    ~clMonitor3DSettingSprite();

    void Start();
    bool IsStart() const;
    void Stop();
    void Update(class clMonitor3DSetting* parent);
    void Draw();
    void Lock();
    void Unlock();
    bool IsLock() const;
    void Initialize(const clMonitor3D& monitor);
    void Setup(clMonitor3D* monitor);

    clMenu& GetMenu();
    const clMonitor3D::stSpriteParam& GetSpriteParam() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

class clMonitor3DSetting {
public:
    enum { ROWS = 56 };
    // Item ids (also their rows).
    enum {
        ID_USE_3D = 0,
        ID_SWITCH = 1,
        ID_FLIP = 2,
        ID_TYPE = 3,
        ID_MONITOR_LENGTH = 4,
        ID_MONITOR_W = 5,
        ID_MONITOR_H = 6,
        ID_FOVY = 7,
        ID_EYE_WIDTH = 8,
        ID_PARALLAX = 9,
        ID_SCREEN_LENGTH = 10,
        ID_RATIO_2D = 11,
        ID_LAYER_BG = 12,
        ID_MAP_SIDE = 15,
        ID_CHANGE_TIME = 18,
        ID_SCENE_TIME = 19,
        ID_MAX_EYE_WIDTH = 21,
        ID_MAX_PARALLAX = 22,
        ID_MAX_SCREEN_LENGTH = 23,
        ID_MAX_RATIO_2D = 24,
        ID_MAX_LAYER_BG = 25,
        ID_VMJ_SLOPE = 29,
        ID_VMJ_SHIFT = 30,
        ID_VMJ_ERASE_L2 = 31,
        ID_VMJ_DEBUG = 36,
        ID_NFV_FOCUS = 38,
        ID_NFV_MAX = 39,
        ID_NFV_LEVEL = 40,
        ID_NFV_LOOP = 41,
        ID_NFV_ADJUST = 42,
        ID_NFV_SLANT = 43,
        ID_NFV_PITCH = 44,
        ID_NFV_SHIFTX = 45,
        ID_NFV_FOCUS_LENS = 46,
        ID_NFV_DEBUG = 47,
        ID_SAVE = 49,
        ID_NITRO_1ST = 51,
        ID_NITRO_3RD = 52,
        ID_SPRITE = 53,
        ID_EXIT = 55,
    };

    clMonitor3DSetting();
    ~clMonitor3DSetting();
    clMonitor3DSetting(const clMonitor3DSetting&) = delete;
    clMonitor3DSetting& operator=(const clMonitor3DSetting&) = delete;

    void Initialize(const clMonitor3D& monitor);
    void Start();
    bool IsStart() const;
    void Stop();
    void Update();
    void Setup(clMonitor3D* monitor);
    void Draw();
    void Lock();
    void Unlock();
    bool IsLock() const;
    // Writes the settings file with the menu's values; nothing when locked or
    // without a display. False when nothing was written.
    bool SaveConfig();
    void SetupEffectManager();

    clMenu& GetMenu();
    clMonitor3DSettingNitro& GetNitro(bool firstView);
    clMonitor3DSettingSprite& GetSprite();
    const clMonitor3D::stSetting& GetMirror() const;
    float GetEyeWidth(int set) const;  // the eye-width holder of a parameter set

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
